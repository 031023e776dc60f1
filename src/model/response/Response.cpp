/*
 * Follows rays from a source off flat crystals to a detector line and derives counts, footprints,
 * energies and energy resolution. setAll() traces the crystals, finds what blocks their beams,
 * places the detector and sums; replace() redoes one crystal and the beams its surface can meet.
 * The traced rays are used in two ways: pieces() carries them forward to be binned, and aimed()
 * works back from a detector position for budget(). Both read the placed detector, so place() must
 * run before sum(), and blocking needs the surfaces of all crystals first.
 */
#include "model/response/Response.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/optics/CrystalList.h"
#include "model/response/CumulativeBins.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Puts a Gaussian written in its FWHM d at one half where the argument is d / 2: exp(-4 ln 2 / 4)
// = 0.5.
constexpr double kLn2x4 = 2.772588722239781; // 4 ln 2
constexpr double kFwhmPerSigma = 2.3548200450309493;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMaxPixels = 4 << 20;

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Even nodes across +-1.5 FWHM of a Gaussian of this sigma (all but 5e-4
// of it): the offsets and weights that sum to 1 (the middle of each of n
// equal parts).
void gaussianNodes(int n, double sigma, std::vector<double>& at, std::vector<double>& weight)
{
    at.clear();
    weight.clear();
    // No width, a width that is not a number, or a single node: one node at 0 carrying the whole
    // weight, so callers need no special case for an ideal source.
    if (!(sigma > 0) || n <= 1) {
        at.push_back(0);
        weight.push_back(1);
        return;
    }
    const double reach = 1.5 * kFwhmPerSigma * sigma;
    double total = 0;
    for (int j = 0; j < n; ++j) {
        const double x = -reach + (j + 0.5) * 2 * reach / n;
        at.push_back(x);
        weight.push_back(std::exp(-x * x / (2 * sigma * sigma)));
        total += weight.back();
    }
    double second = 0;
    for (std::size_t j = 0; j < at.size(); ++j) {
        weight[j] /= total;
        second += weight[j] * at[j] * at[j];
    }
    // Each node stands for an even band as wide as the step between nodes,
    // which adds step^2 / 12 to the nodes' own variance: drawn together by
    // the factor that keeps the Gaussian's variance.
    const double step = 2 * reach / n;
    // For n = 2 and sigma = 1 the nodes start at +-1.766 with a step of 3.532: 1 - 1.040 / 3.119 =
    // 0.667, so they are drawn in by 0.816 to +-1.442. The floor of 0.25 keeps the root real and
    // the factor at 0.5 or more.
    const double keep = std::sqrt(std::max(0.25, 1 - step * step / 12 / second));
    for (double& x : at)
        x *= keep;
}

// A piece of one crystal's forward beam that reaches the detector: between
// two landing points, the energies there, and its photons/s.
struct Piece {
    // q1 may lie above q2. c1 and c2 belong to q1 and q2, so an end that is cut must move in both
    // pairs by the same share.
    double q1, q2, c1, c2, mass;
    double w = 0; // the blur's width on the detector
};

}

Response::Sampling Response::Sampling::doubled() const
{
    Sampling s = *this;
    s.cells *= 2;
    s.beamNodes *= 2;
    s.pixelNodes *= 2;
    s.spreadNodes *= 2;
    s.binsPerWidth *= 2;
    s.curveBins *= 2;
    s.footprintBins *= 2;
    return s;
}

// A last pixel that is only partly covered counts as one: 10 mm in pixels of 3 mm makes 4. The
// 1e-9 stops a quotient that rounding lifted just above a whole number from adding a pixel. Sizes
// that are not positive, or more than kMaxPixels, give 0, which callers take as a detector without
// pixels.
int Response::Detector::pixels() const
{
    if (!(pixel > 0) || !(length > 0))
        return 0;
    const double n = std::ceil(length / pixel - 1e-9);
    return n > kMaxPixels ? 0 : static_cast<int>(n);
}

// Positions run from the detector's centre. The far edge, u equal to n, goes to the last pixel
// through the min. With a zero pixel width u is no usable number, but pixels() is then 0 and -1
// comes back, as for a position off the pixels.
int Response::Detector::pixelAt(double position) const
{
    const int n = pixels();
    const double u = (position + length / 2) / pixel;
    if (n == 0 || !(u >= 0) || !(u <= n))
        return -1;
    return std::min(n - 1, static_cast<int>(u));
}

// Pixel 0 of a 10 mm detector with 1 mm pixels has its centre at -4.5. The index is not checked.
double Response::Detector::pixelCentre(int p) const
{
    return -length / 2 + (p + 0.5) * pixel;
}

Response::Crystal Response::crystalOf(const CrystalList& list, std::size_t i)
{
    const auto k = static_cast<qsizetype>(i);
    return {list.row(k).surface, list.curve(k)};
}

