#pragma once

#include <limits>

#include "model/physics/RockingCurve.h"

// A mosaic crystal built from its blocks. Each block is a perfect plate of
// the blocks' thickness t_b and reflects with that plate's dynamical curve
// R_b (Darwin-Prins, with Im chi_0); the orientations of the blocks spread
// in a Gaussian W of the mosaic's FWHM, so that a layer of blocks one block
// deep reflects
//   rho(delta) = integral of W(Delta) R_b(delta - Delta) dDelta
// and lets through tau = (1 - rho) exp(-mu t_b / sin theta_B), mu the whole
// attenuation. N = t / t_b such layers (the crystal's thickness t; N is
// infinite for a semi-infinite crystal of finite blocks) add up as Stokes'
// pile of plates (secondary extinction and absorption through the depth):
//   R_N = 1 / (a + b coth(N y)),  a = (1 + rho^2 - tau^2) / (2 rho),
//   b = sqrt(a^2 - 1),            sinh y = b rho / tau,
// which is rho for one layer and, for many thin layers, the Bacon-Lowde
// form sigma / (mu + sigma + sqrt(mu^2 + 2 mu sigma) coth(...)) with
// sigma = rho sin theta_B / t_b. Blocks as thick as the crystal (t_b = 0)
// make one layer: the perfect crystal's curve, widened by the spread.
namespace Physics {

// The widest spread the model takes, FWHM in degrees: beyond it the
// orientations no longer stand for small tilts about one Bragg angle.
constexpr double kMaxMosaicSpreadDeg = 20;

// How rho is worked out, by the spread's standard deviation s against the
// FWHM w of the blocks' own curve:
// - s < w / 4: a Gauss-Legendre rule of 24 points over +-6 s, per point;
// - w / 4 <= s < 10^4 w: the blocks' curve sampled once, at w / 64 over its
//   core of +-16 w (2048 points whatever the spread), its wings beyond in
//   closed form with a plate's fringes at their mean, gathered into bins of
//   s / 8 over 32 s beyond the curve, each with its reflection, its centroid
//   and its variance; rho, rho' and rho'' at the bins' middles sum the
//   Gaussian over the bins within 8 s, to the second order in each bin's
//   extent, and a point interpolates ln rho from them (quintic Hermite,
//   exact for a Gaussian);
// - s >= 10^4 w: the blocks reflect as one line, rho = I_b W(delta - centre),
//   I_b the integral of their curve (an error of some 1e-5: the far wings,
//   which the Gaussian spreads otherwise).
constexpr double kNarrowBlocks = 1e4;
constexpr double kSampledBlocks = 0.25;

// R(delta) of one polarisation, delta as for the perfect crystal.
class BlockMosaicReflectivity : public Reflectivity {
public:
    // A spread of FWHM `mosaicSpreadDeg` degrees (above 0, at most
    // kMaxMosaicSpreadDeg), blocks `blockUm` um thick (0: as thick as the
    // crystal, one layer; thicker than a finite crystal: the crystal).
    BlockMosaicReflectivity(const TwoBeam& beam, double mosaicSpreadDeg, double blockUm);

    double at(double deviation) const override;
    double tail(double from, bool upwards) const override;
    double searchLower() const override;
    double searchUpper() const override;
    int scanPoints() const override;
    std::vector<double> kinks() const override;
    bool fallsAwayFromItsBand() const override;

    // One layer of blocks: rho(delta).
    double layer(double deviation) const;
    // The number of layers, infinite for a semi-infinite crystal.
    double layers() const { return count; }
    // The blocks' own curve and its figures.
    const TwoBeamReflectivity& blockCurve() const { return block; }
    const CurveFigures& blockFigures() const { return own; }
    enum class Method { Rule, Bins, Line };
    Method method() const { return how; }
    // The points of the blocks' curve that rho costs: per point for the
    // rule (at most, over three pieces), once for the bins, none for a line.
    int blockEvaluations() const;

private:
    double stack(double rho) const;

    TwoBeamReflectivity block;
    CurveFigures own;
    bool reflects = false;
    Method how = Method::Rule;
    // From each bin's reflection, the offset of its centroid from its middle
    // and its second moment about the middle.
    void tabulate(const std::vector<double>& mass, const std::vector<double>& offset,
                  const std::vector<double>& second);

    std::vector<double> table;     // ln rho at the middles of the bins
    std::vector<double> slope;     // its first derivative there
    std::vector<double> bend;      // and its second
    double binStart = 0;           // the lower end of the first bin
    double binWidth = 0;
    int sampled = 0;               // the points of R_b the bins took
    double kinkAt[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    double spread = 0;      // standard deviation of the orientations, rad
    double count = 1;       // N
    double layerLoss = 0;   // 1 - exp(-mu t_b / sin theta_B)
    double linearGain = 1;  // dR / d rho at rho -> 0: (1 - E^2N) / (1 - E^2)
};

// The curve of such a mosaic crystal for a polarisation, in angle and energy.
CrystalCurve blockMosaicCurve(const TwoBeam& beam, double mosaicSpreadDeg, double blockUm,
                              Polarisation polarisation);

}
