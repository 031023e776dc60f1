#pragma once

#include <memory>
#include <vector>

// A crystal's reflectivity as a function of its angular deviation from the
// Bragg angle, and what a designer reads from it: the peak, the half-maximum
// crossings and the integrated reflectivity; and the same curve in energy at
// the crystal's fixed angle. The curves themselves (perfect or mosaic
// crystals) live in RockingCurve and MosaicCrystal.
namespace Physics {

// The polarisation of the incident beam: sigma (electric field normal to the
// plane of incidence), pi (in it) or an unpolarised source, the mean of the
// two.
enum class Polarisation { Sigma, Pi, Unpolarised };

// A peak reflectivity at or below this is no reflection: a forbidden
// reflection's F_H of rounding size still gives a curve, as wide as the
// absorption makes it and a million times too low to see.
constexpr double kNegligiblePeak = 1e-6;

// R(delta theta), delta theta in rad from the program's Bragg angle.
class Reflectivity {
public:
    virtual ~Reflectivity() = default;
    virtual double at(double deviation) const = 0;
    // The integral of R from `from` outwards to infinity, away from the
    // curve's centre (upwards when `upwards`), in closed form for the tails
    // that lie beyond the numerical window. Tails that vanish there give 0.
    virtual double tail(double from, bool upwards) const = 0;
    // Where the peak is to be looked for: an interval of deviations that
    // holds the main maximum, and the number of points of the first scan,
    // enough that the scan cannot step over the main lobe.
    virtual double searchLower() const = 0;
    virtual double searchUpper() const = 0;
    virtual int scanPoints() const { return 17; }
    // Deviations where R bends sharply (the edges of total reflection),
    // which the integration takes as the ends of its pieces.
    virtual std::vector<double> kinks() const { return {}; }
    // Whether R falls steadily away from the half-maximum crossings on both
    // sides; a plate's fringes rise and fall.
    virtual bool fallsAwayFromItsBand() const { return true; }
};

// The mean of two curves: an unpolarised beam is half sigma, half pi.
class MeanReflectivity : public Reflectivity {
public:
    MeanReflectivity(std::shared_ptr<const Reflectivity> first, std::shared_ptr<const Reflectivity> second);
    double at(double deviation) const override;
    double tail(double from, bool upwards) const override;
    double searchLower() const override;
    double searchUpper() const override;
    int scanPoints() const override;
    std::vector<double> kinks() const override;
    bool fallsAwayFromItsBand() const override;

private:
    std::shared_ptr<const Reflectivity> first, second;
};

// What a curve delivers, deviations in rad.
struct CurveFigures {
    double peak = 0; // the maximum reflectivity
    double peakAt = 0; // where it lies
    double lowerHalf = 0; // the deviations below and above the peak where R
    double upperHalf = 0; // falls to half of it
    double integrated = 0; // R_int, the integral of R over all deviations, rad
    int evaluations = 0; // how often R was evaluated to find all of these

    double fwhm() const { return upperHalf - lowerHalf; }
    double centre() const { return (lowerHalf + upperHalf) / 2; }
    // The window that the curve is drawn and integrated over numerically:
    // ten widths either side of the centre.
    double windowLower() const { return centre() - 10 * fwhm(); }
    double windowUpper() const { return centre() + 10 * fwhm(); }
};

// The peak by a scan and a golden-section search, the half-maximum
// crossings by root-finding on R itself, and R_int by adaptive Gauss-Kronrod
// quadrature over the window plus the curve's closed-form tails. The
// crossings come out to about 1e-9 of the width, R_int to about 1e-5 (1e-4
// for a plate, whose fringes the tails take at their mean). A curve without
// a positive, finite peak gives figures of zero.
CurveFigures analyse(const Reflectivity& curve);

// The adaptive Gauss-Kronrod (7-15) integral of R over [lower, upper], split
// first at the given points, to a relative accuracy `tolerance` or an
// absolute error `absolute`, whichever is larger; counts the evaluations of R
// into `evaluations`.
double integrate(const Reflectivity& curve, double lower, double upper, std::vector<double> splits, double tolerance,
                 double absolute, int& evaluations);

// The deviation delta of the curves is the two-beam deviation parameter in
// units of an angle: delta sin 2 theta_B = 2 sin theta_B (sin theta - sin theta_B)
// for a crystal turned to theta, exact at every angle up to 90 degrees, and
// delta = (E - E0) tan(theta_B) / E0 for a photon of energy E at the fixed
// angle, exact in energy (to (E - E0)^2 / E0^2). Near theta_B the two agree
// with theta - theta_B; towards backscattering they part by 1 / sin 2 theta_B.
//
// The crystal's true angle at a deviation: theta = asin(sin theta_B +
// cos theta_B delta), which reaches 90 degrees at delta = cos theta_B /
// (1 + sin theta_B); beyond it no angle reflects. NaN there.
double angleOf(double deviation, double braggAngle);
// The deviation at which the crystal stands at 90 degrees.
double deviationAtNinety(double braggAngle);

// The figures of a curve against the crystal's true angle, rad.
struct AngleFigures {
    double fwhm = 0;         // between the half-maximum crossings, 90 degrees at most
    double integrated = 0;   // R_int, the integral of R over the angle up to 90 degrees
    bool centreBeyond = false; // the curve's centre lies beyond 90 degrees
    bool oneSided = false;   // its upper half-maximum crossing lies beyond 90 degrees
};

// One crystal's curve, in deviation, in angle and in energy at its fixed
// angle: a photon of energy E meets the crystal set for E0 at the deviation
// delta = (E - E0) tan(theta_B) / E0, so delta E = E0 delta cot(theta_B).
class CrystalCurve {
public:
    CrystalCurve(std::shared_ptr<const Reflectivity> curve, const CurveFigures& figures, double energy,
                 double braggAngle);

    double energy() const { return nominal; }
    // eV per rad of deviation: E0 cot(theta_B).
    double evPerRad() const { return scale; }
    double reflectivity(double energy) const;
    double peak() const { return angular.peak; }
    // The half-maximum crossings in energy, eV.
    double lowerHalf() const;
    double upperHalf() const;
    double fwhm() const { return upperHalf() - lowerHalf(); }
    double centre() const;
    // The integral of R over energy, eV.
    double integrated() const { return angular.integrated * scale; }
    // The figures in the crystal's true angle (a numerical integral: worked
    // out when asked).
    AngleFigures inAngle() const;
    double braggAngle() const { return bragg; }
    // The window of +-10 FWHM around the centre, eV.
    double windowLower() const;
    double windowUpper() const;
    const CurveFigures& figures() const { return angular; }
    const Reflectivity& curve() const { return *shape; }

    struct Point {
        double energy = 0;
        double reflectivity = 0;
    };
    // R at `points` energies evenly spread over the window (at least two).
    std::vector<Point> samples(int points) const;

private:
    std::shared_ptr<const Reflectivity> shape;
    CurveFigures angular;
    double nominal = 0;
    double scale = 0;
    double bragg = 0;
};

}
