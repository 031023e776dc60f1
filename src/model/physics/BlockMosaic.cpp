#include "model/physics/BlockMosaic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/geometry/Angle.h"

namespace Physics {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// FWHM = 2 sqrt(2 ln 2) standard deviations.
double standardDeviationOf(double fwhmDeg)
{
    return fwhmDeg * Geom::PI / 180 / (2 * std::sqrt(2 * std::log(2.0)));
}

double gaussian(double x, double standardDeviation)
{
    const double u = x / standardDeviation;
    return std::exp(-u * u / 2) / (standardDeviation * std::sqrt(2 * Geom::PI));
}

// sinh(y) / y and z coth(z), without the loss of digits near 0.
double sinhOverArgument(double y)
{
    return y < 1e-4 ? 1 + y * y / 6 : std::sinh(y) / y;
}

double timesCoth(double z)
{
    if (z < 1e-4)
        return 1 + z * z / 3;
    return z > 20 ? z : z / std::tanh(z);
}

double crystalThickness(const TwoBeam& beam)
{
    return beam.thickness > 0 && std::isfinite(beam.thickness) ? beam.thickness : 0;
}

// Whether the blocks are thinner than the crystal: more than one layer.
bool layered(const TwoBeam& beam, double blockUm)
{
    const double crystal = crystalThickness(beam);
    return blockUm > 0 && std::isfinite(blockUm) && (crystal == 0 || blockUm < crystal);
}

// One block: the plate of the blocks' thickness, or the crystal itself.
TwoBeam blockOf(const TwoBeam& beam, double blockUm)
{
    TwoBeam b = beam;
    b.thickness = layered(beam, blockUm) ? blockUm : crystalThickness(beam);
    return b;
}

double layersOf(const TwoBeam& beam, double blockUm)
{
    if (!layered(beam, blockUm))
        return 1;
    const double crystal = crystalThickness(beam);
    return crystal > 0 ? crystal / blockUm : kInfinity;
}

// The 24-point Gauss-Legendre rule on [-1, 1]: the positive nodes and their
// weights.
constexpr std::array<double, 12> kRuleNodes = {
    0.0640568928626056260850430826247450, 0.1911188674736163091586398207570696,
    0.3150426796961633743867932913198102, 0.4337935076260451384870842319133497,
    0.5454214713888395356583756172183723, 0.6480936519369755692524957869107476,
    0.7401241915785543642438281030999784, 0.8200019859739029219539498726697452,
    0.8864155270044010342131543419821968, 0.9382745520027327585236490017087214,
    0.9747285559713094981983919930081690, 0.9951872199970213601799974097007368,
};
constexpr std::array<double, 12> kRuleWeights = {
    0.1279381953467521569740561652246953, 0.1258374563468282961213753825111836,
    0.1216704729278033912044631534762624, 0.1155056680537256013533444839067835,
    0.1074442701159656347825773424466062, 0.0976186521041138882698806644642471,
    0.0861901615319532759171852029837426, 0.0733464814110803057340336152531165,
    0.0592985849154367807463677585001085, 0.0442774388174198061686027482113382,
    0.0285313886289336631813078159518782, 0.0123412297999871995468056670700372,
};

}