void Response::setAll(const CrystalList& list)
{
    std::vector<Crystal> all;
    all.reserve(static_cast<std::size_t>(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        all.push_back(crystalOf(list, static_cast<std::size_t>(i)));
    setAll(all);
}

void Response::replace(std::size_t i, const CrystalList& list)
{
    replace(i, crystalOf(list, i));
}

// The size is a FWHM in micrometres and becomes a sigma in mm: 100 gives 0.1 / 2.3548 = 0.0425. A
// parallel source gets 0, which leaves gaussianNodes() with one node and budget() without this
// term.
double Response::sizeSigma() const
{
    return src.kind == SourceSettings::Kind::Point ? src.sizeUm * 1e-3 / kFwhmPerSigma : 0;
}

// Only a parallel source spreads its directions this way; for a point source the divergence acts
// through emission() instead.
double Response::divergenceSigma() const
{
    return src.kind == SourceSettings::Kind::Parallel ? src.divergenceUrad * 1e-6 / kFwhmPerSigma : 0;
}

// Relative intensity at an angle from the x axis: 1 on the axis, one half at half the divergence.
// A divergence of 0 or less means even emission in all directions.
double Response::emission(double alpha) const
{
    const double d = src.divergenceUrad * 1e-6;
    return d > 0 ? std::exp(-kLn2x4 * alpha * alpha / (d * d)) : 1.0;
}

// Bragg's law scaled from the curve's own energy, with the deviation of the curve's centre taken
// off the angle: at theta0 + centreDev the result is exactly that energy. The min guards asin
// against a sine that rounding put above 1. An angle equal to the deviation divides by zero, and
// trace() drops rays whose energy is not finite.
double Response::energyAt(const Rays& r, double sinTheta) const
{
    const double theta = std::asin(std::min(1.0, sinTheta));
    return r.curve->energy() * std::sin(r.theta0) / std::sin(theta - r.centreDev);
}

// The photons per unit of geometric weight at an incidence angle: the flux
// integrated over the curve there. At theta' the curve in energy is R_int
// wide in angle times E' cot theta' in eV per rad.
double Response::spectralWeight(const Rays& r, double sinTheta) const
{
    const double cosTheta = std::sqrt(std::max(0.0, 1 - sinTheta * sinTheta));
    const double nominal = r.curve->energy() * std::sin(r.theta0) / sinTheta;
    const double integral = r.rIntegral * nominal * cosTheta / sinTheta;
    // Without a table the flux is the same at all energies and comes out of the integral.
    if (!src.spectrum)
        return src.flux * integral;
    // The spectrum weighed by R over the curve's samples about its centre.
    const double centre = energyAt(r, sinTheta);
    double sw = 0, w = 0;
    const EnergySpread& t = r.curveTable;
    // Every second sample is enough, since sw and w run over the same samples and only their ratio
    // counts.
    for (std::size_t b = 0; b < t.mass.size(); b += 2) {
        sw += src.spectrum->at(centre + t.offsetOf(static_cast<int>(b))) * t.mass[b];
        w += t.mass[b];
    }
    return w > 0 ? sw / w * integral : 0;
}

// Fills rays[i] afresh from the crystal, the source and the sampling alone. It looks at no other
// crystal, so blocking has to wait for findCandidates() and findBlocking().
void Response::trace(std::size_t i, const Crystal& c)
{
    ++traced;
    Rays& r = rays[i];
    r = Rays();
    r.x0 = c.surface.x;
    r.y0 = c.surface.y;
    r.ux = c.surface.ux;
    r.uy = c.surface.uy;
    // The surface direction turned a quarter counterclockwise. This normal marks the reflecting
    // side: a ray is valid only if it runs against it.
    r.nx = -r.uy;
    r.ny = r.ux;
    r.length = c.surface.length;
    // The surface is stored before this return, so a crystal without a usable curve can still
    // stand in the way of other beams.
    if (!c.curve || !(c.curve->fwhm() > 0) || !(c.curve->evPerRad() > 0) || !(r.length > 0))
        return;
    r.curve = c.curve;
    // Read from the crystal's own curve, which was just found engaged: a
    // newer compiler cannot follow that into the copy.
    const Physics::CrystalCurve& curve = *c.curve;
    // evPerRad is E cot theta, so E over it is the tangent of the Bragg angle.
    r.theta0 = std::atan2(curve.energy(), curve.evPerRad());
    r.centreDev = curve.figures().centre();
    r.centreE = curve.centre();
    r.evPerRad = curve.evPerRad();
    r.rIntegral = curve.figures().integrated;
    r.curveFwhm = curve.fwhm();
    const double f = r.curveFwhm;
    const double centreE = r.centreE;
    // Twelve widths in steps of fwhm / curveBins: with curveBins at 50 that is 600 steps. Offsets
    // count from the curve's centre, not from its nominal energy.
    r.curveTable = EnergySpread::sampled(-6 * f, 6 * f, f / sampling_.curveBins,
                                         [&](double o) { return curve.reflectivity(centreE + o); });

    const bool point = src.kind == SourceSettings::Kind::Point;
    const double sx = -src.distanceMm, sy = src.heightMm;
    // The central ray, to the crystal's centre.
    r.mx = r.x0 + r.ux * r.length / 2;
    r.my = r.y0 + r.uy * r.length / 2;
    {
        double dx = 1, dy = 0;
        if (point) {
            const double vx = r.mx - sx, vy = r.my - sy, v = std::hypot(vx, vy);
            dx = vx / v;
            dy = vy / v;
        }
        // dn is minus the sine of the grazing angle, and d - 2 dn n mirrors the ray without
        // changing its length. A ray (1, 0) on a normal (-0.1, 0.995) has dn = -0.1 and leaves
        // along (0.98, 0.199).
        const double dn = dx * r.nx + dy * r.ny;
        r.centralValid = dn < 0;
        r.cdx = dx - 2 * dn * r.nx;
        r.cdy = dy - 2 * dn * r.ny;
        if (r.centralValid)
            r.centralE = energyAt(r, -dn);
        r.centralValid = r.centralValid && std::isfinite(r.centralE);
    }
    // The central ray decides for the whole crystal: if it meets the back or has no finite energy,
    // pieces(), budget() and effective() give nothing for it.
    r.reflects = r.centralValid;

    std::vector<double> across, weights;
    // The nodes are offsets of the source in mm for a point source, and angles in radians for a
    // parallel one.
    const double nodeSigma = point ? sizeSigma() : divergenceSigma();
    gaussianNodes(sampling_.beamNodes, nodeSigma, across, weights);
    if (across.size() > 1) {
        // The nodes' step before they were drawn together.
        const double step = 3 * kFwhmPerSigma * nodeSigma / static_cast<double>(across.size());
        r.nodesDrawnIn = (across[1] - across[0]) / step;
    }
    r.beams = static_cast<int>(across.size());
    r.edges = sampling_.cells + 1;
    // One row of edges per sub-beam: edge k of sub-beam j is at j * edges + k. The cells between
    // them have one entry fewer per row, so with 100 cells the edge index is j * 101 + k and the
    // cell index j * 100 + k. Mixing the two reads another sub-beam's values.
    const std::size_t n = static_cast<std::size_t>(r.beams * r.edges);
    r.px.resize(n);
    r.py.resize(n);
    r.dx.resize(n);
    r.dy.resize(n);
    r.energy.resize(n);
    // Infinity stands for a free path and -1 for no blocker, until findBlocking() finds one.
    r.block.assign(n, kInf);
    r.blocker.assign(n, -1);
    r.valid.resize(n);
    r.cellWeight.assign(static_cast<std::size_t>(r.beams * (r.edges - 1)), 0.0);
    r.geomWeight.assign(r.cellWeight.size(), 0.0);
    double low = kInf, high = -kInf;
    std::vector<double> alpha(static_cast<std::size_t>(r.edges));
    for (int j = 0; j < r.beams; ++j) {
        const double ys = sy + (point ? across[static_cast<std::size_t>(j)] : 0);
        const double a = point ? 0 : across[static_cast<std::size_t>(j)];
        const double ax = std::cos(a), ay = std::sin(a);
        for (int k = 0; k < r.edges; ++k) {
            const std::size_t e = static_cast<std::size_t>(j * r.edges + k);
            const double t = r.length * k / sampling_.cells;
            const double px = r.x0 + r.ux * t, py = r.y0 + r.uy * t;
            double dx = ax, dy = ay;
            if (point) {
                const double vx = px - sx, vy = py - ys, v = std::hypot(vx, vy);
                dx = vx / v;
                dy = vy / v;
            }
            alpha[static_cast<std::size_t>(k)] = std::atan2(dy, dx);
            const double dn = dx * r.nx + dy * r.ny;
            r.px[e] = px;
            r.py[e] = py;
            r.valid[e] = dn < 0;
            r.dx[e] = dx - 2 * dn * r.nx;
            r.dy[e] = dy - 2 * dn * r.ny;
            r.energy[e] = r.valid[e] ? energyAt(r, -dn) : 0;
            // A ray so grazing that no energy reflects there.
            if (!std::isfinite(r.energy[e])) {
                r.valid[e] = false;
                r.energy[e] = 0;
            }
            if (r.valid[e]) {
                // The signed angle from the central reflected ray; the extremes over all valid
                // rays span the cone that coneMeets() tests.
                const double phi = std::atan2(cross(r.cdx, r.cdy, r.dx[e], r.dy[e]),
                                              r.cdx * r.dx[e] + r.cdy * r.dy[e]);
                low = std::min(low, phi);
                high = std::max(high, phi);
            }
        }
        for (int k = 0; k + 1 < r.edges; ++k) {
            const std::size_t e = static_cast<std::size_t>(j * r.edges + k);
            // A cell with an invalid end keeps weight 0, and pieces() and effective() pass over
            // it.
            if (!r.valid[e] || !r.valid[e + 1])
                continue;
            const double mxk = (r.px[e] + r.px[e + 1]) / 2, myk = (r.py[e] + r.py[e + 1]) / 2;
            double geometric = 0, sinTheta = 0;
            if (point) {
                const double vx = mxk - sx, vy = myk - ys, v = std::hypot(vx, vy);
                const double am = std::atan2(vy, vx);
                // The solid angle of the cell seen from the source: its angle in the plane times
                // width over distance across it. A cell seen under 1e-5 rad, 10 mm wide at 1000
                // mm, takes 1e-7 sr, weighed by the emission in its direction.
                const double da = std::fabs(alpha[static_cast<std::size_t>(k + 1)] - alpha[static_cast<std::size_t>(k)]);
                geometric = emission(am) * da * src.widthMm / v;
                sinTheta = -(vx * r.nx + vy * r.ny) / v;
            } else {
                // The area of the cell seen along the beam: 1 mm of crystal at a sine of 0.1 and
                // 10 mm wide catches 1 square mm.
                geometric = std::fabs(cross(r.px[e + 1] - r.px[e], r.py[e + 1] - r.py[e], ax, ay)) * src.widthMm;
                sinTheta = -(ax * r.nx + ay * r.ny);
            }
            const std::size_t cell = static_cast<std::size_t>(j * (r.edges - 1) + k);
            // Kept apart from cellWeight because effective() averages over geometry alone, while
            // pieces() needs photons.
            r.geomWeight[cell] = geometric * weights[static_cast<std::size_t>(j)];
            r.cellWeight[cell] = r.geomWeight[cell] * spectralWeight(r, sinTheta);
        }
    }
    // False when no ray was valid, as the bounds are then still at their infinities.
    if (low <= high) {
        // A little wider than the rays traced: the aimed rays lie between.
        const double margin = 1e-9 + 0.01 * (high - low);
        const double edges[2] = {low - margin, high + margin};
        for (int k = 0; k < 2; ++k) {
            // The central direction turned by each bound: cone[0] is the lower edge and cone[1]
            // the upper one.
            r.cone[k][0] = r.cdx * std::cos(edges[k]) - r.cdy * std::sin(edges[k]);
            r.cone[k][1] = r.cdx * std::sin(edges[k]) + r.cdy * std::cos(edges[k]);
        }
    }
}

// Whether segment AB can meet crystal r's reflected beam: the beam lies in
// the convex region swept by the cone of its directions along its surface.
bool Response::coneMeets(const Rays& r, double ax, double ay, double bx, double by) const
{
    // Looks for a line with the segment on one side and the whole beam on the other. Only finding
    // one gives false, so true means "may meet": a needless candidate costs time, while
    // blockDistance() makes the exact test.
    if (!r.reflects)
        return false;
    constexpr double eps = 1e-9;
    // Behind the surface.
    if ((ax - r.x0) * r.nx + (ay - r.y0) * r.ny <= eps && (bx - r.x0) * r.nx + (by - r.y0) * r.ny <= eps)
        return false;
    const double p1x = r.x0 + r.ux * r.length, p1y = r.y0 + r.uy * r.length;
    const double (&e)[2][2] = r.cone;
    // The lines along the cone's edges. For a surface from (0, 0) to (10, 0) and a cone from
    // straight up to 45 degrees right, the edge (0, 1) gives the outward direction (-1, 0) with
    // support 0; a segment from (-5, 5) to (-2, 5) reaches 5 and 2, both beyond it, and cannot
    // meet the beam.
    for (int k = 0; k < 2; ++k) {
        for (const double sign : {1.0, -1.0}) {
            const double mx = sign * e[k][1], my = -sign * e[k][0];
            // The beam runs without limit in this direction, so it cannot separate anything.
            if (mx * e[1 - k][0] + my * e[1 - k][1] > eps)
                continue;
            // Going along the cone does not increase this measure, so the beam's furthest value is
            // at one of the surface's ends.
            const double support = std::max(mx * r.x0 + my * r.y0, mx * p1x + my * p1y) + eps;
            if (mx * ax + my * ay > support && mx * bx + my * by > support)
                return false;
        }
    }
    // The segment's own line.
    const double vx = by - ay, vy = -(bx - ax);
    for (const double sign : {1.0, -1.0}) {
        const double nx = sign * vx, ny = sign * vy;
        if (nx * e[0][0] + ny * e[0][1] > 0 || nx * e[1][0] + ny * e[1][1] > 0)
            continue;
        // Both ends of the segment measure the same along its own normal, so testing A is enough.
        const double most = std::max(nx * r.x0 + ny * r.y0, nx * p1x + ny * p1y);
        if (nx * ax + ny * ay > most + eps * (std::fabs(most) + 1))
            return false;
    }
    return true;
}

// Narrows the crystals that blockDistance() has to try. The crystal itself is left out because its
// rays start on its surface. The list depends on surfaces and beams, not on the detector.
void Response::findCandidates(std::size_t i)
{
    Rays& r = rays[i];
    r.candidates.clear();
    if (!r.reflects)
        return;
    for (std::size_t j = 0; j < rays.size(); ++j) {
        if (j == i)
            continue;
        const Rays& o = rays[j];
        if (coneMeets(r, o.x0, o.y0, o.x0 + o.ux * o.length, o.y0 + o.uy * o.length))
            r.candidates.push_back(static_cast<int>(j));
    }
}

// Solves p + lambda d = o + mu e for each candidate. d has length 1, so lambda is in mm, and mu
// runs from 0 to 1 along the surface. From (0, 0) along (1, 0) to a surface from (5, -1) to (5,
// 1): denom = 2, lambda = 10 / 2 = 5, mu = 1 / 2. Infinity comes back when nothing is hit, and
// then "by" is left as it was.
double Response::blockDistance(const Rays& r, double px, double py, double dx, double dy, int* by) const
{
    double nearest = kInf;
    for (const int j : r.candidates) {
        const Rays& o = rays[static_cast<std::size_t>(j)];
        const double ex = o.ux * o.length, ey = o.uy * o.length;
        const double denom = cross(dx, dy, ex, ey);
        if (denom == 0)
            continue;
        const double wx = o.x0 - px, wy = o.y0 - py;
        const double lambda = cross(wx, wy, ex, ey) / denom;
        const double mu = cross(wx, wy, dx, dy) / denom;
        // The lower bound keeps a surface that touches the starting point from counting as an
        // obstacle.
        if (lambda > 1e-9 && mu >= 0 && mu <= 1 && lambda < nearest) {
            nearest = lambda;
            if (by)
                *by = j;
        }
    }
    return nearest;
}

// Stores the distance to the nearest obstacle however far away it is; whether that lies before the
// detector is decided in pieces(). A moved detector therefore needs no new blocking.
void Response::findBlocking(std::size_t i)
{
    ++blockings;
    Rays& r = rays[i];
    // Reset ahead of the early return: when replace() has taken away the last candidate, the old
    // distances must not stay.
    std::fill(r.block.begin(), r.block.end(), kInf);
    r.blocker.assign(r.block.size(), -1);
    if (r.candidates.empty())
        return;
    for (std::size_t e = 0; e < r.block.size(); ++e) {
        if (r.valid[e])
            r.block[e] = blockDistance(r, r.px[e], r.py[e], r.dx[e], r.dy[e], &r.blocker[e]);
    }
}

void Response::setAll(const std::vector<Crystal>& crystals)
{
    rays.assign(crystals.size(), Rays());
    for (std::size_t i = 0; i < crystals.size(); ++i)
        trace(i, crystals[i]);
    // A second loop, since candidates are sought among the surfaces of all crystals and those must
    // be traced by then.
    for (std::size_t i = 0; i < rays.size(); ++i) {
        findCandidates(i);
        findBlocking(i);
    }
    crossAll();
    place();
    sum();
}

// Brings the state to what setAll() would build, without tracing the other crystals. The index
// must be one that setAll() has filled.
void Response::replace(std::size_t i, const Crystal& crystal)
{
    // The old crossings have to come out while rays[i] still holds the old ray; trace() overwrites
    // it, and the new ones go in after that.
    crossOne(i, -1);
    trace(i, crystal);
    crossOne(i, +1);
    findCandidates(i);
    findBlocking(i);
    // The crystals whose beams the old or the new surface may cross.
    const Rays& moved = rays[i];
    const double ax = moved.x0, ay = moved.y0;
    const double bx = ax + moved.ux * moved.length, by = ay + moved.uy * moved.length;
    const int self = static_cast<int>(i);
    for (std::size_t j = 0; j < rays.size(); ++j) {
        if (j == i)
            continue;
        Rays& o = rays[j];
        const auto at = std::find(o.candidates.begin(), o.candidates.end(), self);
        const bool was = at != o.candidates.end();
        const bool is = coneMeets(o, ax, ay, bx, by);
        // Only a beam that neither surface can meet keeps its blocking. One that could meet both
        // is worked out again too, because the surface has moved although the candidate list stays
        // the same.
        if (!was && !is)
            continue;
        if (was && !is)
            o.candidates.erase(at);
        else if (!was)
            o.candidates.push_back(self);
        findBlocking(j);
    }
    place();
    sum();
}

// Where the central reflected rays of crystals a < b cross (their carrier
// lines); false for rays of the same direction, or either not reflected.
bool Response::crossing(std::size_t a, std::size_t b, double& x, double& y) const
{
    const Rays& p = rays[a];
    const Rays& q = rays[b];
    if (!p.centralValid || !q.centralValid)
        return false;
    // For unit directions this is the sine of the angle between the rays; near 0 the crossing
    // would lie at no useful distance. lambda may be negative: a crossing behind the crystals
    // counts, and place() sorts that case out.
    const double denom = p.cdx * q.cdy - p.cdy * q.cdx;
    if (std::fabs(denom) < 1e-12)
        return false;
    const double lambda = ((q.mx - p.mx) * q.cdy - (q.my - p.my) * q.cdx) / denom;
    x = p.mx + lambda * p.cdx;
    y = p.my + lambda * p.cdy;
    return true;
}

// Visits all n(n - 1) / 2 pairs, 19900 for 200 crystals, where crossOne() needs only the 199 of
// one crystal. Each crystal's share is gathered first and then added to the total.
void Response::crossAll()
{
    crossX = crossY = 0;
    crossPairs = 0;
    for (std::size_t a = 0; a < rays.size(); ++a) {
        double sx = 0, sy = 0, x = 0, y = 0;
        long long count = 0;
        for (std::size_t b = a + 1; b < rays.size(); ++b) {
            if (crossing(a, b, x, y)) {
                sx += x;
                sy += y;
                ++count;
            }
        }
        crossX += sx;
        crossY += sy;
        crossPairs += count;
    }
}

// Crystal k's crossings taken out of the sums (sign -1) or put in (+1).
void Response::crossOne(std::size_t k, int sign)
{
    double sx = 0, sy = 0, x = 0, y = 0;
    long long count = 0;
    for (std::size_t j = 0; j < rays.size(); ++j) {
        // The lower index goes first, as in crossAll(), so that a pair taken out gives the same x
        // and y as when it was put in.
        if (j != k && crossing(std::min(j, k), std::max(j, k), x, y)) {
            sx += x;
            sy += y;
            ++count;
        }
    }
    crossX += sign * sx;
    crossY += sign * sy;
    crossPairs += sign * count;
}

// Fixed mode takes the detector as set. Otherwise it goes to the mean crossing point of the
// central rays, square to their mean direction. Needs the crossing sums up to date, and must run
// before anything that reads the placed detector.
void Response::place()
{
    placed = Detector();
    placed.length = det.lengthMm;
    placed.pixel = det.pixelUm * 1e-3;
    if (!det.followFocus) {
        placed.cx = det.x;
        placed.cy = det.y;
        placed.angleDeg = det.angleDeg;
        placed.ax = std::cos(det.angleDeg * kPi / 180);
        placed.ay = std::sin(det.angleDeg * kPi / 180);
        return;
    }
    double sdx = 0, sdy = 0, smx = 0, smy = 0;
    std::size_t n = 0;
    for (const Rays& r : rays) {
        if (!r.centralValid)
            continue;
        sdx += r.cdx;
        sdy += r.cdy;
        smx += r.mx;
        smy += r.my;
        ++n;
    }
    const long long pairs = crossPairs;
    double fx = crossX, fy = crossY;
    const double norm = std::hypot(sdx, sdy);
    // With no valid central ray, or directions that cancel out, the detector falls back to the
    // direction +y; without rays the centre is the origin.
    const double ux = n > 0 && norm > 0 ? sdx / norm : 0, uy = n > 0 && norm > 0 ? sdy / norm : 1;
    const double cx = n > 0 ? smx / static_cast<double>(n) : 0, cy = n > 0 ? smy / static_cast<double>(n) : 0;
    // The count decides, not the sums: being a whole number it returns to exactly 0, while the
    // sums may keep a rounding remainder after crossings are taken out.
    if (pairs == 0) {
        placed.noFocus = true;
        placed.cx = cx + 100 * ux;
        placed.cy = cy + 100 * uy;
    } else {
        fx /= static_cast<double>(pairs);
        fy /= static_cast<double>(pairs);
        // The mean crossing lies behind the crystals, so the beams spread apart. The detector goes
        // equally far ahead: with the centre at (0, 0), direction +y and a crossing at (0, -300),
        // it stands at (0, 300).
        if ((fx - cx) * ux + (fy - cy) * uy < 0) {
            placed.diverging = true;
            const double behind = std::hypot(fx - cx, fy - cy);
            placed.cx = cx + behind * ux;
            placed.cy = cy + behind * uy;
        } else {
            placed.cx = fx;
            placed.cy = fy;
        }
    }
    // The mean direction turned a quarter counterclockwise, so the detector line is square to the
    // beam.
    placed.ax = -uy;
    placed.ay = ux;
    placed.angleDeg = std::atan2(placed.ay, placed.ax) * 180 / kPi;
}

// The pieces of crystal i's forward beam that head for the detector line,
// and what it loses on the way. A piece spreads evenly over [q1, q2] (its
// cell along the crystal), blurred evenly over w by the width of its
// sub-beam (its share of the source's size or of the directions).
template <typename F> void Response::pieces(std::size_t i, F&& piece) const
{
    // Calls piece once for each cell that has weight, with the arriving part, the lost photons and
    // whether an obstacle took them. The two parts add up to the cell's weight. The call also
    // comes when nothing arrives, with mass 0 and ends that mean nothing.
    const Rays& r = rays[i];
    if (!r.reflects)
        return;
    const Detector& d = placed;
    const double mx = d.ay, my = -d.ax; // the detector's normal
    struct Edge {
        double lambda = -1, q = 0;
        bool ok = false, blocked = false;
    };
    static thread_local std::vector<Edge> edges;
    edges.assign(r.valid.size(), Edge());
    for (std::size_t e = 0; e < edges.size(); ++e) {
        Edge& g = edges[e];
        if (!r.valid[e])
            continue;
        const double den = r.dx[e] * mx + r.dy[e] * my;
        // A ray along the detector line never lands; it stays neither ok nor blocked, so what it
        // carries counts as missed.
        if (std::fabs(den) < 1e-12)
            continue;
        // lambda is the path to the detector line in mm and q the landing point from the
        // detector's centre. A lambda of 0 or less means the line lies behind the ray.
        g.lambda = ((d.cx - r.px[e]) * mx + (d.cy - r.py[e]) * my) / den;
        g.q = (r.px[e] + g.lambda * r.dx[e] - d.cx) * d.ax + (r.py[e] + g.lambda * r.dy[e] - d.cy) * d.ay;
        g.blocked = g.lambda > 0 && r.block[e] <= g.lambda;
        g.ok = g.lambda > 0 && !g.blocked;
    }
    // Where along the blocker's line a ray passes, in its lengths.
    auto along = [&](int j, std::size_t e) {
        const Rays& o = rays[static_cast<std::size_t>(j)];
        const double ex = o.ux * o.length, ey = o.uy * o.length;
        const double denom = cross(r.dx[e], r.dy[e], ex, ey);
        return cross(o.x0 - r.px[e], o.y0 - r.py[e], r.dx[e], r.dy[e]) / denom;
    };
    for (int j = 0; j < r.beams; ++j) {
        for (int k = 0; k + 1 < r.edges; ++k) {
            const std::size_t e = static_cast<std::size_t>(j * r.edges + k);
            const double m = r.cellWeight[static_cast<std::size_t>(j * (r.edges - 1) + k)];
            if (!(m > 0))
                continue;
            const Edge& a = edges[e];
            const Edge& b = edges[e + 1];
            Piece p{a.q, b.q, r.energy[e], r.energy[e + 1], m};
            // The blur of the sub-beam: half the landing's step to its
            // neighbours on either side.
            if (r.beams > 1) {
                // The first and last sub-beam have a neighbour on one side only, so hi - lo is 1
                // there and 2 elsewhere. Landings 0.2 mm apart on both edges over two steps give
                // 0.1 per step; dividing by nodesDrawnIn, say 0.8, restores the full band of
                // 0.125.
                const int lo = std::max(0, j - 1), hi = std::min(r.beams - 1, j + 1);
                const Edge& l0 = edges[static_cast<std::size_t>(lo * r.edges + k)];
                const Edge& h0 = edges[static_cast<std::size_t>(hi * r.edges + k)];
                const Edge& l1 = edges[static_cast<std::size_t>(lo * r.edges + k + 1)];
                const Edge& h1 = edges[static_cast<std::size_t>(hi * r.edges + k + 1)];
                if (l0.ok && h0.ok && l1.ok && h1.ok)
                    p.w = std::fabs((h0.q - l0.q) + (h1.q - l1.q)) / 2 / (hi - lo) / r.nodesDrawnIn;
            }
            double share = 1;
            bool lostBlocked = false;
            // Only one end arrives, so the piece is cut between the two rays. One half is the
            // fallback when the place of the cut cannot be worked out.
            if (a.ok != b.ok) {
                const std::size_t good = a.ok ? e : e + 1, bad = a.ok ? e + 1 : e;
                const Edge& eb = edges[bad];
                const Edge& eg = edges[good];
                lostBlocked = eb.blocked;
                share = 0.5;
                if (eb.blocked) {
                    const int j2 = r.blocker[bad];
                    const double mg = along(j2, good), mb = along(j2, bad);
                    // The good ray passes the blocker's line beyond one end, at less than 0 or
                    // more than 1, and the cut is where a ray would just touch that end. With mg =
                    // -0.2 and mb = 0.3 it is 0.2 / 0.5 = 0.4 of the way from the good ray.
                    if (std::isfinite(mg) && std::isfinite(mb) && (mg < 0 || mg > 1) && mb != mg)
                        share = ((mg < 0 ? 0.0 : 1.0) - mg) / (mb - mg);
                } else if (eb.lambda <= 0 && eg.lambda - eb.lambda > 0) {
                    // The other ray heads away from the detector line. The cut is where lambda,
                    // taken as linear between the two, reaches 0: 300 and -100 leave 300 / 400 =
                    // 0.75.
                    share = eg.lambda / (eg.lambda - eb.lambda);
                }
                share = std::clamp(share, 0.0, 1.0);
                if (a.ok) {
                    p.q2 = p.q1 + share * (p.q2 - p.q1);
                    p.c2 = p.c1 + share * (p.c2 - p.c1);
                } else {
                    p.q1 = p.q2 + share * (p.q1 - p.q2);
                    p.c1 = p.c2 + share * (p.c1 - p.c2);
                }
            } else if (!a.ok) {
                // Neither end arrives: the whole cell is lost, and it counts as blocked if an
                // obstacle stopped at least one of its rays.
                share = 0;
                lostBlocked = a.blocked || b.blocked;
            }
            p.mass = m * share;
            piece(p, m * (1 - share), lostBlocked);
        }
    }
}

namespace {

// The share of a piece below x: even over [q1, q2], blurred evenly over w.
double below(const Piece& p, double x)
{
    const double q1 = std::min(p.q1, p.q2), q2 = std::max(p.q1, p.q2), l = q2 - q1;
    // The integral of the even distribution's share below x.
    auto ramp = [&](double y) {
        if (y <= q1)
            return 0.0;
        // Must come before the next case, which divides by the length.
        if (l <= 0)
            return y - q1;
        if (y <= q2)
            return (y - q1) * (y - q1) / (2 * l);
        return y - q1 - l / 2;
    };
    // The mean of the unblurred share over a window of width w. An even piece over 0 to 2 with w =
    // 2 gives at x = 1 (ramp(2) - ramp(0)) / 2 = (1 - 0) / 2 = 0.5.
    if (p.w > 0)
        return (ramp(x + p.w / 2) - ramp(x - p.w / 2)) / p.w;
    if (l <= 0)
        return x >= q1 ? 1.0 : 0.0;
    return std::clamp((x - q1) / l, 0.0, 1.0);
}

double lowest(const Piece& p)
{
    return std::min(p.q1, p.q2) - p.w / 2;
}

double highest(const Piece& p)
{
    return std::max(p.q1, p.q2) + p.w / 2;
}

}

// Rebuilds all that depends on the detector from the traced rays, and drops the cached
// resolutions. Overlaps come last because they compare the footprints of all crystals.
void Response::sum()
{
    ++sums;
    const int n = placed.pixels();
    pixelTotal.assign(static_cast<std::size_t>(n), 0.0);
    pixelEnergy.assign(static_cast<std::size_t>(n), 0.0);
    results.assign(rays.size(), Figures());
    resolutions.assign(rays.size(), std::nullopt);
    // Channel 0 gathers the counts and channel 1 the counts times energy, which meanEnergies()
    // divides by each other.
    CumulativeBins bins(-placed.length / 2, placed.pixel, n, 2);
    // Lends the local bins to sumCrystal() for the loop only; the pointer is cleared again before
    // they go out of scope. Without pixels it stays null and the figures per crystal are still
    // worked out.
    pixelBins = n > 0 ? &bins : nullptr;
    for (std::size_t i = 0; i < rays.size(); ++i)
        sumCrystal(i);
    pixelBins = nullptr;
    if (n > 0) {
        pixelTotal = bins.masses(0);
        pixelEnergy = bins.masses(1);
    }
    findOverlaps();
}

void Response::sumCrystal(std::size_t i)
{
    Figures& f = results[i];
    const Rays& r = rays[i];
    f.reflects = r.reflects;
    if (!r.reflects)
        return;
    static thread_local std::vector<Piece> kept;
    kept.clear();
    const double half = placed.length / 2;
    double s = 0;
    double lo = kInf, hi = -kInf;
    pieces(i, [&](Piece p, double lost, bool blocked) {
        // What an obstacle stops and what passes the detector by are kept apart; together with the
        // counts they make up the crystal's beam.
        if (lost > 0)
            (blocked ? f.blocked : f.missed) += lost;
        if (!(p.mass > 0))
            return;
        // What falls off the detector's ends misses it.
        const double low = lowest(p), high = highest(p);
        // A piece wholly on or off the detector gets exactly 1 or 0, free of rounding. An even
        // piece from 4 to 6 on a detector that ends at 5 keeps 0.5 and adds the rest to missed.
        const double inside = low >= -half && high <= half ? 1.0
            : high <= -half || low >= half             ? 0.0
                                                      : std::clamp(below(p, half) - below(p, -half), 0.0, 1.0);
        f.missed += p.mass * (1 - inside);
        p.mass *= inside;
        if (!(p.mass > 0))
            return;
        kept.push_back(p);
        s += p.mass;
        lo = std::min(lo, std::max(-half, lowest(p)));
        hi = std::max(hi, std::min(half, highest(p)));
    });
    f.counts = s;
    // The central ray.
    const Detector& d = placed;
    const double mx = d.ay, my = -d.ax;
    const double den = r.cdx * mx + r.cdy * my;
    f.centralEnergy = r.centralE;
    if (r.centralValid && std::fabs(den) > 1e-12) {
        const double lambda = ((d.cx - r.mx) * mx + (d.cy - r.my) * my) / den;
        const double q = (r.mx + lambda * r.cdx - d.cx) * d.ax + (r.my + lambda * r.cdy - d.cy) * d.ay;
        // With nothing in the way the distance is infinite and the comparison false, so the ray is
        // free.
        const bool free = !(blockDistance(r, r.mx, r.my, r.cdx, r.cdy) <= lambda);
        f.centralPosition = q;
        f.centralLands = lambda > 0 && free && std::fabs(q) <= d.length / 2;
    }
    if (!(s > 0))
        return;
    // The energy per mm where the central ray lands: rays from the source's
    // centre (in its central direction) aimed just either side of it.
    if (f.centralLands) {
        // A difference over both sides: 9999.9 eV at -0.001 mm and 10000.1 eV at +0.001 mm give
        // 0.2 / 0.002 = 100 eV per mm. The step follows the width of the landing but does not go
        // below 1e-6 mm. If either ray is invalid the figure is not set.
        const double step = std::max(1e-6, 1e-4 * (hi - lo));
        const Node below = aimed(i, 0, 0, f.centralPosition - step);
        const Node above = aimed(i, 0, 0, f.centralPosition + step);
        if (below.valid && above.valid)
            f.energyPerMm = (above.energy - below.energy) / (2 * step);
    }
    // The footprint: 98 % of the counts, from a fine histogram of the pieces.
    if (!(hi - lo > 0)) {
        // All landings at one point: a histogram would have bins of no width.
        f.footprintFrom = f.footprintTo = lo;
    } else {
        const int bins = sampling_.footprintBins;
        const double width = (hi - lo) / bins;
        CumulativeBins gathered(lo, width, bins);
        for (const Piece& p : kept)
            gathered.add(p.q1, p.q2, p.w, p.mass);
        const std::vector<double> h = gathered.masses();
        double all = 0;
        for (const double m : h)
            all += m;
        // Goes linearly through the bin where the running sum reaches the target. With masses 1,
        // 2, 1 and a fraction of 0.5 the target is 2, reached halfway through the second bin: lo +
        // 1.5 widths. Empty bins are passed over, as they would divide by 0, and hi stands in if
        // rounding keeps the sum short of the target.
        auto quantile = [&](double fraction) {
            const double target = fraction * all;
            double acc = 0;
            for (int b = 0; b < bins; ++b) {
                const double m = h[static_cast<std::size_t>(b)];
                if (acc + m >= target && m > 0)
                    return lo + (b + (target - acc) / m) * width;
                acc += m;
            }
            return hi;
        };
        f.footprintFrom = quantile(0.01);
        f.footprintTo = quantile(0.99);
    }
    if (pixelBins) {
        // Hands over the energy at the middle of the piece and its slope in eV per mm; a piece of
        // no length has slope 0.
        for (const Piece& p : kept)
            pixelBins->add(p.q1, p.q2, p.w, p.mass, (p.c1 + p.c2) / 2,
                           p.q2 != p.q1 ? (p.c2 - p.c1) / (p.q2 - p.q1) : 0.0);
    }
}

// Only crystals with counts take part. Sorted by where the footprints begin, the inner loop can
// stop at the first one beginning at or past the end of a, since later ones begin no earlier.
void Response::findOverlaps()
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].counts > 0)
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return results[a].footprintFrom < results[b].footprintFrom; });
    for (std::size_t x = 0; x < order.size(); ++x) {
        Figures& a = results[order[x]];
        for (std::size_t y = x + 1; y < order.size(); ++y) {
            Figures& b = results[order[y]];
            if (b.footprintFrom >= a.footprintTo)
                break;
            // b begins no earlier than a, so the shared stretch starts at b: 0 to 5 and 3 to 9
            // share 5 - 3 = 2 mm. Both crystals get an entry.
            const double mm = std::min(a.footprintTo, b.footprintTo) - b.footprintFrom;
            if (mm > 0) {
                a.overlaps.push_back({static_cast<int>(order[y]), mm});
                b.overlaps.push_back({static_cast<int>(order[x]), mm});
            }
        }
    }
    for (Figures& f : results) {
        std::sort(f.overlaps.begin(), f.overlaps.end(),
                  [](const Overlap& a, const Overlap& b) { return a.crystal < b.crystal; });
    }
}

