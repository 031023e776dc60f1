#include "model/physics/RockingCurve.h"

#include <cmath>
#include <limits>

#include "model/geometry/Angle.h"
#include "model/geometry/BraggLaw.h"

namespace Physics {

namespace {

using Complex = std::complex<double>;

constexpr double kAngstromPerUm = 1e4;
// The exponent of absorption beyond which a plate's rear face is out of reach.
constexpr double kRearFaceOutOfReach = 100;

// The curves work in the sign where absorption makes Im chi positive;
// structure factors in the opposite sign give the complex conjugates, and
// conjugating all three chi's leaves R unchanged.
TwoBeam absorbingPositive(TwoBeam b)
{
    if (b.chi0.imag() < 0) {
        b.chi0 = std::conj(b.chi0);
        b.chiH = std::conj(b.chiH);
        b.chiHbar = std::conj(b.chiHbar);
    }
    return b;
}

double wavelengthOf(const TwoBeam& b)
{
    return Optics::hc / b.energy;
}

// The principal square root, written out: std::sqrt of a complex number
// takes a slower path that guards infinities.
Complex squareRoot(Complex z)
{
    const double a = z.real(), b = z.imag();
    const double r = std::sqrt(a * a + b * b);
    if (r == 0)
        return 0;
    const double t = std::sqrt((r + std::fabs(a)) / 2);
    if (a >= 0)
        return {t, b / (2 * t)};
    return {std::fabs(b) / (2 * t), std::copysign(t, b)};
}

// eta^2 - 1, written out for the same reason.
Complex squareMinusOne(Complex eta)
{
    const double a = eta.real(), b = eta.imag();
    return {(a - b) * (a + b) - 1, 2 * a * b};
}

// 1 - exp(z) without the loss of digits for small z.
Complex oneMinusExp(Complex z)
{
    if (std::abs(z) < 1e-3)
        return -z * (1.0 + z / 2.0 * (1.0 + z / 3.0 * (1.0 + z / 4.0)));
    return 1.0 - std::exp(z);
}

}

double polarisationFactor(Polarisation polarisation, double braggAngle)
{
    switch (polarisation) {
    case Polarisation::Sigma:
        return 1;
    case Polarisation::Pi:
        return std::fabs(std::cos(2 * braggAngle));
    case Polarisation::Unpolarised:
        break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

Susceptibilities susceptibilities(Complex f0, Complex fH, Complex fHbar, double wavelength, double volume,
                                  double debyeWaller)
{
    const double k = -kElectronRadius * wavelength * wavelength / (Geom::PI * volume);
    return {k * f0, k * debyeWaller * fH, k * debyeWaller * fHbar};
}

std::optional<TwoBeam> twoBeamOf(const Figures& face, const Figures& opposite, double volume, double thickness)
{
    if (!face.available() || !opposite.available() || face.energy != opposite.energy || !(volume > 0))
        return std::nullopt;
    // Each kind of atom with its own Debye-Waller factor: the factor of the
    // whole, a modulus, would not be the same for the two faces.
    const Susceptibilities chi = susceptibilities(face.f0, face.fHWarm, opposite.fHWarm, face.wavelength, volume, 1);
    TwoBeam b;
    b.chi0 = chi.chi0;
    b.chiH = chi.chiH;
    b.chiHbar = chi.chiHbar;
    // The program's own Bragg angle, back to radians with its own pi.
    b.braggAngle = face.braggAngleDeg / 180 * Optics::PI10;
    b.energy = face.energy;
    b.thickness = thickness;
    return b;
}

double refractionShift(const TwoBeam& b)
{
    return -b.chi0.real() / std::sin(2 * b.braggAngle);
}

double extinctionLength(const TwoBeam& b)
{
    const double coupling = b.polarisation * std::sqrt(std::abs(b.chiH * b.chiHbar));
    if (!(coupling > 0))
        return std::numeric_limits<double>::infinity();
    return wavelengthOf(b) * std::sin(b.braggAngle) / (Geom::PI * coupling) / kAngstromPerUm;
}

double absorptionCoefficient(const TwoBeam& b)
{
    return 2 * Geom::PI * std::fabs(b.chi0.imag()) / wavelengthOf(b) * kAngstromPerUm;
}

double absorptionDepth(const TwoBeam& b)
{
    const double mu = absorptionCoefficient(b);
    return mu > 0 ? std::sin(b.braggAngle) / (2 * mu) : std::numeric_limits<double>::infinity();
}

double totalAttenuation(const TwoBeam& b)
{
    return b.attenuation > 0 && std::isfinite(b.attenuation) ? b.attenuation : absorptionCoefficient(b);
}

double attenuationDepth(const TwoBeam& b)
{
    const double mu = totalAttenuation(b);
    return mu > 0 ? std::sin(b.braggAngle) / (2 * mu) : std::numeric_limits<double>::infinity();
}

TwoBeamReflectivity::TwoBeamReflectivity(const TwoBeam& given)
{
    const TwoBeam b = absorbingPositive(given);
    const Complex s = std::sqrt(b.chiH * b.chiHbar);
    const double coupling = b.polarisation * std::abs(s);
    sin2 = std::sin(2 * b.braggAngle);
    reflects = coupling > 0 && std::isfinite(coupling) && sin2 > 0 && std::abs(b.chiHbar) > 0
        && std::isfinite(std::abs(b.chi0));
    if (!reflects)
        return;
    const Complex ps = b.polarisation * s;
    slope = sin2 / ps;
    offset = b.chi0 / ps;
    faceRatio = std::abs(b.chiH) / std::abs(b.chiHbar);
    centreShift = -b.chi0.real() / sin2;
    halfWidth = coupling / sin2;
    absorption = b.chi0.imag();
    for (int i = 0; i < 2; ++i)
        edges[i] = ((i == 0 ? -ps : ps) - b.chi0).real() / sin2;

    // A plate reflects its fringes' mean, (1 + |E|^2) times what the
    // semi-infinite crystal reflects far out, E = exp(2 i A sqrt(eta^2 - 1))
    // the wave that comes back from the rear face.
    double fringes = 1;
    thin = b.thickness > 0 && std::isfinite(b.thickness);
    if (thin) {
        const double lambda = wavelengthOf(b);
        const double kappa = Geom::PI / (lambda * std::sin(b.braggAngle));
        const double t = b.thickness * kAngstromPerUm;
        plate = kappa * ps * t;
        // A plate so thick that absorption alone takes the wave that comes
        // back from its rear face below e^-100 reflects as the semi-infinite
        // crystal does, and is computed as one (its fringes are gone).
        thin = 2 * kappa * t * absorption < kRearFaceOutOfReach;
        if (thin)
            fringes += std::exp(-4 * kappa * t * absorption);
    }
    tailScale = b.polarisation * b.polarisation * std::norm(b.chiH) * fringes / (4 * sin2);
}

double TwoBeamReflectivity::at(double deviation) const
{
    if (!reflects)
        return 0;
    const Complex eta = slope * deviation + offset;
    Complex w = squareRoot(squareMinusOne(eta));
    if (!thin) {
        // The two roots -eta +- w have the product one; R takes the one of
        // modulus below one, 1 / |eta + w| with w on the side of eta, where
        // no digits cancel.
        if (eta.real() * w.real() + eta.imag() * w.imag() < 0)
            w = -w;
        const double re = eta.real() + w.real(), im = eta.imag() + w.imag();
        return faceRatio / (re * re + im * im);
    }
    // The branch of w whose wave decays into the plate keeps |E| <= 1.
    const Complex aw = plate * w;
    if (aw.imag() < 0)
        w = -w;
    if (w == 0.0) {
        const Complex x = Complex(0, 1) * plate / (1.0 - Complex(0, 1) * plate * eta);
        return faceRatio * std::norm(x);
    }
    const Complex m = oneMinusExp(Complex(0, 2) * plate * w);
    return faceRatio * std::norm(m / (eta * m + w * (2.0 - m)));
}

double TwoBeamReflectivity::tail(double from, bool upwards) const
{
    if (!reflects)
        return 0;
    // Far out R = P^2 |chi_H|^2 / (4 |delta theta sin 2 theta_B + chi_0|^2)
    // (times the fringes' mean), whose integral is an arctangent.
    const double u = (from - centreShift) * sin2 * (upwards ? 1 : -1);
    if (!(u > 0))
        return 0;
    const double g = absorption > 0 ? std::atan(absorption / u) / absorption : 1 / u;
    return tailScale * g;
}

double TwoBeamReflectivity::searchLower() const
{
    return centreShift - searchReach();
}

double TwoBeamReflectivity::searchUpper() const
{
    return centreShift + searchReach();
}

double TwoBeamReflectivity::searchReach() const
{
    // A thin plate's main lobe is pi / |A| wide in eta, wider than total
    // reflection once |A| < pi.
    const double lobe = thin ? std::max(1.0, Geom::PI / std::abs(plate)) : 1.0;
    return 1.5 * halfWidth * lobe;
}

std::vector<double> TwoBeamReflectivity::kinks() const
{
    if (!reflects)
        return {};
    return {edges[0], edges[1]};
}

namespace {

std::shared_ptr<const Reflectivity> shapeOf(const TwoBeam& beam, Polarisation polarisation)
{
    if (polarisation == Polarisation::Unpolarised)
        return std::make_shared<MeanReflectivity>(shapeOf(beam, Polarisation::Sigma),
                                                  shapeOf(beam, Polarisation::Pi));
    TwoBeam b = beam;
    b.polarisation = polarisationFactor(polarisation, beam.braggAngle);
    return std::make_shared<TwoBeamReflectivity>(b);
}

}

CrystalCurve rockingCurve(const TwoBeam& beam, Polarisation polarisation)
{
    std::shared_ptr<const Reflectivity> shape = shapeOf(beam, polarisation);
    const CurveFigures figures = analyse(*shape);
    return CrystalCurve(std::move(shape), figures, beam.energy, beam.braggAngle);
}

}
