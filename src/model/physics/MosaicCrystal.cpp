/*
 * Builds the reflectivity curve of a crystal whose blocks are tilted about a mean orientation. The
 * MosaicReflectivity constructor reduces the two-beam case to a few constants once, and its
 * evaluation at each deviation uses only those. For a curve, the shape is made first, analysed for
 * its figures, and then both go into a CrystalCurve. The entry that takes a block thickness picks
 * between the block model and the perfect crystal's rocking curve by the spread alone.
 */
#include "model/physics/MosaicCrystal.h"

#include <cmath>
#include <limits>

#include "model/geometry/Angle.h"
#include "model/geometry/BraggLaw.h"
#include "model/physics/BlockMosaic.h"

namespace Physics {

namespace {

// The wavelength is in angstrom, so the power comes out per angstrom and this factor makes it per
// µm.
constexpr double kAngstromPerUm = 1e4;

// FWHM = 2 sqrt(2 ln 2) standard deviations.
double standardDeviationOf(double fwhmDeg)
{
    // A FWHM of 0.4° is 0.00698 rad, and divided by 2.3548 gives a standard deviation of 0.00296
    // rad.
    return fwhmDeg * Geom::PI / 180 / (2 * std::sqrt(2 * std::log(2.0)));
}

double gaussianTop(double standardDeviation)
{
    // The Gaussian's value at its centre, per radian. A zero deviation gives infinity, which
    // callers must filter out.
    return 1 / (standardDeviation * std::sqrt(2 * Geom::PI));
}

}

double integratedReflectingPower(const TwoBeam& b)
{
    const double lambda = Optics::hc / b.energy;
    const double p = b.polarisation;
    return Geom::PI * Geom::PI * p * p * std::norm(b.chiH) / (lambda * std::sin(2 * b.braggAngle)) * kAngstromPerUm;
}

double secondaryExtinctionLength(const TwoBeam& b, double mosaicSpreadDeg)
{
    const double top = integratedReflectingPower(b) * gaussianTop(standardDeviationOf(mosaicSpreadDeg));
    // A NaN fails the first test too, so a zero spread or a beam without reflecting power ends as
    // infinity.
    return top > 0 && std::isfinite(top) ? std::sin(b.braggAngle) / top : std::numeric_limits<double>::infinity();
}

MosaicReflectivity::MosaicReflectivity(const TwoBeam& b, double mosaicSpreadDeg)
{
    spread = standardDeviationOf(mosaicSpreadDeg);
    peakPower = integratedReflectingPower(b) * gaussianTop(spread);
    mu = totalAttenuation(b);
    centreShift = refractionShift(b);
    // Zero marks the semi-infinite plate, for an infinite thickness as well as for one of zero or
    // less.
    path = b.thickness > 0 && std::isfinite(b.thickness) ? b.thickness / std::sin(b.braggAngle) : 0;
    reflects = spread > 0 && peakPower > 0 && std::isfinite(peakPower) && std::isfinite(mu)
        && std::isfinite(centreShift);
}

double MosaicReflectivity::at(double deviation) const
{
    if (!reflects)
        return 0;
    const double x = (deviation - centreShift) / spread;
    const double sigma = peakPower * std::exp(-x * x / 2);
    const double a = std::sqrt(mu * mu + 2 * mu * sigma);
    // a coth(a L): its limit 1 / L + a^2 L / 3 where a L is small, a for a
    // semi-infinite plate and wherever coth(a L) is 1 to double precision.
    double back = a;
    // Without absorption a is 0, and the small-argument branch keeps a finite plate from dividing
    // 0 by 0.
    const double al = a * path;
    if (path > 0 && al < 20)
        back = al < 1e-4 ? 1 / path + a * al / 3 : a / std::tanh(al);
    const double denominator = mu + sigma + back;
    // The denominator is 0 when nothing absorbs and the Gaussian has underflowed far from the
    // centre.
    return denominator > 0 ? sigma / denominator : 0;
}

double MosaicReflectivity::searchLower() const
{
    // Three deviations out the Gaussian is down to exp(-4.5), about 1 % of its top.
    return centreShift - 3 * spread;
}

double MosaicReflectivity::searchUpper() const
{
    return centreShift + 3 * spread;
}

CrystalCurve mosaicCurve(const TwoBeam& beam, double mosaicSpreadDeg, Polarisation polarisation)
{
    std::shared_ptr<const Reflectivity> shape;
    if (polarisation == Polarisation::Unpolarised) {
        // The mean is taken of two finished reflectivities, since the polarisation factor enters R
        // nonlinearly.
        TwoBeam sigma = beam, pi = beam;
        sigma.polarisation = polarisationFactor(Polarisation::Sigma, beam.braggAngle);
        pi.polarisation = polarisationFactor(Polarisation::Pi, beam.braggAngle);
        shape = std::make_shared<MeanReflectivity>(std::make_shared<MosaicReflectivity>(sigma, mosaicSpreadDeg),
                                                   std::make_shared<MosaicReflectivity>(pi, mosaicSpreadDeg));
    } else {
        TwoBeam b = beam;
        b.polarisation = polarisationFactor(polarisation, beam.braggAngle);
        shape = std::make_shared<MosaicReflectivity>(b, mosaicSpreadDeg);
    }
    // The analysis must come before the shape is moved into the curve.
    const CurveFigures figures = analyse(*shape);
    return CrystalCurve(std::move(shape), figures, beam.energy, beam.braggAngle);
}

CrystalCurve crystalCurve(const TwoBeam& beam, double mosaicSpreadDeg, double blockUm, Polarisation polarisation)
{
    if (mosaicSpreadDeg > 0)
        return blockMosaicCurve(beam, mosaicSpreadDeg, blockUm, polarisation);
    return rockingCurve(beam, polarisation);
}

}