std::vector<double> Response::meanEnergies() const
{
    std::vector<double> out(pixelTotal.size(), 0.0);
    // A pixel without counts gets 0 as its mean energy, so 0 has to be read as "none".
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = pixelTotal[k] > 0 ? pixelEnergy[k] / pixelTotal[k] : 0;
    return out;
}

// The counts of one crystal per pixel are not kept by sum(); they are binned anew from its pieces
// on each call.
std::vector<double> Response::pixelCounts(std::size_t i) const
{
    CumulativeBins bins(-placed.length / 2, placed.pixel, placed.pixels());
    pieces(i, [&](const Piece& p, double, bool) { bins.add(p.q1, p.q2, p.w, p.mass); });
    return bins.masses();
}

double Response::totalCounts() const
{
    double t = 0;
    for (const Figures& f : results)
        t += f.counts;
    return t;
}

// The reverse of trace(): finds the ray that lands at a given position, from a source point moved
// by "across" or in a direction "alpha". Only the one that suits the kind of source is used. The
// node stays invalid if the ray would meet the back, miss the crystal's length or be blocked on
// the way to the detector.
Response::Node Response::aimed(std::size_t i, double across, double alpha, double position) const
{
    const Rays& r = rays[i];
    Node out;
    const Detector& d = placed;
    const double mx = d.ay, my = -d.ax;
    const double xx = d.cx + position * d.ax, xy = d.cy + position * d.ay;
    double px = 0, py = 0, rdx = 0, rdy = 0, rest = 0, sinTheta = 0;
    if (src.kind == SourceSettings::Kind::Point) {
        const double sx = -src.distanceMm, sy = src.heightMm + across;
        const double sn = (sx - r.x0) * r.nx + (sy - r.y0) * r.ny;
        if (!(sn > 0))
            return out;
        const double ix = sx - 2 * sn * r.nx, iy = sy - 2 * sn * r.ny; // the source's image
        // The reflected ray is the straight line from the image to the landing point. A source at
        // (0, 5) over a surface along y = 0 has its image at (0, -5); aimed at (10, 5), the ray
        // leaves the surface at (5, 0).
        const double vx = xx - ix, vy = xy - iy, len = std::hypot(vx, vy);
        rdx = vx / len;
        rdy = vy / len;
        const double dn = rdx * r.nx + rdy * r.ny;
        if (!(dn > 0))
            return out;
        const double lambda = sn / dn;
        // The line must leave the crystal's plane before it reaches the detector point, so that
        // point has to lie in front of the surface.
        if (!(lambda < len))
            return out;
        px = ix + lambda * rdx;
        py = iy + lambda * rdy;
        rest = len - lambda;
        sinTheta = dn;
        const double a = std::atan2(py - sy, px - sx);
        // Emission per mm of detector: the tilted mm seen from the image over the full path, times
        // the angle across the plane, which the crystal's width sets at its own distance.
        out.weight = emission(a) * src.widthMm / lambda * std::fabs(rdx * mx + rdy * my) / len;
    } else {
        const double ix = std::cos(alpha), iy = std::sin(alpha);
        const double dn = ix * r.nx + iy * r.ny;
        if (!(dn < 0))
            return out;
        rdx = ix - 2 * dn * r.nx;
        rdy = iy - 2 * dn * r.ny;
        // The path back from the detector point to the crystal's plane; the reflected ray climbs
        // from it by -dn per mm.
        rest = ((xx - r.x0) * r.nx + (xy - r.y0) * r.ny) / -dn;
        if (!(rest > 0))
            return out;
        px = xx - rest * rdx;
        py = xy - rest * rdy;
        sinTheta = -dn;
        out.weight = src.widthMm * std::fabs(rdx * mx + rdy * my);
    }
    const double t = (px - r.x0) * r.ux + (py - r.y0) * r.uy;
    if (t < 0 || t > r.length)
        return out;
    if (blockDistance(r, px, py, rdx, rdy) <= rest)
        return out;
    out.valid = true;
    out.energy = energyAt(r, sinTheta);
    return out;
}

