#pragma once

#include <optional>
#include <vector>

#include "model/geometry/Ray.h"
#include "model/physics/ReflectivityCurve.h"
#include "model/response/EnergySpread.h"
#include "model/response/SourceSettings.h"

class CrystalList;

// What each crystal of a row sends to the detector, from rays in the plane.
//
// A ray leaves the source (a point of its size, in a direction its
// divergence gives), meets a crystal's flat surface and is reflected about
// it; its incidence angle theta' puts the crystal's rocking curve at the
// energies Bragg's law and the refraction shift give for theta', and its
// weight is the source's flux there times R. Where it meets the detector
// line gives its pixel; rays that miss the line, or meet another crystal's
// surface before it, are counted apart.
//
// Two samplings, both detector-free where they can be:
// - forward: for each crystal, a few sub-beams (points of the source's
//   size, or directions of a parallel beam's divergence), each cut into
//   cells along the crystal; within a cell the landing point and the energy
//   are taken as linear, so that the cells cut by the detector's ends, or
//   by another crystal, count in proportion. Counts, footprints, the energy
//   per mm and the pixels' counts come from these.
// - aimed: for the resolution, rays are aimed at the one pixel where the
//   crystal's central ray lands, one family per contribution (the points
//   of the pixel, of the source, the directions), each with the others at
//   their central values; the energy reaching the pixel is the rocking
//   curve convolved with the families' spreads (the ray energies add up,
//   linearly in each small parameter).
//
// A crystal's rays depend on the source and the crystal alone; an edit of
// one crystal traces its rays again, checks which crystals' reflected beams
// it can block (or no longer blocks), and sums the detector again.
class Response {
public:
    // How densely everything is sampled; doubling every figure here
    // changes no result by more than 0.5 % of it.
    struct Sampling {
        int cells = 16;         // forward cells along each crystal
        int beamNodes = 9;      // forward sub-beams across the size or divergence
        int pixelNodes = 16;    // aimed rays across the pixel
        int spreadNodes = 64;   // aimed rays across the size or divergence
        int binsPerWidth = 64;  // energy bins over the expected FWHM
        int curveBins = 32;     // rocking-curve samples per FWHM
        int footprintBins = 64;
        Sampling doubled() const;
    };

    struct Crystal {
        Line surface;
        std::optional<Physics::CrystalCurve> curve;
    };

    // Where the detector stands: centre, the unit vector along its line
    // (position 0 at the centre, -length / 2 to +length / 2), its length and
    // pixel in mm.
    struct Detector {
        double cx = 0, cy = 0;
        double ax = 0, ay = 1;
        double angleDeg = 90;
        double length = 50;
        double pixel = 0.05;
        // Following the focus: the reflected central rays diverge, so the
        // detector stands downstream by as far as their crossing lies behind.
        bool diverging = false;
        // Following the focus with fewer than two crystals' central rays
        // crossing: it stands 100 mm downstream of the row's centre.
        bool noFocus = false;
        int pixels() const;
        // The pixel of a position, -1 off the detector or with no pixels.
        int pixelAt(double position) const;
        double pixelCentre(int pixel) const;
    };

    struct Overlap {
        int crystal = 0;
        double mm = 0;
    };

    struct Figures {
        bool reflects = false;      // a curve and a central ray that hits its face
        double counts = 0;          // photons/s reaching the detector
        double missed = 0;          // photons/s reflected that miss the detector line
        double blocked = 0;         // photons/s stopped by another crystal's surface
        bool centralLands = false;  // the central ray reaches the detector
        double centralPosition = 0; // mm along the detector
        double centralEnergy = 0;   // eV, the curve's centre at the central ray
        double footprintFrom = 0;   // mm, 1 % of the counts below
        double footprintTo = 0;     // mm, 1 % above
        double energyPerMm = 0;     // eV/mm along the detector where the central ray lands
        std::vector<Overlap> overlaps;
    };

    enum class Term { RockingCurve, SourceSize, Divergence, Pixel };
    struct Budget {
        double resolution = 0;  // eV, all together
        double rockingCurve = 0;
        double sourceSize = 0;
        double divergence = 0;
        double pixel = 0;
        Term dominant = Term::RockingCurve;
        bool available = false;
    };

    // A crystal's reflectivity averaged over the rays the source sends to
    // it (detector or not). Exact (the crystal's own curve) for a beam in
    // which every ray meets the crystal at the same angle.
    struct Effective {
        bool available = false;
        bool exact = false;
        std::vector<Physics::CrystalCurve::Point> samples;
        double lowerHalf = 0; // eV
        double upperHalf = 0;
        double fwhm() const { return upperHalf - lowerHalf; }
    };

