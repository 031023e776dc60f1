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
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

namespace {
constexpr int kColumns = 16;

QString row(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out.append(field(f));
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QStringList pointRow(const QString& kind, const Points& trail)
{
    const Point p = trail.points.isEmpty() ? Point(0, 0) : trail.points.last();
    QStringList fields{kind, QString(), number(p.x), number(p.y)};
    while (fields.size() < kColumns)
        fields.append(QString());
    return fields;
}
}

QString text(const QList<const CrystalOptics*>& crystals, double d, const Points& focusTrail, const Points& imageTrail,
             const Reflections::Reflection* reflection, const Physics::CurveSettings& settings)
{
    QString csv = row({QStringLiteral("kind"), QStringLiteral("number"), QStringLiteral("x"), QStringLiteral("y"),
                       QStringLiteral("angle_deg"), QStringLiteral("energy_eV"), QStringLiteral("length"),
                       QStringLiteral("beam_height"), QStringLiteral("beam_width"), QStringLiteral("front_x"),
                       QStringLiteral("front_y"), QStringLiteral("rear_x"), QStringLiteral("rear_y"),
                       QStringLiteral("bandwidth_eV"), QStringLiteral("peak_reflectivity"),
                       QStringLiteral("integrated_reflectivity_urad")});
    for (qsizetype i = 0; i < crystals.size(); ++i) {
        const CrystalOptics& c = *crystals[i];
        const Point rear = c.rearEnd();
        const double energy = braggEnergy(c.surface.angleDeg, d);
        const std::optional<Physics::CrystalCurve> curve =
            reflection ? reflection->curve(energy, settings) : std::nullopt;
        csv += row({QStringLiteral("crystal"), QString::number(i + 1), number(c.centreX()), number(c.centreY()),
                    number(c.surface.angleDeg), number(energy), number(c.surface.length), number(c.centreY()),
                    number(c.beamWidth()), number(c.surface.x), number(c.surface.y), number(rear.x), number(rear.y),
                    curve ? number(curve->fwhm()) : QString(), curve ? number(curve->peak()) : QString(),
                    curve ? number(curve->figures().integrated * 1e6) : QString()});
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