// The lower edge of the pixel the central ray lands in: at 0.3 on a 10 mm detector with 1 mm
// pixels it is pixel 5, which begins at 0. Without such a pixel the position itself serves.
double Response::pixelLow(std::size_t i) const
{
    const Detector& d = placed;
    const int k = d.pixelAt(results[i].centralPosition);
    return k < 0 ? results[i].centralPosition : -d.length / 2 + k * d.pixel;
}

// Varies one contribution and holds the others at their centre, which gives nodes + 1 rays with
// energies relative to the central one. The rocking curve has no rays to vary and returns none;
// budget() takes its width from the curve.
std::vector<EnergySpread::Node> Response::family(std::size_t i, Term term, int nodes) const
{
    std::vector<EnergySpread::Node> out;
    const Figures& f = results[i];
    const Rays& r = rays[i];
    auto add = [&](const Node& n, double density) {
        out.push_back({n.valid, n.energy - r.centralE, n.weight * density});
    };
    switch (term) {
    case Term::Pixel: {
        const double from = pixelLow(i);
        // The last pixel may reach past the detector's end, where nothing is detected.
        const double to = std::min(from + placed.pixel, placed.length / 2);
        for (int k = 0; k <= nodes; ++k)
            add(aimed(i, 0, 0, from + (to - from) * k / nodes), 1);
        break;
    }
    case Term::SourceSize:
    case Term::Divergence: {
        const double sigma = term == Term::SourceSize ? sizeSigma() : divergenceSigma();
        // Two FWHM to either side, with the Gaussian's density at each node in place of normalised
        // weights.
        const double reach = 2 * kFwhmPerSigma * sigma;
        for (int k = 0; k <= nodes; ++k) {
            const double x = -reach + 2 * reach * k / nodes;
            const double g = std::exp(-x * x / (2 * sigma * sigma));
            add(term == Term::SourceSize ? aimed(i, x, 0, f.centralPosition) : aimed(i, 0, x, f.centralPosition), g);
        }
        break;
    }
    case Term::RockingCurve: break;
    }
    return out;
}

