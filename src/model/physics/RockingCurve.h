#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "model/physics/ReflectionPhysics.h"
#include "model/physics/ReflectivityCurve.h"

// The rocking curve of a perfect crystal: the two-beam dynamical theory of
// a symmetric Bragg reflection with absorption (Darwin-Prins), for a
// semi-infinite crystal or a plate of finite thickness.
//
// The crystal's polarisability is chi(r) = sum over G of chi_G exp(i G r)
// with Im chi_0 > 0 for an absorbing crystal. With the deviation parameter
//   eta = (delta theta sin 2 theta_B + chi_0) / (P sqrt(chi_H chi_Hbar))
// the amplitude ratio of the reflected to the incident wave at the surface
// is, for a semi-infinite crystal, X = sqrt(chi_H / chi_Hbar) (-eta +- sqrt(eta^2 - 1)),
// the root of modulus below one, and for a plate of thickness t
//   X = -sqrt(chi_H / chi_Hbar) / (eta + i sqrt(eta^2 - 1) cot(A sqrt(eta^2 - 1))),
//   A = pi P sqrt(chi_H chi_Hbar) t / (lambda sin theta_B),
// and R = |X|^2. The shape depends on chi_H chi_Hbar alone, so the two faces
// (h k l) and (-h -k -l) of a polar crystal give the same width; only the
// constant factor |chi_H / chi_Hbar| of R tells them apart.
namespace Physics {

// What the curve of one reflection at one energy is computed from.
struct TwoBeam {
    std::complex<double> chi0;    // chi_0
    std::complex<double> chiH;    // chi_H
    std::complex<double> chiHbar; // chi_-H
    double braggAngle = 0;        // theta_B, rad
    double energy = 0;            // E, eV
    double polarisation = 1;      // P: sigma 1, pi |cos 2 theta_B|
    double thickness = 0;         // t, um; 0: semi-infinite
    // The crystal's linear attenuation coefficient from the total cross
    // sections (photoabsorption, Compton, Rayleigh), 1/um; 0 when not known,
    // and then 2 pi Im chi_0 / lambda. Mosaic crystals lose their beam to all
    // three; a perfect crystal's wavefields keep Im chi_0.
    double attenuation = 0;
};

// The factor P of a polarisation: 1 for sigma, |cos 2 theta_B| for pi. An
// unpolarised beam has none of its own (NaN): it is the mean of the curves.
double polarisationFactor(Polarisation polarisation, double braggAngle);

struct Susceptibilities {
    std::complex<double> chi0, chiH, chiHbar;
};

// chi_G = -r_e lambda^2 F_G / (pi V), the Debye-Waller factor on chi_H and
// chi_Hbar, with F_G in the program's sign (absorption makes Im F positive);
// the curves accept either sign of Im chi_0 (see TwoBeamReflectivity).
// lambda in Angstrom, V in Angstrom^3.
Susceptibilities susceptibilities(std::complex<double> f0, std::complex<double> fH, std::complex<double> fHbar,
                                  double wavelength, double volume, double debyeWaller);

// The two-beam case of a reflection from the figures of its two faces at
// the same energy (the structure factors of (h k l) and (-h -k -l)), the
// cell volume and the thickness, for sigma polarisation. None when either
// face's figures are not available or their energies differ.
std::optional<TwoBeam> twoBeamOf(const Figures& face, const Figures& opposite, double volume, double thickness);

// Delta theta of the centre of total reflection: -Re chi_0 / sin 2 theta_B, rad.
double refractionShift(const TwoBeam& beam);
// The depth over which the wavefield at the centre of total reflection
// falls by 1/e in amplitude, without absorption:
// lambda sin theta_B / (pi P |sqrt(chi_H chi_Hbar)|), um. Infinite when P = 0.
double extinctionLength(const TwoBeam& beam);
// The linear absorption coefficient mu = 2 pi Im chi_0 / lambda, 1/um.
double absorptionCoefficient(const TwoBeam& beam);
// The depth from which the reflected beam comes back with 1/e of its
// intensity by absorption alone, in and out: sin theta_B / (2 mu), um.
double absorptionDepth(const TwoBeam& beam);
// The attenuation that a mosaic crystal's beam meets: the beam's own
// attenuation from the total cross sections where known, else the
// absorption coefficient; 1/um.
double totalAttenuation(const TwoBeam& beam);
// sin theta_B / (2 mu) with that attenuation, um.
double attenuationDepth(const TwoBeam& beam);

// R(delta theta) of one polarisation, the reflection's constants worked out
// once so that a point costs one complex square root (and one complex
// exponential for a plate).
class TwoBeamReflectivity : public Reflectivity {
public:
    explicit TwoBeamReflectivity(const TwoBeam& beam);
    double at(double deviation) const override;
    double tail(double from, bool upwards) const override;
    double searchLower() const override;
    double searchUpper() const override;
    // A semi-infinite crystal's curve has one lobe; a plate's side fringes
    // need a finer scan to find the main one.
    int scanPoints() const override { return thin ? 17 : 9; }
    std::vector<double> kinks() const override;
    bool fallsAwayFromItsBand() const override { return !thin; }

private:
    double searchReach() const;

    bool reflects = false;
    bool thin = false;
    std::complex<double> slope;  // eta = slope * delta theta + offset
    std::complex<double> offset;
    std::complex<double> plate;  // A
    double faceRatio = 0;        // |chi_H / chi_Hbar|
    double sin2 = 0;             // sin 2 theta_B
    double centreShift = 0;      // -Re chi_0 / sin 2 theta_B
    double halfWidth = 0;        // P |sqrt(chi_H chi_Hbar)| / sin 2 theta_B
    double tailScale = 0;        // P^2 |chi_H|^2 (1 + |E|^2) / (4 sin 2 theta_B)
    double absorption = 0;       // Im chi_0
    double edges[2] = {0, 0};    // where Re eta = -1 and +1
};

// The curve of a perfect crystal for a polarisation, in angle and in energy.
// The beam's own P is replaced by that of the polarisation.
CrystalCurve rockingCurve(const TwoBeam& beam, Polarisation polarisation);

}
