/*
 * Turns the figures and curves of the reflection physics into translated text for columns, labels
 * and tooltips. Each read-out first asks whether its input is there and otherwise gives a dash or
 * the reason. The short texts only scale and round, while the curve's tooltip computes curves anew
 * from the beam and the settings. Both tooltips end with the edge warning when there is one.
 * Nothing is kept between calls.
 */
#include "model/physics/PhysicsText.h"

#include <QCoreApplication>

#include <cmath>

#include "model/geometry/Angle.h"
#include "model/physics/BlockMosaic.h"
#include "model/physics/MosaicCrystal.h"

namespace PhysicsText {

namespace {

// One radian is about 206265 seconds of arc, so 10 µrad show as 2.06 arcsec.
constexpr double kArcsecPerRad = 180 / Geom::PI * 3600;

// These are free functions without a class of their own to supply a translation context, so it is
// named here. Translations are looked up under this name, and changing it would lose them.
QString tr(const char* text)
{
    return QCoreApplication::translate("PhysicsText", text);
}

}

QString notAvailable()
{
    return QString(QChar(0x2013));
}

QString bandwidthText(const Physics::Figures& f)
{
    return f.available() ? QString::number(f.bandwidth, 'f', 4) : notAvailable();
}

QString fwhmText(const std::optional<Physics::CrystalCurve>& curve)
{
    return curve ? QString::number(curve->fwhm(), 'f', 4) : notAvailable();
}

QString reflectivityText(const std::optional<Physics::CrystalCurve>& curve)
{
    return curve ? QString::number(curve->peak() * 100, 'f', 1) : notAvailable();
}

namespace {

QString urad(double rad)
{
    return QString::number(rad * 1e6, 'f', 2);
}

QString arcsec(double rad)
{
    return QString::number(rad * kArcsecPerRad, 'f', 2);
}

// Four significant digits, so 12.3456 gives 12.35 and large lengths switch to exponent form.
// Lengths that are not finite, such as the secondary extinction length of blocks that do not
// reflect, show as the infinity sign.
QString um(double length)
{
    return std::isfinite(length) ? QString::number(length, 'g', 4) : QStringLiteral("∞");
}

// The Darwin width and the refraction shift against the crystal's true
// angle, up to 90 degrees.
double darwinWidthInAngle(const Physics::Figures& f)
{
    const double theta = f.braggAngleDeg / 180 * Geom::PI;
    // The largest deviation the crystal can still turn through: at 89.9° it is 0.1°, or 1745 µrad.
    const double ninety = Geom::PI / 2 - theta;
    // A NaN from the conversion stands for an edge past 90°, which is then put at 90° itself.
    const auto clipped = [&](double deviation) {
        const double a = Physics::angleOf(deviation, theta);
        return std::isnan(a) ? ninety : a;
    };
    // Each edge is converted and clipped before the subtraction. When only the upper edge passes
    // 90°, the width runs from the lower edge up to 90°.
    return clipped(f.refractionShift + f.darwinWidth / 2) - clipped(f.refractionShift - f.darwinWidth / 2);
}

QString polarisationName(Physics::Polarisation p)
{
    // Without a default case, compilers can warn when an enumerator is added and not named here.
    // The empty string below is left for values outside the enumeration.
    switch (p) {
    case Physics::Polarisation::Sigma: return tr("σ");
    case Physics::Polarisation::Pi: return tr("π");
    case Physics::Polarisation::Unpolarised: return tr("unpolarised");
    }
    return QString();
}

}

// Takes one of four ways: without figures, the reason alone; with a spread above the model's
// limit, the Darwin width and the structure factor ratio but no curve; with a beam, the full list;
// without one, only what the figures hold. The limit is tested before any curve is computed, so
// such a spread never reaches crystalCurve from here. The edge warning can follow all but the
// first.
QString curveToolTip(const Physics::Figures& f, const std::optional<Physics::TwoBeam>& beam,
                     const Physics::CurveSettings& settings)
{
    using Physics::Polarisation;
    if (!f.available())
        return tr("Not available: %1").arg(reason(f.availability));
    QStringList lines;
    const double mosaic = settings.mosaicDeg;
    if (beam && mosaic > Physics::kMaxMosaicSpreadDeg) {
        lines << tr("A mosaic spread above %1° lies outside the model: no curve.")
                     .arg(Physics::kMaxMosaicSpreadDeg);
        lines << tr("Darwin width ω_D %1 µrad").arg(urad(darwinWidthInAngle(f)));
        lines << tr("|F_H| / |F_0| = %1").arg(QString::number(f.ratio(), 'g', 3));
    } else if (beam) {
        const Physics::CrystalCurve chosen = Physics::crystalCurve(*beam, mosaic, settings.blockUm, settings.polarisation);
        const QString which = polarisationName(settings.polarisation);
        const Physics::AngleFigures angle = chosen.inAngle();
        // A negligible peak has no width worth quoting, so a sentence replaces the FWHM. The lines
        // after it are still given.
        if (chosen.peak() > Physics::kNegligiblePeak) {
            const double width = angle.fwhm;
            lines << tr("FWHM (%1) %2 µrad (%3 arcsec)").arg(which, urad(width), arcsec(width));
        } else {
            lines << tr("No reflection for %1 polarisation.").arg(which);
        }
        lines << tr("Darwin width ω_D %1 µrad").arg(urad(darwinWidthInAngle(f)));
        lines << tr("|F_H| / |F_0| = %1").arg(QString::number(f.ratio(), 'g', 3));
        lines << tr("Integrated reflectivity R_int %1 µrad").arg(urad(angle.integrated));
        if (angle.centreBeyond)
            lines << tr("The curve's centre lies beyond 90° (exact backscattering): its figures in angle "
                        "are one-sided, up to 90°.");
        // The chosen curve is one of the two, or their mean.
        const auto peakOf = [&](Polarisation p) {
            // The chosen curve is reused where it is already the one asked for. With sigma chosen
            // only pi is computed anew, while unpolarised needs both and so three curves in all.
            return p == settings.polarisation ? chosen.peak() : Physics::crystalCurve(*beam, mosaic, settings.blockUm, p).peak();
        };
        const double sigma = peakOf(Polarisation::Sigma);
        const double pi = peakOf(Polarisation::Pi);
        lines << tr("Peak reflectivity σ %1 %, π %2 %")
                     .arg(QString::number(sigma * 100, 'f', 1), QString::number(pi * 100, 'f', 1));
        const double shift = Physics::angleOf(Physics::refractionShift(*beam), beam->braggAngle);
        lines << tr("Refraction shift %1 µrad, %2 eV")
                     .arg(std::isnan(shift) ? tr("beyond 90°") : urad(shift), QString::number(f.energyShift, 'f', 4));
        Physics::TwoBeam sigmaBeam = *beam;
        // The extinction lengths are labelled σ, whose polarisation factor is 1, so they are taken
        // from a copy and do not change with the polarisation chosen in the settings.
        sigmaBeam.polarisation = 1;
        // The mosaic model weakens the beam by the total attenuation, scattering included, so its
        // depth is the one shown here. The perfect crystal gets the depth of absorption alone.
        if (mosaic > 0)
            lines << tr("Extinction length (σ) %1 µm, attenuation depth %2 µm (photoabsorption, Compton and "
                        "Rayleigh scattering)")
                         .arg(um(Physics::extinctionLength(sigmaBeam)), um(Physics::attenuationDepth(*beam)));
        else
            lines << tr("Extinction length (σ) %1 µm, absorption depth %2 µm")
                         .arg(um(Physics::extinctionLength(sigmaBeam)), um(Physics::absorptionDepth(*beam)));
        // The same test on the spread decides in crystalCurve which model is used, so this line
        // appears just when the curve is a mosaic one.
        if (mosaic > 0)
            lines << tr("Mosaic spread %1°: secondary extinction length (σ) %2 µm")
                         .arg(QString::number(mosaic, 'g', 3),
                              um(Physics::secondaryExtinctionLength(sigmaBeam, mosaic)));
    } else {
        lines << tr("Darwin width ω_D %1 µrad").arg(urad(f.darwinWidth));
        lines << tr("|F_H| / |F_0| = %1").arg(QString::number(f.ratio(), 'g', 3));
    }
    const QString edge = edgeWarning(f);
    // An empty warning is not added, as it would leave a blank last line.
    if (!edge.isEmpty())
        lines << edge;
    return lines.join(QLatin1Char('\n'));
}

// Gives a whole sentence, which the tooltips put after their "Not available:". They ask for it
// only once the figures have turned out unavailable, so the empty text for Available does not show
// there.
QString reason(Physics::Availability availability)
{
    using Physics::Availability;
    switch (availability) {
    case Availability::Available: return QString();
    case Availability::NoReflection: return tr("No reflection: (0 0 0) or no reflection chosen.");
    case Availability::UnknownCrystal: return tr("xraylib's crystal list lacks this crystal.");
    case Availability::DegenerateCell: return tr("The lattice constant gives no cell of positive size.");
    case Availability::InvalidEnergy: return tr("The energy is not a positive number.");
    case Availability::BeyondBragg: return tr("The wavelength exceeds 2 d: no Bragg reflection.");
    case Availability::OutsideTables: return tr("No scattering factors at this energy in the tables.");
    case Availability::Backscattering: return tr("Exact backscattering (90°): no deviation from it can be told.");
    }
    return QString();
}

// The empty string means that no edge is near, and both tooltips test for it. The edge's energy is
// rounded to whole eV, so 543.1 reads 543.
QString edgeWarning(const Physics::Figures& f)
{
    if (!f.nearEdge.present())
        return QString();
    return tr("Near the %1 %2 edge, %3 eV: figures uncertain.")
        .arg(Physics::elementSymbol(f.nearEdge.z), QString::fromLatin1(f.nearEdge.shell),
             QString::number(f.nearEdge.energy, 'f', 0));
}

QString bandwidthToolTip(const Physics::Figures& f)
{
    if (!f.available())
        return tr("Not available: %1").arg(reason(f.availability));
    QString text =
        tr("Darwin width %1 µrad (%2 arcsec)\n|F_H| / |F_0| = %3\nRefraction shift %4 eV")
            .arg(QString::number(darwinWidthInAngle(f) * 1e6, 'f', 2),
                 QString::number(darwinWidthInAngle(f) * kArcsecPerRad, 'f', 2),
                 QString::number(f.ratio(), 'g', 3), QString::number(f.energyShift, 'f', 4));
    const QString edge = edgeWarning(f);
    if (!edge.isEmpty())
        text += QLatin1Char('\n') + edge;
    return text;
}

QString coverageText(const Physics::Delivery& d)
{
    const QString text = coverageText(d.coverage);
    if (!d.available())
        return text;
    // Both texts go into a single arg call, which fills the markers in one pass. The per cent sign
    // already in the coverage text is therefore not read as a marker.
    return tr("%1, mean reflectivity %2 %").arg(text, QString::number(d.meanReflectivity * 100, 'f', 1));
}

QString coverageText(const Physics::Coverage& c)
{
    if (!c.available())
        return tr("Coverage: %1").arg(notAvailable());
    const QString percent = QString::number(c.percent, 'f', 1);
    // The gap decides the wording, not the percentage: a coverage of 99.96 rounds to 100.0 but
    // still names its gap.
    if (c.widestGap > 0)
        return tr("Coverage: %1 %, widest gap %2 eV").arg(percent, QString::number(c.widestGap, 'f', 4));
    return tr("Coverage: %1 %, no gap").arg(percent);
}

}