// Gives the width of each contribution alone and the width of all together. The total comes from
// convolving the spreads, so shapes that are not Gaussian are respected. It stays unavailable if
// the central ray does not land or a contribution has no usable rays.
Response::Budget Response::budget(std::size_t i) const
{
    Budget b;
    const Figures& f = results[i];
    const Rays& r = rays[i];
    if (!r.reflects || !f.centralLands)
        return b;
    // Which families there are: each contribution that is not ideal.
    std::vector<std::pair<Term, std::vector<EnergySpread::Node>>> families;
    if (placed.pixel > 0)
        families.push_back({Term::Pixel, family(i, Term::Pixel, sampling_.pixelNodes)});
    if (sizeSigma() > 0)
        families.push_back({Term::SourceSize, family(i, Term::SourceSize, sampling_.spreadNodes)});
    if (divergenceSigma() > 0)
        families.push_back({Term::Divergence, family(i, Term::Divergence, sampling_.spreadNodes)});

    const double centralShift = r.centralE - r.centreE;
    auto spectrumAt = [&](double o) { return src.spectrum->at(r.centralE + o); };
    // The rocking curve alone: the curve at the central ray, times the spectrum.
    if (src.spectrum) {
        EnergySpread alone = r.curveTable;
        // centreE + centralShift is the central ray's energy: the curve keeps its shape and is
        // moved there before the spectrum weighs it.
        alone.weigh([&](double o) { return src.spectrum->at(r.centreE + centralShift + o); });
        b.rockingCurve = alone.fwhm();
    } else {
        b.rockingCurve = r.curveFwhm;
    }
    // The sum of squares only sets the step of the convolution, not the result: widths of 3 and 4
    // eV give 5, and with 50 bins per width a step of 0.1.
    double squares = b.rockingCurve * b.rockingCurve;
    bool ideal = true;
    for (const auto& [term, nodes] : families) {
        const EnergySpread alone = EnergySpread::ofNodesFine(nodes, 1024);
        if (alone.isEmpty())
            return b;
        const double w = alone.fwhm();
        ideal = ideal && !(w > 0);
        (term == Term::Pixel ? b.pixel : term == Term::SourceSize ? b.sourceSize : b.divergence) = w;
        squares += w * w;
    }
    b.available = true;
    // Nothing to convolve: the curve's own width is taken without the error of a grid.
    if (ideal && !src.spectrum) {
        b.resolution = r.curveFwhm;
    } else {
        // All together: the curve convolved with each family's spread.
        const double step = std::sqrt(squares) / sampling_.binsPerWidth;
        const EnergySpread& table = r.curveTable;
        const double reach = table.offsetOf(static_cast<int>(table.mass.size()) - 1);
        EnergySpread total = EnergySpread::sampled(-reach, reach, step, [&](double o) {
            // Brings the finer table to the common step by linear interpolation; dividing by the
            // table's step turns a bin's mass back into a value. Beyond the table the curve counts
            // as 0.
            const double u = o / table.step + table.zero;
            const int k = static_cast<int>(std::floor(u));
            if (k < 0 || k + 1 >= static_cast<int>(table.mass.size()))
                return 0.0;
            const double w = u - k;
            return (table.mass[static_cast<std::size_t>(k)] * (1 - w) + table.mass[static_cast<std::size_t>(k + 1)] * w)
                / table.step;
        });
        for (const auto& [term, nodes] : families)
            total = EnergySpread::convolve(total, EnergySpread::ofNodes(nodes, step));
        // Applied after the convolution, when offsets count from the central ray's energy, so the
        // spectrum acts once on the combined spread.
        if (src.spectrum)
            total.weigh(spectrumAt);
        b.resolution = total.fwhm();
    }
    const std::pair<Term, double> terms[] = {{Term::RockingCurve, b.rockingCurve},
                                             {Term::SourceSize, b.sourceSize},
                                             {Term::Divergence, b.divergence},
                                             {Term::Pixel, b.pixel}};
    for (const auto& [term, w] : terms) {
        // Compares with the width of the term held so far; being strict, a tie leaves that term in
        // place.
        if (w > (b.dominant == Term::RockingCurve ? b.rockingCurve
                 : b.dominant == Term::SourceSize ? b.sourceSize
                 : b.dominant == Term::Divergence ? b.divergence
                                                  : b.pixel))
            b.dominant = term;
    }
    return b;
}