BlockMosaicReflectivity::BlockMosaicReflectivity(const TwoBeam& beam, double mosaicSpreadDeg, double blockUm)
    : block(blockOf(beam, blockUm))
{
    spread = standardDeviationOf(mosaicSpreadDeg);
    own = analyse(block);
    count = layersOf(beam, blockUm);
    const TwoBeam b = blockOf(beam, blockUm);
    const double mu = totalAttenuation(b);
    const double path = b.thickness > 0 ? b.thickness / std::sin(b.braggAngle) : kInfinity;
    layerLoss = std::isfinite(path) ? -std::expm1(-mu * path) : 1;
    reflects = mosaicSpreadDeg > 0 && mosaicSpreadDeg <= kMaxMosaicSpreadDeg && own.peak > 0
        && std::isfinite(mu) && own.fwhm() > 0 && std::isfinite(own.integrated);
    const std::vector<double> edges = block.kinks();
    for (std::size_t i = 0; i < edges.size() && i < 2; ++i)
        kinkAt[i] = edges[i];
    const double w = own.fwhm();
    how = spread >= kNarrowBlocks * w ? Method::Line : spread >= kSampledBlocks * w ? Method::Bins : Method::Rule;
    if (reflects && how == Method::Bins) {
        // Samples at the middles of steps of w / 64 over the curve's core,
        // growing with the distance from it in its smooth wings, a whole
        // number of them to a bin, over the Gaussian's reach beyond the curve.
        binWidth = spread / 8;
        const double reach = 8 * spread + 16 * w;
        const int bins = static_cast<int>(std::ceil(2 * reach / binWidth));
        binStart = own.centre() - bins * binWidth / 2;
        binMass.assign(static_cast<std::size_t>(bins), 0);
        binCentre.assign(static_cast<std::size_t>(bins), 0);
        binSpread.assign(static_cast<std::size_t>(bins), 0);
        sampled = 0;
        for (int i = 0; i < bins; ++i) {
            const double start = binStart + i * binWidth;
            double mass = 0, moment = 0, square = 0;
            // The midpoint rule with steps of w / 64 within 4 w of the
            // centre, a sixteenth of the distance beyond.
            for (double u = 0; u < binWidth;) {
                const double away = std::fabs(start + u - own.centre());
                const double step = std::min(binWidth - u, std::max(w / 64, (away - 4 * w) / 16));
                const double x = u + step / 2;
                const double r = block.at(start + x) * step;
                mass += r;
                moment += r * x;
                square += r * x * x;
                ++sampled;
                u += step;
            }
            const auto k = static_cast<std::size_t>(i);
            binMass[k] = mass;
            const double mean = mass > 0 ? moment / mass : binWidth / 2;
            binCentre[k] = start + mean;
            binSpread[k] = mass > 0 ? std::max(0.0, square / mass - mean * mean) : 0;
        }
    }
    // Far out rho is small and each layer adds its own reflection, weakened
    // by the layers above it in and out: sum of E^2k, E = 1 - layerLoss.
    if (count > 1) {
        const double oneMinusE2 = layerLoss * (2 - layerLoss);
        double gain = std::isfinite(count) ? -std::expm1(2 * count * std::log1p(-layerLoss)) / oneMinusE2
                                           : 1 / oneMinusE2;
        if (!(oneMinusE2 > 0))
            gain = std::isfinite(count) ? count : 0;
        linearGain = std::isfinite(gain) ? gain : 0;
    }
}

int BlockMosaicReflectivity::blockEvaluations() const
{
    switch (how) {
    case Method::Rule: return static_cast<int>(kRuleNodes.size()) * 2 * 3;
    case Method::Bins: return sampled;
    case Method::Line: break;
    }
    return 0;
}

double BlockMosaicReflectivity::layer(double deviation) const
{
    if (!reflects)
        return 0;
    switch (how) {
    case Method::Line: return own.integrated * gaussian(deviation - own.centre(), spread);
    case Method::Bins: {
        // Eight standard deviations hold the whole Gaussian to 1e-15.
        const double first = std::floor((deviation - 8 * spread - binStart) / binWidth);
        const double last = std::ceil((deviation + 8 * spread - binStart) / binWidth);
        const double bins = static_cast<double>(binMass.size());
        const auto from = static_cast<std::size_t>(std::clamp(first, 0.0, bins));
        const auto to = static_cast<std::size_t>(std::clamp(last, 0.0, bins));
        // Each bin's reflection at its centroid, and its own spread about it
        // to the second order: W + v W'' / 2.
        const double variance = spread * spread;
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) {
            const double x = deviation - binCentre[i];
            const double x2 = x * x;
            sum += binMass[i] * std::exp(-x2 / (2 * variance))
                * (1 + binSpread[i] * (x2 - variance) / (2 * variance * variance));
        }
        return sum / (spread * std::sqrt(2 * Geom::PI));
    }
    case Method::Rule: break;
    }
    // The rule on each piece of x in [-6, 6] between the blocks' edges of
    // total reflection, where their curve bends sharply.
    double ends[4] = {-6, 6, 6, 6};
    int count = 1;
    for (const double kink : kinkAt) {
        const double x = (deviation - kink) / spread;
        if (x > -6 && x < 6)
            ends[count++] = x;
    }
    ends[count] = 6;
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && ends[j] < ends[j - 1]; --j)
            std::swap(ends[j], ends[j - 1]);
    }
    double sum = 0;
    for (int piece = 0; piece < count; ++piece) {
        const double half = (ends[piece + 1] - ends[piece]) / 2;
        const double middle = (ends[piece + 1] + ends[piece]) / 2;
        for (std::size_t i = 0; i < kRuleNodes.size(); ++i) {
            for (const double side : {-1.0, 1.0}) {
                const double x = middle + side * half * kRuleNodes[i];
                sum += half * kRuleWeights[i] * std::exp(-x * x / 2) * block.at(deviation - spread * x);
            }
        }
    }
    return sum / std::sqrt(2 * Geom::PI);
}

