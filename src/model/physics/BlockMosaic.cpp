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
        // Beyond the window of the curve, +-10 FWHM, where the blocks' own
        // wings are all that is left.
        const double reach = 32 * spread + 16 * w;
        const int bins = static_cast<int>(std::ceil(2 * reach / binWidth));
        binStart = own.centre() - bins * binWidth / 2;
        // Each bin's reflection m, the offset e of its centroid from the
        // bin's middle and its variance v about the centroid.
        std::vector<double> mass(static_cast<std::size_t>(bins)), offset(mass.size()), second(mass.size());
        sampled = 0;
        const double core = 16 * w;
        for (int i = 0; i < bins; ++i) {
            const double start = binStart + i * binWidth;
            const auto k = static_cast<std::size_t>(i);
            const double below = own.centre() - core, above = own.centre() + core;
            if (start >= above || start + binWidth <= below) {
                // In the wings the curve's closed form, whose fringes (a
                // plate's) come at their mean: no samples to alias them.
                const bool up = start >= above;
                const double nearEnd = up ? start : start + binWidth;
                const double farEnd = up ? start + binWidth : start;
                mass[k] = std::max(0.0, block.tail(nearEnd, up) - block.tail(farEnd, up));
                second[k] = binWidth * binWidth / 12;
                continue;
            }
            // The midpoint rule with steps of w / 64 over the core.
            double m = 0, moment = 0, square = 0;
            const double from = std::max(start, below), to = std::min(start + binWidth, above);
            const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / (w / 64))));
            const double step = (to - from) / steps;
            for (int j = 0; j < steps; ++j) {
                const double x = from - start + (j + 0.5) * step;
                const double r = block.at(start + x) * step;
                m += r;
                moment += r * x;
                square += r * x * x;
            }
            sampled += steps;
            // The parts of the bin beyond the core, in closed form at their middles.
            const double parts[2][2] = {{start, from}, {to, start + binWidth}};
            for (const auto& part : parts) {
                if (!(part[1] > part[0]))
                    continue;
                const bool up = part[0] >= above;
                const double r = std::max(0.0, up ? block.tail(part[0], true) - block.tail(part[1], true)
                                                   : block.tail(part[1], false) - block.tail(part[0], false));
                const double x = (part[0] + part[1]) / 2 - start;
                m += r;
                moment += r * x;
                square += r * x * x;
            }
            const double mean = m > 0 ? moment / m : binWidth / 2;
            mass[k] = m;
            offset[k] = mean - binWidth / 2;
            second[k] = m > 0 ? std::max(0.0, square / m - mean * mean) + offset[k] * offset[k] : 0;
        }
        tabulate(mass, offset, second);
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

void BlockMosaicReflectivity::tabulate(const std::vector<double>& mass, const std::vector<double>& offset,
                                       const std::vector<double>& second)
{
    // rho(x) = sum of m_i W(x - c_i - e_i) over the bins, c_i their middles,
    // to the second order in each bin's extent:
    //   m_i (W(X) - e_i W'(X) + (e_i^2 + v_i) W''(X) / 2),  X = x - c_i,
    // and rho', rho'' alike. At the middles X is a whole number of bins, so
    // the Gaussian and its derivatives are tables over 8 s either way.
    const int reach = static_cast<int>(std::ceil(8 * spread / binWidth));
    const auto taps = static_cast<std::size_t>(2 * reach + 1);
    std::vector<std::array<double, 5>> w(taps);
    const double v = spread * spread;
    for (std::size_t j = 0; j < taps; ++j) {
        const double x = (static_cast<double>(j) - reach) * binWidth;
        const double g = gaussian(x, spread);
        const double x2 = x * x;
        w[j] = {g, -x / v * g, (x2 - v) / (v * v) * g, -(x2 - 3 * v) * x / (v * v * v) * g,
                (x2 * x2 - 6 * v * x2 + 3 * v * v) / (v * v * v * v) * g};
    }
    const int n = static_cast<int>(mass.size());
    table.assign(mass.size(), 0);
    slope.assign(mass.size(), 0);
    bend.assign(mass.size(), 0);
    for (int k = 0; k < n; ++k) {
        double d[3] = {0, 0, 0};
        for (int i = std::max(0, k - reach); i <= std::min(n - 1, k + reach); ++i) {
            const auto b = static_cast<std::size_t>(i);
            if (mass[b] == 0)
                continue;
            const std::array<double, 5>& g = w[static_cast<std::size_t>(k - i + reach)];
            const double e = offset[b], half = second[b] / 2;
            for (std::size_t order = 0; order < 3; ++order)
                d[order] += mass[b] * (g[order] - e * g[order + 1] + half * g[order + 2]);
        }
        // ln rho and its derivatives; -infinity where nothing reflects.
        const auto at = static_cast<std::size_t>(k);
        if (d[0] > 0) {
            table[at] = std::log(d[0]);
            slope[at] = d[1] / d[0];
            bend[at] = d[2] / d[0] - slope[at] * slope[at];
        } else {
            table[at] = -std::numeric_limits<double>::infinity();
        }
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
        // The quintic Hermite polynomial of ln rho, its first and second
        // derivatives at both ends: exact for a Gaussian, smooth in the
        // blocks' wings, positive and falling where rho falls.
        const double t = (deviation - binStart) / binWidth - 0.5;
        if (!(t >= 0) || !(t < static_cast<double>(table.size()) - 1))
            return 0;
        const auto k = static_cast<std::size_t>(t);
        if (!std::isfinite(table[k]) || !std::isfinite(table[k + 1]))
            return 0;
        const double f = t - static_cast<double>(k);
        const double f2 = f * f, f3 = f2 * f, f4 = f3 * f, f5 = f4 * f;
        const double h = binWidth, hh = binWidth * binWidth;
        return std::exp((1 - 10 * f3 + 15 * f4 - 6 * f5) * table[k] + (10 * f3 - 15 * f4 + 6 * f5) * table[k + 1]
                        + h * ((f - 6 * f3 + 8 * f4 - 3 * f5) * slope[k] + (-4 * f3 + 7 * f4 - 3 * f5) * slope[k + 1])
                        + hh * ((f2 - 3 * f3 + 3 * f4 - f5) / 2 * bend[k] + (f3 - 2 * f4 + f5) / 2 * bend[k + 1]));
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