// Works out the budget on the first call and keeps the result until the next sum(). An unavailable
// budget is kept as not a number, so it is not worked out again either.
double Response::resolution(std::size_t i) const
{
    if (!resolutions[i]) {
        const Budget b = budget(i);
        resolutions[i] = b.available ? b.resolution : std::numeric_limits<double>::quiet_NaN();
    }
    return *resolutions[i];
}

// The reflectivity curve averaged over the angles at which rays meet the crystal. Each cell's
// energies, weighed by geometry alone, form a spread about the curve's centre that is convolved
// with the curve. Detector, flux and blocking play no part.
Response::Effective Response::effective(std::size_t i) const
{
    Effective out;
    const Rays& r = rays[i];
    if (!r.reflects)
        return out;
    std::vector<double> lo, hi, blur, m;
    double least = kInf, most = -kInf;
    for (int j = 0; j < r.beams; ++j) {
        for (int k = 0; k + 1 < r.edges; ++k) {
            const double w = r.geomWeight[static_cast<std::size_t>(j * (r.edges - 1) + k)];
            if (!(w > 0))
                continue;
            const std::size_t e = static_cast<std::size_t>(j * r.edges + k);
            lo.push_back(r.energy[e] - r.centreE);
            hi.push_back(r.energy[e + 1] - r.centreE);
            // Each sub-beam stands for its share of the source's size or
            // directions: its energies blurred over the step to its
            // neighbours, as its landings are.
            double b = 0;
            if (r.beams > 1) {
                const int below = std::max(0, j - 1), above = std::min(r.beams - 1, j + 1);
                const std::size_t l = static_cast<std::size_t>(below * r.edges + k);
                const std::size_t h = static_cast<std::size_t>(above * r.edges + k);
                if (r.valid[l] && r.valid[h] && r.valid[l + 1] && r.valid[h + 1])
                    b = std::fabs((r.energy[h] - r.energy[l]) + (r.energy[h + 1] - r.energy[l + 1])) / 2
                        / (above - below) / r.nodesDrawnIn;
            }
            blur.push_back(b);
            m.push_back(w);
            least = std::min({least, lo.back() - b / 2, hi.back() - b / 2});
            most = std::max({most, lo.back() + b / 2, hi.back() + b / 2});
        }
    }
    if (m.empty() || !std::isfinite(most - least))
        return out;
    out.available = true;
    const Physics::CrystalCurve& curve = *r.curve;
    if (most - least <= 1e-9 * r.curveFwhm) {
        // Every ray meets the crystal at one angle: its own curve.
        out.exact = true;
        out.samples = curve.samples(401);
        out.lowerHalf = curve.lowerHalf();
        out.upperHalf = curve.upperHalf();
        return out;
    }
    const double width = std::hypot(r.curveFwhm, most - least);
    const double step = width / sampling_.binsPerWidth;
    EnergySpread spread;
    spread.step = step;
    // Bin "zero" stands for offset 0, with a spare bin at either end. For least = -1, most = 2 and
    // a step of 0.25, zero is 4 + 1 = 5 and there are 5 + 8 + 2 = 15 bins, from -1.25 to 2.25.
    spread.zero = static_cast<int>(std::ceil(-std::min(least, 0.0) / step)) + 1;
    const int bins = spread.zero + static_cast<int>(std::ceil(std::max(most, 0.0) / step)) + 2;
    // Begins half a step early so that the bins are centred on the offsets.
    CumulativeBins gathered(spread.offsetOf(0) - step / 2, step, bins);
    double total = 0;
    for (std::size_t c = 0; c < m.size(); ++c) {
        gathered.add(lo[c], hi[c], blur[c], m[c]);
        total += m[c];
    }
    spread.mass = gathered.masses();
    // Scaled to the total weight, so the convolution yields a mean and the result is still a
    // reflectivity.
    for (double& x : spread.mass)
        x /= total;
    const double f = r.curveFwhm;
    const double centreE = r.centreE;
    // Sampled on the same step as the spread, so the two can be convolved bin by bin.
    const EnergySpread table = EnergySpread::sampled(-6 * f, 6 * f, step,
                                                     [&](double o) { return curve.reflectivity(centreE + o); });
    const EnergySpread mean = EnergySpread::convolve(table, spread);
    out.samples.reserve(mean.mass.size());
    for (std::size_t b = 0; b < mean.mass.size(); ++b)
        out.samples.push_back({centreE + mean.offsetOf(static_cast<int>(b)), mean.mass[b] / step});
    // The crossings come as offsets; adding the curve's centre makes them energies like those of
    // the samples.
    mean.halfCrossings(out.lowerHalf, out.upperHalf);
    out.lowerHalf += centreE;
    out.upperHalf += centreE;
    return out;
}