    void setSource(const SourceSettings& source) { src = source; }
    void setDetector(const DetectorSettings& detector) { det = detector; }
    void setSampling(const Sampling& sampling) { sampling_ = sampling; }
    const SourceSettings& source() const { return src; }

    // Every crystal anew (after a change of the settings, too).
    void setAll(const std::vector<Crystal>& crystals);
    void setAll(const CrystalList& list);
    // Crystal i changed.
    void replace(std::size_t i, const Crystal& crystal);
    void replace(std::size_t i, const CrystalList& list);

    static Crystal crystalOf(const CrystalList& list, std::size_t i);

    std::size_t size() const { return rays.size(); }
    const Detector& detector() const { return placed; }
    const Figures& figures(std::size_t i) const { return results[i]; }
    // Delta E at the crystal's central pixel, eV (worked out when asked,
    // kept until the next change); NaN when its central ray misses.
    double resolution(std::size_t i) const;
    Budget budget(std::size_t i) const;
    Effective effective(std::size_t i) const;

    // The detector's pixels: counts (photons/s) and the mean energy.
    const std::vector<double>& pixelCounts() const { return pixelTotal; }
    std::vector<double> meanEnergies() const;
    // Crystal i's counts per pixel.
    std::vector<double> pixelCounts(std::size_t i) const;
    double totalCounts() const;

    // Work done so far: crystals whose rays were traced, crystals whose
    // blocking was worked out again, detector sums.
    long long crystalsTraced() const { return traced; }
    long long blockingPasses() const { return blockings; }
    long long detectorSums() const { return sums; }

private:
    struct Rays {
        bool reflects = false;
        double x0 = 0, y0 = 0, ux = 1, uy = 0, nx = 0, ny = 1, length = 0;
        double theta0 = 0;     // the curve's Bragg angle, rad
        double centreDev = 0;  // the curve's centre, rad of deviation
        double centreE = 0;    // the curve's centre in energy at theta0
        double evPerRad = 0;
        double rIntegral = 0;  // R_int, rad
        double curveFwhm = 0;  // eV
        // The central ray: where it leaves the crystal, where it goes.
        double mx = 0, my = 0, cdx = 0, cdy = 1;
        bool centralValid = false;
        double centralE = 0;
        // The cone of reflected directions: its two edges.
        double cone[2][2] = {{0, 1}, {0, 1}};
        // Forward rays: beams x edges, row by row.
        int beams = 0, edges = 0;
        double nodesDrawnIn = 1; // the sub-beams' offsets drawn together by this
        std::vector<double> px, py, dx, dy, energy, block;
        std::vector<int> blocker;       // the crystal that blocks each, -1 for none
        std::vector<unsigned char> valid;
        std::vector<double> cellWeight; // beams x (edges - 1), photons/s
        std::vector<int> candidates;    // crystals that may block its beam
        std::vector<double> geomWeight; // the same without the spectrum and R
        EnergySpread curveTable;        // R at offsets from centreE
        std::optional<Physics::CrystalCurve> curve;
    };

    struct Node {
        bool valid = false;
        double energy = 0;
        double weight = 0;
    };

    void trace(std::size_t i, const Crystal& c);
    bool coneMeets(const Rays& r, double ax, double ay, double bx, double by) const;
    void findCandidates(std::size_t i);
    void findBlocking(std::size_t i);
    double blockDistance(const Rays& r, double px, double py, double dx, double dy, int* by = nullptr) const;
    bool crossing(std::size_t a, std::size_t b, double& x, double& y) const;
    void crossAll();
    void crossOne(std::size_t k, int sign);
    void place();
    void sum();
    void sumCrystal(std::size_t i);
    void findOverlaps();
    // The ray aimed from a source point (offset across) or direction at a
    // point of the detector, through crystal r.
    Node aimed(std::size_t i, double across, double alpha, double position) const;
    std::vector<EnergySpread::Node> family(std::size_t i, Term term, int nodes) const;
    double energyAt(const Rays& r, double sinTheta) const;
    double spectralWeight(const Rays& r, double sinTheta) const;
    double emission(double alpha) const;
    double sizeSigma() const;
    double divergenceSigma() const;
    double pixelLow(std::size_t i) const;
    template <typename F> void pieces(std::size_t i, F&& piece) const;

    SourceSettings src;
    DetectorSettings det;
    Sampling sampling_;
    std::vector<Rays> rays;
    std::vector<Figures> results;
    mutable std::vector<std::optional<double>> resolutions;
    Detector placed;
    std::vector<double> pixelTotal, pixelEnergy;
    // Where the detector's sums gather the pixels' counts and energies.
    class CumulativeBins* pixelBins = nullptr;
    long long traced = 0, blockings = 0, sums = 0;
    // The sums of the central rays' crossings, kept crystal by crystal.
    double crossX = 0, crossY = 0;
    long long crossPairs = 0;
};
