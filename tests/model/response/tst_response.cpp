#include <cmath>
#include <limits>
#include <vector>

#include "model/geometry/BraggLaw.h"
#include "model/optics/CrystalList.h"
#include "model/optics/CrystalOptics.h"
#include "model/optics/LatticeFields.h"
#include "model/physics/CurveSupport.h"
#include "model/response/Response.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using CurveSupport::kPi;
using CurveSupport::message;
using CurveSupport::near;

namespace {

double spacingOf(bool hopg)
{
    return hopg ? CurveSupport::setupOf(Structure::Graphite, 0, 0, 2).spacing
                : CurveSupport::setupOf(Structure::Si, 1, 1, 1).spacing;
}

// A crystal of Si(111) (or HOPG, 0.4 degrees, 1 mm) centred on (x, y) at
// this angle, with its rocking curve there for sigma polarisation.
Response::Crystal crystalAt(double angleDeg, double x, double y, double length, bool hopg = false)
{
    const double e = braggEnergy(angleDeg, spacingOf(hopg));
    const Physics::TwoBeam beam = hopg ? CurveSupport::beamOf(Structure::Graphite, 0, 0, 2, e, 1000)
                                       : CurveSupport::beamOf(Structure::Si, 1, 1, 1, e);
    Response::Crystal c;
    c.surface = CrystalOptics(angleDeg, x, y, length).surface;
    c.curve = Physics::crystalCurve(beam, hopg ? 0.4 : 0, CrystalPresets::of(Structure::Graphite).blockUm,
                                    Physics::Polarisation::Sigma);
    return c;
}

double angleFor(double energy, bool hopg = false)
{
    return braggAngle(energy, spacingOf(hopg));
}

// Ten crystals 15 eV apart down from 8 keV (HOPG: 8, 7.9, ... keV), 10 mm
// long, one every 12 mm along the beam, turned about their centres.
std::vector<Response::Crystal> row(bool hopg)
{
    std::vector<Response::Crystal> out;
    for (int i = 0; i < 10; ++i)
        out.push_back(crystalAt(angleFor(8000 - (hopg ? 100 : 15) * i, hopg), 12.0 * i, 0, 10, hopg));
    return out;
}

SourceSettings pointSource(double distance, double sizeUm = 0)
{
    SourceSettings s;
    s.kind = SourceSettings::Kind::Point;
    s.distanceMm = distance;
    s.sizeUm = sizeUm;
    return s;
}

DetectorSettings pixel(double um)
{
    DetectorSettings d;
    d.pixelUm = um;
    return d;
}

QByteArray what(const char* figure, double value, double expected)
{
    return QByteArray(figure) + ": " + message(value, expected);
}

}

