/*
 * Builds the whole crystal table as one CSV string and saves it as UTF-8 through SafeFile. text
 * puts the header first, then a row per crystal in list order, then the focus and imaging rows;
 * all of them pass through row, which quotes the cells and ends the line. The header's column
 * order binds the rest: text lists its cells in that same order, and pointRow pads to the header's
 * length.
 */
#include "model/config/CrystalTableCsv.h"

#include <QLocale>
#include <QStringList>

#include "model/config/SafeFile.h"
#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"
#include "model/optics/Reflections.h"
#include "model/geometry/BraggLaw.h"

namespace CrystalTableCsv {

QString field(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair goes on, or the outer pair would be doubled
    // too: a"b,c becomes "a""b,c".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString number(double value)
{
    // QString::number writes a decimal point whatever the user's locale, so a number never holds a
    // comma that would need quoting.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

namespace {
const QStringList& header()
{
    // These 24 names match the 17 cells listed per crystal in text plus the 7 of setupFields; a
    // new column needs its cell at the same position there.
    static const QStringList columns =
        QStringLiteral("kind,number,x,y,angle_deg,energy_eV,length,beam_height,beam_width,front_x,front_y,rear_x,"
                       "rear_y,bandwidth_eV,peak_reflectivity,integrated_reflectivity_urad,reflects,crystal,h,k,l,"
                       "polarisation,mosaic_deg,thickness_um")
            .split(QLatin1Char(','));
    return columns;
}

QString polarisationName(Physics::Polarisation p)
{
    switch (p) {
    case Physics::Polarisation::Pi: return QStringLiteral("pi");
    case Physics::Polarisation::Unpolarised: return QStringLiteral("unpolarised");
    // Sigma leaves the switch for the return below, which also gives a value outside the
    // enumeration a name.
    case Physics::Polarisation::Sigma: break;
    }
    return QStringLiteral("sigma");
}

QString row(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out.append(field(f));
    // RFC 4180 ends lines with CR LF; the last row gets it too.
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QStringList pointRow(const QString& kind, const Points& trail)
{
    // Only the newest point of the trail is exported; an empty trail gives 0, 0.
    const Point p = trail.points.isEmpty() ? Point(0, 0) : trail.points.last();
    QStringList fields{kind, QString(), number(p.x), number(p.y)};
    // The four cells set so far are filled up with empty ones, so that every row has as many cells
    // as the header.
    while (fields.size() < header().size())
        fields.append(QString());
    return fields;
}
}

QString text(const QList<const CrystalOptics*>& crystals, double d, const Points& focusTrail, const Points& imageTrail,
             const Reflections::Reflection* reflection, const Physics::CurveSettings& settings, const Setup& setup)
{
    QString csv = row(header());
    // The same for every crystal, so these cells are made once, before the loop.
    const QStringList setupFields{setup.crystal,
                                  setup.h,
                                  setup.k,
                                  setup.l,
                                  polarisationName(settings.polarisation),
                                  number(settings.mosaicDeg),
                                  number(settings.thicknessUm)};
    // The list's pointers are dereferenced as they are, so none may be null.
    for (qsizetype i = 0; i < crystals.size(); ++i) {
        const CrystalOptics& c = *crystals[i];
        const Point rear = c.rearEnd();
        const double energy = braggEnergy(c.surface.angleDeg, d);
        // An angle whose sine is not positive stands for no Bragg angle.
        const bool reflects = energy > 0;
        // Without a curve the three cells taken from it stay empty, rather than showing a 0 that
        // would read as a result.
        const std::optional<Physics::CrystalCurve> curve =
            reflects && reflection ? reflection->curve(energy, settings) : std::nullopt;
        // Crystals are numbered from 1. The centre's y appears twice, as y and as beam_height,
        // because the beam runs along +x. The factor 1e6 turns radians into the microradians that
        // the column name promises.
        csv += row(QStringList{QStringLiteral("crystal"), QString::number(i + 1), number(c.centreX()),
                               number(c.centreY()), number(c.surface.angleDeg), number(energy),
                               number(c.surface.length), number(c.centreY()), number(c.beamWidth()),
                               number(c.surface.x), number(c.surface.y), number(rear.x), number(rear.y),
                               curve ? number(curve->fwhm()) : QString(), curve ? number(curve->peak()) : QString(),
                               curve ? number(curve->figures().integrated * 1e6) : QString(),
                               reflects ? QStringLiteral("1") : QStringLiteral("0")}
                   + setupFields);
    }
    csv += row(pointRow(QStringLiteral("focus"), focusTrail));
    csv += row(pointRow(QStringLiteral("imaging"), imageTrail));
    return csv;
}

bool write(const QString& fname, const QString& csv, QString& error)
{
    return SafeFile::write(fname, csv.toUtf8(), error);
}

}