double BlockMosaicReflectivity::stack(double rho) const
{
    if (!(rho > 0))
        return 0;
    if (count == 1)
        return rho;
    const double transmitted = (1 - rho) * (1 - layerLoss);
    if (!(transmitted > 0))
        return rho;
    // With alpha = 1 - rho - tau the layer's loss: a - 1 = alpha (1 - rho + tau) / (2 rho),
    // a + 1 = (2 rho + alpha) (1 + rho + tau) / (2 rho), 2 rho b = h.
    const double alpha = (1 - rho) * layerLoss;
    const double g = alpha * (1 - rho + transmitted);
    const double h = std::sqrt(g * (2 * rho + alpha) * (1 + rho + transmitted));
    if (!std::isfinite(count))
        return 2 * rho / (2 * rho + g + h);
    // 2 rho b coth(N y) = 2 tau sinh(y) coth(N y), in a form that holds as y -> 0.
    const double y = std::asinh(h / (2 * transmitted));
    const double deep = 2 * transmitted * sinhOverArgument(y) * timesCoth(count * y) / count;
    return 2 * rho / (2 * rho + g + deep);
}

double BlockMosaicReflectivity::at(double deviation) const
{
    return stack(layer(deviation));
}

double BlockMosaicReflectivity::tail(double from, bool upwards) const
{
    // Beyond the window the spread has no weight left, and the blocks' own
    // wings, small, reflect from every layer alike.
    return reflects ? linearGain * block.tail(from, upwards) : 0;
}

double BlockMosaicReflectivity::searchLower() const
{
    return std::min(block.searchLower(), own.centre() - 3 * spread);
}

double BlockMosaicReflectivity::searchUpper() const
{
    return std::max(block.searchUpper(), own.centre() + 3 * spread);
}

int BlockMosaicReflectivity::scanPoints() const
{
    return std::max(17, block.scanPoints());
}

std::vector<double> BlockMosaicReflectivity::kinks() const
{
    // A spread small against the blocks' curve leaves its edges sharp.
    return spread < own.fwhm() / 10 ? block.kinks() : std::vector<double>();
}

bool BlockMosaicReflectivity::fallsAwayFromItsBand() const
{
    return block.fallsAwayFromItsBand() || spread > own.fwhm();
}

CrystalCurve blockMosaicCurve(const TwoBeam& beam, double mosaicSpreadDeg, double blockUm,
                              Polarisation polarisation)
{
    const auto one = [&](Polarisation p) {
        TwoBeam b = beam;
        b.polarisation = polarisationFactor(p, beam.braggAngle);
        return std::make_shared<BlockMosaicReflectivity>(b, mosaicSpreadDeg, blockUm);
    };
    std::shared_ptr<const Reflectivity> shape;
    if (polarisation == Polarisation::Unpolarised)
        shape = std::make_shared<MeanReflectivity>(one(Polarisation::Sigma), one(Polarisation::Pi));
    else
        shape = one(polarisation);
    const CurveFigures figures = analyse(*shape);
    return CrystalCurve(std::move(shape), figures, beam.energy, beam.braggAngle);
}

}