// What each crystal sends to the detector, against closed forms and limits
// worked out from the geometry and the crystals' own curves.
class TestResponse : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Today's beam: no size, no divergence; a point-like pixel. The rocking
    // curve is all there is, and every ray that meets the crystal counts.
    void todaysBeamGivesTheBandwidthAndTheClosedFormCounts_data()
    {
        QTest::addColumn<double>("energy");
        QTest::addColumn<bool>("hopg");
        QTest::newRow("Si(111) 8 keV") << 8000.0 << false;
        QTest::newRow("Si(111) 12 keV") << 12000.0 << false;
        QTest::newRow("HOPG 8 keV") << 8000.0 << true;
    }
    void todaysBeamGivesTheBandwidthAndTheClosedFormCounts()
    {
        QFETCH(double, energy);
        QFETCH(bool, hopg);
        const double theta = angleFor(energy, hopg);
        const Response::Crystal c = crystalAt(theta, 100, 0, 10, hopg);
        Response r;
        r.setDetector(pixel(0));
        r.setAll({c});
        const SourceSettings s;
        const double expected = s.flux * s.widthMm * 10 * std::sin(theta * kPi / 180) * c.curve->integrated();
        QVERIFY2(near(r.figures(0).counts, expected, 1e-9), what("counts", r.figures(0).counts, expected));
        QVERIFY2(near(r.resolution(0), c.curve->fwhm(), 1e-12), what("resolution", r.resolution(0), c.curve->fwhm()));
        QCOMPARE(r.figures(0).missed, 0.0);
        QCOMPARE(r.figures(0).blocked, 0.0);
        // The effective reflectivity of a beam that meets the crystal at
        // one angle is its own curve.
        const Response::Effective e = r.effective(0);
        QVERIFY(e.exact);
        QCOMPARE(e.lowerHalf, c.curve->lowerHalf());
        QCOMPARE(e.upperHalf, c.curve->upperHalf());
    }

    // A spectrum in place of the flat flux: the counts are the integral of
    // the spectrum times the curve.
    void aSpectrumWeighsTheCounts()
    {
        const double theta = angleFor(8000);
        const Response::Crystal c = crystalAt(theta, 100, 0, 10);
        SourceSettings s;
        s.spectrum = FluxTable::read(QStringLiteral("7000 0\n9000 4e10\n")).spectrum;
        Response r;
        r.setSource(s);
        r.setDetector(pixel(0));
        r.setAll({c});
        // S(E) = 2e7 (E - 7000) per eV: the integral of S R over the curve,
        // by the trapezoid rule over +-200 widths.
        const double f = c.curve->fwhm();
        double integral = 0;
        const int n = 400000;
        const double from = c.curve->centre() - 200 * f, step = 400 * f / n;
        for (int k = 0; k <= n; ++k) {
            const double e = from + k * step;
            integral += (k == 0 || k == n ? 0.5 : 1) * 2e7 * (e - 7000) * c.curve->reflectivity(e) * step;
        }
        const double expected = s.widthMm * 10 * std::sin(theta * kPi / 180) * integral;
        QVERIFY2(near(r.figures(0).counts, expected, 2e-3), what("counts", r.figures(0).counts, expected));
    }

    // A parallel beam whose divergence delta is far wider than the curve:
    // the energies reaching one point are E delta cot(theta) wide.
    void aWideDivergenceGivesEDeltaCotTheta_data()
    {
        QTest::addColumn<double>("energy");
        QTest::addColumn<double>("divergenceUrad");
        QTest::newRow("8 keV, 2 mrad") << 8000.0 << 2000.0;
        QTest::newRow("10 keV, 1 mrad") << 10000.0 << 1000.0;
    }
    void aWideDivergenceGivesEDeltaCotTheta()
    {
        QFETCH(double, energy);
        QFETCH(double, divergenceUrad);
        const double theta = angleFor(energy) * kPi / 180;
        Response r;
        SourceSettings s;
        s.divergenceUrad = divergenceUrad;
        r.setSource(s);
        r.setDetector(pixel(0));
        r.setAll({crystalAt(theta * 180 / kPi, 100, 0, 40)});
        const double expected = energy * divergenceUrad * 1e-6 / std::tan(theta);
        const Response::Budget b = r.budget(0);
        QVERIFY2(near(b.divergence, expected, 5e-3), what("divergence alone", b.divergence, expected));
        QVERIFY2(near(r.resolution(0), expected, 2e-2), what("resolution", r.resolution(0), expected));
        QCOMPARE(b.dominant, Response::Term::Divergence);
        QCOMPARE(b.sourceSize, 0.0);
        QCOMPARE(b.pixel, 0.0);
    }

    // A divergent parallel beam on a detector across the reflected beam:
    // the beam's width (L sin theta) blurred by a Gaussian of the distance
    // times the divergence. Its 1 % and 99 % points, from the closed form of
    // an even distribution convolved with a Gaussian.
    void aDivergentBeamsFootprintIsItsWidthBlurred()
    {
        const double thetaDeg = angleFor(8000);
        const double theta = thetaDeg * kPi / 180;
        const double distance = 1000, divergence = 2e-3;
        SourceSettings s;
        s.divergenceUrad = divergence * 1e6;
        DetectorSettings d;
        d.followFocus = false;
        d.x = 100 + distance * std::cos(2 * theta);
        d.y = distance * std::sin(2 * theta);
        d.angleDeg = 2 * thetaDeg + 90;
        Response r;
        r.setSource(s);
        r.setDetector(d);
        r.setAll({crystalAt(thetaDeg, 100, 0, 10)});
        const double half = 10 * std::sin(theta) / 2;
        const double sigma = distance * divergence / 2.3548200450309493;
        auto g = [&](double y) {
            return y * 0.5 * std::erfc(-y / (sigma * std::sqrt(2.0)))
                + sigma * std::exp(-y * y / (2 * sigma * sigma)) / std::sqrt(2 * kPi);
        };
        auto below = [&](double x) { return (g(x + half) - g(x - half)) / (2 * half); };
        auto quantile = [&](double p) {
            double lo = -half - 10 * sigma, hi = half + 10 * sigma;
            for (int k = 0; k < 100; ++k)
                (below((lo + hi) / 2) < p ? lo : hi) = (lo + hi) / 2;
            return (lo + hi) / 2;
        };
        const double width = quantile(0.99) - quantile(0.01);
        const Response::Figures& f = r.figures(0);
        const double got = f.footprintTo - f.footprintFrom;
        QVERIFY2(near(got, width, 5e-3), what("98 % width", got, width));
        QVERIFY2(std::fabs((f.footprintTo + f.footprintFrom) / 2) < 1e-2 * width, "centred on the central ray");
    }

    // A point source: across the crystal the incidence angle runs over the
    // angle the crystal subtends, and so does the band it reflects; on the
    // detector the energy changes by (dE/d alpha) / (dx/d alpha).
    void aPointSourceSpreadsTheBandAcrossTheCrystal_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("length");
        QTest::newRow("500 mm, 10 mm long") << 500.0 << 10.0;
        QTest::newRow("200 mm, 20 mm long") << 200.0 << 20.0;
    }
    void aPointSourceSpreadsTheBandAcrossTheCrystal()
    {
        QFETCH(double, distance);
        QFETCH(double, length);
        const double energy = 8000;
        const double thetaDeg = angleFor(energy);
        const double theta = thetaDeg * kPi / 180;
        Response r;
        r.setSource(pointSource(distance));
        r.setAll({crystalAt(thetaDeg, 100, 0, length)});
        // The angle the crystal subtends from the source at (-distance, 0).
        const double h = length / 2;
        const double x0 = 100 - h * std::cos(theta), y0 = -h * std::sin(theta);
        const double x1 = 100 + h * std::cos(theta), y1 = h * std::sin(theta);
        const double dAlpha = std::atan2(y1, x1 + distance) - std::atan2(y0, x0 + distance);
        const double band = energy / std::tan(theta) * dAlpha;
        const Response::Effective e = r.effective(0);
        QVERIFY(!e.exact);
        QVERIFY2(near(e.fwhm(), band, 2e-2), what("band", e.fwhm(), band));
        // With one crystal the detector stands 100 mm on along the central
        // ray, across it; the rays come from the source's image behind the
        // crystal, as far from it as the source, so x = (r + 100) alpha.
        QVERIFY(r.detector().noFocus);
        const double dEdAlpha = energy / std::tan(theta);
        const double dXdAlpha = std::hypot(100 + distance, 0.0) + 100;
        const double perMm = dEdAlpha / dXdAlpha;
        const double got = std::fabs(r.figures(0).energyPerMm);
        QVERIFY2(near(got, perMm, 1e-2), what("energy per mm", got, perMm));
        // The pixel alone: its width times the energy per mm.
        const Response::Budget b = r.budget(0);
        QVERIFY2(near(b.pixel, 0.05 * perMm, 1e-2), what("pixel alone", b.pixel, 0.05 * perMm));
        QCOMPARE(b.sourceSize, 0.0);
        QCOMPARE(b.divergence, 0.0);
        QVERIFY2(near(b.rockingCurve, r.effective(0).fwhm(), 10) && b.rockingCurve > 0, "rocking curve term");
    }

    // From a point source the counts are F times the solid angle times the
    // integral of R: the in-plane angle the crystal subtends times
    // Width / r out of the plane, so they fall as 1 / r^2.
    void pointSourceCountsFollowTheSolidAngle()
    {
        const double thetaDeg = angleFor(8000);
        const double theta = thetaDeg * kPi / 180;
        std::vector<double> counts;
        for (const double distance : {400.0, 900.0}) {
            Response r;
            r.setSource(pointSource(distance));
            r.setDetector(pixel(0));
            const Response::Crystal c = crystalAt(thetaDeg, 100, 0, 10);
            r.setAll({c});
            const double rc = 100 + distance;
            const double solid = 10 * std::sin(theta) / rc * 10 / rc;
            const double expected = 1e10 * solid * c.curve->integrated();
            QVERIFY2(near(r.figures(0).counts, expected, 1e-2), what("counts", r.figures(0).counts, expected));
            QCOMPARE(r.figures(0).missed, 0.0);
            counts.push_back(r.figures(0).counts);
        }
        const double ratio = std::pow(1000.0 / 500.0, 2);
        QVERIFY2(near(counts[0] / counts[1], ratio, 2e-3), what("1 / r^2", counts[0] / counts[1], ratio));
    }

    // A source's size moves the source's image: at one point of the
    // detector the angle changes by the size over the path through it.
    void theSourceSizeAloneFollowsTheImagesMove()
    {
        const double thetaDeg = angleFor(8000);
        const double theta = thetaDeg * kPi / 180;
        Response r;
        r.setSource(pointSource(500, 100));
        r.setDetector(pixel(0));
        r.setAll({crystalAt(thetaDeg, 100, 0, 10)});
        // A source point moved by y across the beam (at right angles to
        // the central incident ray) moves its image behind the crystal by y
        // at right angles to the central reflected ray. Seen from a point of
        // the detector l = 600 + 100 from the image along that ray, the ray
        // through it turns by y / l, and so does its incidence angle.
        const double l = 600 + 100;
        const double expected = 8000 / std::tan(theta) * 0.1 / l;
        const Response::Budget b = r.budget(0);
        QVERIFY2(near(b.sourceSize, expected, 1e-2), what("size alone", b.sourceSize, expected));
        QCOMPARE(b.dominant, Response::Term::SourceSize);
    }

    // The detector follows the focus: converging rays put it where they
    // cross; diverging rays put it downstream and say so; a typed one stays.
    void theDetectorFollowsTheFocusOrStaysWhereTyped()
    {
        // Two crystals whose central reflected rays (a parallel beam)
        // cross at (50, 50): 45 and 30 degrees of reflection.
        const double t1 = 45.0 / 2, t2 = 30.0 / 2;
        const double x1 = 0, x2 = 50 - 50 / std::tan(30 * kPi / 180);
        std::vector<Response::Crystal> cs;
        cs.push_back(crystalAt(t1, x1, 0, 10));
        cs.push_back(crystalAt(t2, x2, 0, 10));
        cs[0].surface = CrystalOptics(t1, 50 - 50, 0, 10).surface;
        Response r;
        r.setAll(cs);
        QVERIFY(!r.detector().diverging);
        QVERIFY2(std::fabs(r.detector().cx - 50) < 1e-9 && std::fabs(r.detector().cy - 50) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(r.detector().cx).arg(r.detector().cy)));
        // Across the mean direction (37.5 degrees).
        QVERIFY2(std::fabs(r.detector().angleDeg - (37.5 + 90)) < 1e-9, qPrintable(QString::number(r.detector().angleDeg)));
        // An edit moves it.
        r.replace(1, crystalAt(t2, x2 + 10, 0, 10));
        QVERIFY(std::fabs(r.detector().cx - 50) > 1);
        // The steeper ray upstream: they diverge, crossing behind the row.
        std::vector<Response::Crystal> diverging = {crystalAt(t1, 0, 0, 10), crystalAt(t2, 20, 0, 10)};
        r.setAll(diverging);
        QVERIFY(r.detector().diverging);
        const double mx = 10, my = 0;
        const double along = (r.detector().cx - mx) * std::cos(37.5 * kPi / 180) + (r.detector().cy - my) * std::sin(37.5 * kPi / 180);
        QVERIFY(along > 0);
        // Typed: an edit leaves it.
        DetectorSettings typed;
        typed.followFocus = false;
        typed.x = 70;
        typed.y = 80;
        typed.angleDeg = 120;
        r.setDetector(typed);
        r.setAll(cs);
        r.replace(1, crystalAt(t2, x2 + 10, 0, 10));
        QCOMPARE(r.detector().cx, 70.0);
        QCOMPARE(r.detector().cy, 80.0);
        QCOMPARE(r.detector().angleDeg, 120.0);
    }

    // A crystal standing in another's reflected beam stops it; the rest of
    // the beam counts, and what is stopped is counted apart.
    void aCrystalInTheReflectedBeamBlocksIt()
    {
        const double thetaDeg = angleFor(8000);
        const double theta = thetaDeg * kPi / 180;
        const Response::Crystal a = crystalAt(thetaDeg, 0, 0, 10);
        // 30 mm along the central reflected ray, across it, covering half
        // of the reflected beam (2.47 mm wide): its centre 1.2 mm off the ray
        // on one side and 10 mm long.
        const double ux = std::cos(2 * theta), uy = std::sin(2 * theta);
        const double side = 5 - 0.0; // half the blocker's length
        const double cx = 30 * ux - uy * side, cy = 30 * uy + ux * side;
        Response::Crystal b = crystalAt(thetaDeg, 0, 0, 10);
        b.surface = CrystalOptics(2 * thetaDeg + 90, cx, cy, 10).surface;
        DetectorSettings d;
        d.followFocus = false;
        d.x = 100 * ux;
        d.y = 100 * uy;
        d.angleDeg = 2 * thetaDeg + 90;
        Response r;
        r.setDetector(d);
        r.setAll({a});
        const double all = r.figures(0).counts;
        r.setAll({a, b});
        const Response::Figures& f = r.figures(0);
        QVERIFY2(near(f.counts + f.blocked, all, 1e-9), what("counts and blocked", f.counts + f.blocked, all));
        QVERIFY2(near(f.counts, all / 2, 2e-2), what("half blocked", f.counts, all / 2));
        // The blocker moved away: everything counts again, and only the
        // crystals that it could have blocked were looked at again.
        const long long before = r.blockingPasses();
        b.surface = CrystalOptics(2 * thetaDeg + 90, cx - 100, cy, 10).surface;
        r.replace(1, b);
        QVERIFY2(near(r.figures(0).counts, all, 1e-12), what("unblocked", r.figures(0).counts, all));
        QCOMPARE(r.blockingPasses() - before, 2);
    }

    // Doubling every sampling density changes no figure by more than
    // 0.5 %: a Si(111) and an HOPG row from a point source of 100 um at
    // 500 mm, with pixels of 50 um; and a diverging parallel beam.
    void theFiguresConverge_data()
    {
        QTest::addColumn<bool>("hopg");
        QTest::addColumn<bool>("point");
        QTest::newRow("Si(111), point source") << false << true;
        QTest::newRow("HOPG, point source") << true << true;
        QTest::newRow("Si(111), parallel 100 urad") << false << false;
    }
    void theFiguresConverge()
    {
        QFETCH(bool, hopg);
        QFETCH(bool, point);
        SourceSettings s = pointSource(500, 100);
        if (!point) {
            s = SourceSettings();
            s.divergenceUrad = 100;
        }
        Response coarse, fine;
        coarse.setSource(s);
        fine.setSource(s);
        fine.setSampling(Response::Sampling().doubled());
        coarse.setAll(row(hopg));
        fine.setAll(row(hopg));
        int reaching = 0;
        for (std::size_t i = 0; i < coarse.size(); ++i) {
            const Response::Figures& a = coarse.figures(i);
            const Response::Figures& b = fine.figures(i);
            const QByteArray n = " of crystal " + QByteArray::number(static_cast<int>(i));
            QVERIFY2(near(a.counts, b.counts, 5e-3), what("counts" + n, a.counts, b.counts));
            if (!(a.counts > 0))
                continue;
            ++reaching;
            const double width = b.footprintTo - b.footprintFrom;
            QVERIFY2(std::fabs(a.footprintFrom - b.footprintFrom) <= 5e-3 * width, what("from" + n, a.footprintFrom, b.footprintFrom));
            QVERIFY2(std::fabs(a.footprintTo - b.footprintTo) <= 5e-3 * width, what("to" + n, a.footprintTo, b.footprintTo));
            QVERIFY2(near(a.energyPerMm, b.energyPerMm, 5e-3), what("energy per mm" + n, a.energyPerMm, b.energyPerMm));
            const double ea = coarse.effective(i).fwhm(), eb = fine.effective(i).fwhm();
            QVERIFY2(near(ea, eb, 5e-3), what("effective band" + n, ea, eb));
            if (a.centralLands) {
                QVERIFY2(near(coarse.resolution(i), fine.resolution(i), 5e-3),
                         what("resolution" + n, coarse.resolution(i), fine.resolution(i)));
                const Response::Budget ba = coarse.budget(i), bb = fine.budget(i);
                for (const auto& [x, y] : {std::pair{ba.sourceSize, bb.sourceSize}, std::pair{ba.pixel, bb.pixel},
                                           std::pair{ba.divergence, bb.divergence}})
                    QVERIFY2(std::fabs(x - y) <= 5e-3 * y, what("budget" + n, x, y));
            }
        }
        QVERIFY(reaching >= 5);
        QVERIFY2(near(coarse.totalCounts(), fine.totalCounts(), 5e-3), what("total", coarse.totalCounts(), fine.totalCounts()));
    }

    // The pixels hold every count that reaches the detector, crystal by
    // crystal, and their mean energies lie within the crystals' bands.
    void thePixelsHoldTheCounts()
    {
        Response r;
        r.setSource(pointSource(500, 100));
        r.setAll(row(false));
        double inPixels = 0;
        for (const double c : r.pixelCounts())
            inPixels += c;
        QVERIFY2(near(inPixels, r.totalCounts(), 1e-9), what("pixels", inPixels, r.totalCounts()));
        double first = 0;
        for (const double c : r.pixelCounts(0))
            first += c;
        QVERIFY2(near(first, r.figures(0).counts, 1e-9), what("crystal 1", first, r.figures(0).counts));
        const std::vector<double> mean = r.meanEnergies();
        for (std::size_t k = 0; k < mean.size(); ++k) {
            if (r.pixelCounts()[k] > 0)
                QVERIFY2(mean[k] > 7800 && mean[k] < 8100, qPrintable(QString::number(mean[k])));
        }
    }

    // From a point source without size every point of the detector gets
    // one ray: the pixels' mean energies run at the energy per mm, and the
    // central ray's pixel holds the central energy.
    void thePixelsMeanEnergiesRunAtTheEnergyPerMm()
    {
        Response r;
        r.setSource(pointSource(500));
        r.setAll({crystalAt(angleFor(8000), 100, 0, 10)});
        const Response::Figures& f = r.figures(0);
        const Response::Detector& d = r.detector();
        const std::vector<double> mean = r.meanEnergies();
        const int k1 = d.pixelAt(f.footprintFrom + 1), k2 = d.pixelAt(f.footprintTo - 1);
        QVERIFY(k1 >= 0 && k2 > k1 + 10);
        const double slope = (mean[static_cast<std::size_t>(k2)] - mean[static_cast<std::size_t>(k1)])
            / (d.pixelCentre(k2) - d.pixelCentre(k1));
        QVERIFY2(near(slope, f.energyPerMm, 1e-2), what("slope", slope, f.energyPerMm));
        const int centre = d.pixelAt(f.centralPosition);
        const double expected = f.centralEnergy + f.energyPerMm * (d.pixelCentre(centre) - f.centralPosition);
        QVERIFY2(std::fabs(mean[static_cast<std::size_t>(centre)] - expected) < 0.05 * std::fabs(f.energyPerMm * d.pixel),
                 what("central pixel", mean[static_cast<std::size_t>(centre)], expected));
    }

    // An edit of one crystal traces that crystal's rays alone and sums the
    // detector again, with the figures of the whole row traced anew.
    void anEditTracesOneCrystal()
    {
        Response r;
        r.setSource(pointSource(500, 100));
        std::vector<Response::Crystal> cs = row(false);
        r.setAll(cs);
        QCOMPARE(r.crystalsTraced(), 10);
        const long long sums = r.detectorSums();
        cs[4] = crystalAt(angleFor(7950), 48, 1, 10);
        r.replace(4, cs[4]);
        QCOMPARE(r.crystalsTraced(), 11);
        QCOMPARE(r.detectorSums(), sums + 1);
        QVERIFY(r.blockingPasses() < 20);
        Response fresh;
        fresh.setSource(pointSource(500, 100));
        fresh.setAll(cs);
        // The same within the rounding of the crossings' sums, kept by
        // taking the edited crystal's out and putting them back.
        QVERIFY2(near(r.detector().cx, fresh.detector().cx, 1e-9), what("detector", r.detector().cx, fresh.detector().cx));
        QVERIFY2(near(r.detector().cy, fresh.detector().cy, 1e-9), what("detector", r.detector().cy, fresh.detector().cy));
        for (std::size_t i = 0; i < cs.size(); ++i) {
            QVERIFY2(near(r.figures(i).counts, fresh.figures(i).counts, 1e-9), what("counts", r.figures(i).counts, fresh.figures(i).counts));
            QVERIFY2(std::fabs(r.figures(i).footprintFrom - fresh.figures(i).footprintFrom) < 1e-6, "footprint");
            QCOMPARE(r.figures(i).overlaps.size(), fresh.figures(i).overlaps.size());
        }
    }

    // What cannot reflect counts nothing, and nothing turns into a figure
    // that is not a number: a crystal of no length, one without a curve,
    // a point source behind a crystal or on its plane, a detector of no
    // length, absurd settings.
    void degenerateCasesGiveNoFigures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("no length") << 0;
        QTest::newRow("no curve") << 1;
        QTest::newRow("source behind") << 2;
        QTest::newRow("source on the plane") << 3;
        QTest::newRow("detector of no length") << 4;
        QTest::newRow("not-a-number settings") << 5;
    }
    void degenerateCasesGiveNoFigures()
    {
        QFETCH(int, kind);
        const double thetaDeg = angleFor(8000);
        std::vector<Response::Crystal> cs = {crystalAt(thetaDeg, 100, 0, 10), crystalAt(thetaDeg, 120, 0, 10)};
        SourceSettings s = pointSource(500, 100);
        DetectorSettings d;
        switch (kind) {
        case 0: cs[0].surface.length = 0; break;
        case 1: cs[0].curve.reset(); break;
        case 2: s.heightMm = -1000; break;
        case 3: s.heightMm = (100 + 500) * std::tan(thetaDeg * kPi / 180); break;
        case 4: d.lengthMm = 0; break;
        case 5:
            s.distanceMm = std::nan("");
            s.sizeUm = std::numeric_limits<double>::infinity();
            d.pixelUm = -5;
            break;
        }
        Response r;
        r.setSource(s);
        r.setDetector(d);
        r.setAll(cs);
        r.replace(1, cs[1]);
        for (std::size_t i = 0; i < r.size(); ++i) {
            const Response::Figures& f = r.figures(i);
            QVERIFY(f.counts >= 0);
            QVERIFY(std::isfinite(f.counts) && std::isfinite(f.missed) && std::isfinite(f.blocked));
            const double res = r.resolution(i);
            QVERIFY(std::isnan(res) || res >= 0);
            r.effective(i);
            r.pixelCounts(i);
        }
        if (kind <= 2)
            QCOMPARE(r.figures(0).counts, 0.0);
    }

    // The crystals of a layout, as the list holds them: its surfaces and
    // curves, and an edit of one row through the list.
    void theCrystalListsRowsAreTraced()
    {
        const LatticeFields lattice = LatticeFields::initial(); // Si (1 1 1)
        const Reflections::Reflection reflection = lattice.reflection();
        CrystalList list;
        list.setReflection(&reflection);
        list.setSpacing(lattice.spacingValue());
        QList<CrystalRow> rows;
        for (int i = 0; i < 4; ++i)
            rows.append(CrystalRow::of(CrystalOptics(14.3 - 0.05 * i, 100 + 12.0 * i, 0, 10), lattice.spacingValue()));
        list.setRows(rows);
        Response r;
        r.setDetector(pixel(0));
        r.setAll(list);
        QCOMPARE(r.size(), std::size_t(4));
        for (std::size_t i = 0; i < 4; ++i) {
            const auto k = static_cast<qsizetype>(i);
            const double theta = list.row(k).surface.angleDeg * kPi / 180;
            QVERIFY2(near(r.resolution(i), list.curve(k)->fwhm(), 1e-12), "the list's curve");
            const double total = r.figures(i).counts + r.figures(i).missed + r.figures(i).blocked;
            const double expected = 1e10 * 10 * 10 * std::sin(theta) * list.curve(k)->integrated();
            QVERIFY2(near(total, expected, 1e-9), what("all its rays", total, expected));
        }
        QVERIFY(list.edit(2, CrystalRow::Energy, u"7900"));
        r.replace(2, list);
        QCOMPARE(r.crystalsTraced(), 5);
        QVERIFY2(near(r.resolution(2), list.curve(2)->fwhm(), 1e-12), "the edited curve");
    }

    // Footprints that share part of the detector are reported both ways.
    void overlappingFootprintsAreReported()
    {
        Response r;
        r.setSource(pointSource(500, 100));
        r.setAll(row(true));
        for (std::size_t i = 0; i < r.size(); ++i) {
            for (const Response::Overlap& o : r.figures(i).overlaps) {
                const Response::Figures& a = r.figures(i);
                const Response::Figures& b = r.figures(static_cast<std::size_t>(o.crystal));
                const double mm = std::min(a.footprintTo, b.footprintTo) - std::max(a.footprintFrom, b.footprintFrom);
                QVERIFY2(near(o.mm, mm, 1e-12), what("overlap", o.mm, mm));
                bool back = false;
                for (const Response::Overlap& p : b.overlaps)
                    back = back || p.crystal == static_cast<int>(i);
                QVERIFY(back);
            }
        }
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestResponse)
#include "tst_response.moc"
