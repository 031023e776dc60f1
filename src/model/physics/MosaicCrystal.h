#pragma once

#include "model/physics/RockingCurve.h"

// A mosaic crystal (graphite as HOPG or HAPG): small perfect blocks whose
// orientations spread in a Gaussian about the mean, each reflecting
// kinematically, the beam reflected block after block on its way in and
// out (secondary extinction), after Bacon & Lowde (1948) and Zachariasen.
// For a plate of thickness t in the symmetric Bragg case, with
// sigma(delta) = Q W(delta) the reflecting power per unit path at the
// blocks' deviation delta, mu the linear absorption coefficient and the
// path L = t / sin theta_B,
//   R = sigma / (mu + sigma + sqrt(mu^2 + 2 mu sigma) coth(L sqrt(mu^2 + 2 mu sigma))),
// which is sigma L / (1 + sigma L) without absorption and
// sigma / (mu + sigma + sqrt(mu^2 + 2 mu sigma)) for a thick plate.
namespace Physics {

// The blocks' integrated reflecting power per unit path,
// Q = (r_e |F_H| / V)^2 lambda^3 P^2 / sin 2 theta_B = pi^2 P^2 |chi_H|^2 / (lambda sin 2 theta_B), 1/um.
double integratedReflectingPower(const TwoBeam& beam);

// The depth at which the blocks at the top of the distribution alone would
// have turned the beam away: sin theta_B / (Q W(0)), um. Infinite when the
// blocks do not reflect.
double secondaryExtinctionLength(const TwoBeam& beam, double mosaicSpreadDeg);

// The blocks of the form below reflect kinematically: the limit of thin
// blocks of BlockMosaic.h. mu is the whole attenuation (totalAttenuation).
//
// R(delta theta) of one polarisation for blocks spread with a FWHM of
// `mosaicSpreadDeg` degrees about the refracted centre. A thickness of 0
// means a semi-infinite plate.
class MosaicReflectivity : public Reflectivity {
public:
    MosaicReflectivity(const TwoBeam& beam, double mosaicSpreadDeg);
    double at(double deviation) const override;
    // The Gaussian has no tail left beyond ten widths.
    double tail(double, bool) const override { return 0; }
    double searchLower() const override;
    double searchUpper() const override;

private:
    bool reflects = false;
    double centreShift = 0; // -Re chi_0 / sin 2 theta_B
    double spread = 0;      // standard deviation of the orientations, rad
    double peakPower = 0;   // Q W(0), 1/um
    double mu = 0;          // 1/um
    double path = 0;        // t / sin theta_B, um; 0 when semi-infinite
};

// The curve of a mosaic crystal for a polarisation, in angle and energy.
CrystalCurve mosaicCurve(const TwoBeam& beam, double mosaicSpreadDeg, Polarisation polarisation);

// The curve of a crystal of the given mosaic spread: a mosaic crystal built
// from perfect blocks `blockUm` thick above zero (BlockMosaic.h; 0: blocks
// as thick as the crystal), the perfect crystal's rocking curve at zero.
CrystalCurve crystalCurve(const TwoBeam& beam, double mosaicSpreadDeg, double blockUm, Polarisation polarisation);

}
