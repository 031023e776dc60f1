// What the crystals reflect, on the real window: the Bandwidth column at
// each crystal's energy, following every edit; the Coverage read-out of
// the bands; and the Energy Coverage window drawing them.

#include <QHelpEvent>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <cmath>

#include "gui/app/MainMenu.h"
#include "model/history/LayoutHistory.h"
#include "model/physics/EnergyCoverage.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {

// The FWHM bands of the first two crystals' curves, for working the
// read-out out here.
struct Bands {
    double lower[2];
    double upper[2];
};

Bands bandsOf(const Body& body)
{
    Bands b{};
    for (int i = 0; i < 2; ++i) {
        const Physics::CrystalCurve& c = *body.crystalList.curve(i);
        b.lower[i] = c.lowerHalf();
        b.upper[i] = c.upperHalf();
    }
    return b;
}

// The Coverage read-out without its mean reflectivity.
QString coverageOf(const Body& body)
{
    return body.Coverage->text().section(QStringLiteral(", mean reflectivity"), 0, 0);
}

// How many pixels of the window's picture have this colour.
int pixelsOf(DispABase& w, QRgb colour)
{
    const QImage image = paintWindow(w, QSize(600, 400));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    return n;
}

} // namespace

class TestCoverage : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Si(111), sigma: the Bandwidth column is the FWHM in energy of the
    // crystal's rocking curve at its angle, 1.04-1.09 times the Darwin band
    // for a perfect, weakly absorbing crystal; at 8 keV the textbook FWHM is
    // about 7.4 arcsec and the peak 93-95 %.
    void theColumnsShowTheRockingCurve_data()
    {
        QTest::addColumn<QString>("energy");
        QTest::addColumn<double>("arcsec"); // the FWHM in angle to within 2 %, or 0: not checked
        QTest::addColumn<double>("lowestPeak"); // per cent
        QTest::addColumn<double>("highestPeak");
        QTest::newRow("Cu K alpha") << "8048" << 7.4 << 93.0 << 95.0;
        QTest::newRow("12.7 keV") << "12700" << 0.0 << 95.0 << 99.0;
        QTest::newRow("20.368 keV") << "20368" << 0.0 << 96.0 << 100.0;
    }
    void theColumnsShowTheRockingCurve()
    {
        QFETCH(QString, energy);
        QFETCH(double, arcsec);
        QFETCH(double, lowestPeak);
        QFETCH(double, highestPeak);
        Body body;
        typeIntoCell(body, 2, "Energy", energy);
        QVERIFY(!cellEditable(body, 2, "Bandwidth") && !cellEditable(body, 2, "Reflectivity"));
        const QString width = cellText(body, 2, "Bandwidth");
        const QString peak = cellText(body, 2, "Reflectivity");
        const Physics::Figures& f = body.crystalList.figures(2);
        bool ok = false;
        const double fwhm = width.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(width, QString::number(fwhm, 'f', 4));
        QVERIFY2(fwhm > 1.04 * f.bandwidth && fwhm < 1.09 * f.bandwidth,
                 qPrintable(width + QStringLiteral(" against ") + QString::number(f.bandwidth)));
        if (arcsec > 0) {
            const double theta = f.braggAngleDeg * M_PI / 180;
            const double angle = fwhm / (f.energy / std::tan(theta)) * 180 / M_PI * 3600;
            QVERIFY2(std::abs(angle - arcsec) <= 0.02 * arcsec, qPrintable(QString::number(angle)));
        }
        const double percent = peak.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(peak, QString::number(percent, 'f', 1));
        QVERIFY2(percent >= lowestPeak && percent <= highestPeak, qPrintable(peak));

        // Resting the pointer on either field tells the whole curve.
        for (const char* field : {"Bandwidth", "Reflectivity"}) {
            const QString tip = cellToolTip(body, 2, field);
            for (const char* part : {"FWHM (σ)", "µrad", "arcsec", "ω_D", "|F_H| / |F_0|", "R_int",
                                     "Peak reflectivity σ", "π", "Refraction shift", "Extinction length",
                                     "absorption depth"})
                QVERIFY2(tip.contains(QString::fromUtf8(part)), qPrintable(tip));
            QVERIFY2(!tip.contains(QStringLiteral("secondary")), qPrintable(tip));
        }
        // The other crystals keep theirs.
        Body other;
        QCOMPARE(cellText(body, 1, "Bandwidth"), cellText(other, 1, "Bandwidth"));
    }

    // An edit works out the edited crystal's curve alone; a change of the
    // curve settings works out every crystal's once, and moves none.
    void anEditWorksOutOneCurve()
    {
        auto body = makeBody(layout(3, "100"));
        const long long before = body->crystalList.curvesComputed();
        typeIntoCell(*body, 40, "Energy", QStringLiteral("7420"));
        QCOMPARE(body->crystalList.curvesComputed(), before + 1);
        const QList<CrystalRow> rows = body->crystalList.rows();
        typeInto(body->MC, "Thickness", QStringLiteral("30"));
        QCOMPARE(body->crystalList.curvesComputed(), before + 1 + 100);
        QVERIFY(body->crystalList.rows() == rows);
    }

    void aCrystalThatReflectsNothingShowsWhy()
    {
        Body body;
        typeIntoCell(body, 2, "Energy", QStringLiteral("1000"));
        for (const char* field : {"Bandwidth", "Reflectivity"}) {
            QCOMPARE(cellText(body, 2, field), QStringLiteral("–"));
            const QString tip = cellToolTip(body, 2, field);
            QVERIFY2(tip.startsWith(QStringLiteral("Not available")), qPrintable(tip));
        }
    }

    void aForbiddenReflectionPassesNoBand()
    {
        Body body;
        typeInto(body.MC, "IndexH", QStringLiteral("2"));
        typeInto(body.MC, "IndexK", QStringLiteral("0"));
        typeInto(body.MC, "IndexL", QStringLiteral("0"));
        QVERIFY(body.MC->IndexH->toolTip().startsWith(QStringLiteral("Forbidden")));
        for (int i = 0; i < body.crystalList.size(); ++i) {
            QCOMPARE(cellText(body, i, "Bandwidth"), QStringLiteral("–"));
            QCOMPARE(cellText(body, i, "Reflectivity"), QStringLiteral("–"));
        }
        QCOMPARE(body.Coverage->text(), QStringLiteral("Coverage: –"));
        // InP(200): strong, since In and P differ by 34 electrons.
        body.MC->SelCrystal->setCurrentIndex(4);
        QVERIFY(body.MC->IndexH->toolTip().isEmpty());
        QVERIFY(cellText(body, 0, "Bandwidth").toDouble() > 0.1);
    }

    // Si(333) at 8388 eV stands at 2 theta_B = 90 degrees: pi polarisation
    // is not reflected at all, and an unpolarised beam gets half of sigma.
    void thePolarisationChangesWhatIsReflected()
    {
        Body body;
        for (const char* index : {"IndexH", "IndexK", "IndexL"})
            typeInto(body.MC, index, QStringLiteral("3"));
        typeIntoCell(body, 0, "Energy", QStringLiteral("8388"));
        const double sigma = cellText(body, 0, "Reflectivity").toDouble();
        QVERIFY2(sigma > 50, qPrintable(cellText(body, 0, "Reflectivity")));
        const QString sigmaWidth = cellText(body, 0, "Bandwidth");
        const int steps = body.history->stack.count();

        body.MC->Polarisation->setFocus();
        QTest::keyClick(body.MC->Polarisation, Qt::Key_Down);
        QCOMPARE(body.MC->Polarisation->currentText(), QStringLiteral("π"));
        QCOMPARE(cellText(body, 0, "Bandwidth"), QStringLiteral("–"));
        QCOMPARE(cellText(body, 0, "Reflectivity"), QStringLiteral("–"));
        QVERIFY2(cellToolTip(body, 0, "Bandwidth").startsWith(QStringLiteral("No reflection for π")),
                 qPrintable(cellToolTip(body, 0, "Bandwidth")));
        // The crystals stay where they are: only the curves change.
        QCOMPARE(body.history->stack.count(), steps + 1);
        QCOMPARE(body.history->stack.undoText(), QStringLiteral("Edit Polarisation"));

        QTest::keyClick(body.MC->Polarisation, Qt::Key_Down);
        QCOMPARE(body.MC->Polarisation->currentText(), QStringLiteral("unpolarised"));
        const double mean = cellText(body, 0, "Reflectivity").toDouble();
        QVERIFY2(std::abs(mean - sigma / 2) < 0.5, qPrintable(cellText(body, 0, "Reflectivity")));
        QCOMPARE(cellText(body, 0, "Bandwidth"), sigmaWidth);

        // Undo goes back through pi to sigma.
        body.history->stack.undo();
        QCOMPARE(body.MC->Polarisation->currentText(), QStringLiteral("π"));
        QCOMPARE(cellText(body, 0, "Reflectivity"), QStringLiteral("–"));
        body.history->stack.undo();
        QCOMPARE(body.MC->Polarisation->currentText(), QStringLiteral("σ"));
        QCOMPARE(cellText(body, 0, "Reflectivity").toDouble(), sigma);
    }

    // Graphite as HOPG: its mosaic of 0.4 degrees passes a band a hundred
    // times the perfect crystal's, at a lower peak; typed 0, it is perfect.
    void aMosaicCrystalPassesAWideBand()
    {
        Body body;
        body.MC->SelCrystal->setCurrentIndex(13);
        QCOMPARE(body.MC->SelCrystal->currentText(), QStringLiteral("Graphite (HOPG)"));
        QCOMPARE(body.MC->Mosaic->text(), QStringLiteral("0.4"));
        QCOMPARE(body.MC->Thickness->text(), QStringLiteral("1000"));
        typeInto(body.MC, "IndexH", QStringLiteral("0"));
        typeInto(body.MC, "IndexK", QStringLiteral("0"));
        typeInto(body.MC, "IndexL", QStringLiteral("2"));
        typeIntoCell(body, 0, "Energy", QStringLiteral("8000"));
        const double mosaicWidth = cellText(body, 0, "Bandwidth").toDouble();
        const double mosaicPeak = cellText(body, 0, "Reflectivity").toDouble();
        // An independent Bacon-Lowde figure: about 323 eV at 8 keV, peak 28-42 %.
        QVERIFY2(mosaicWidth > 290 && mosaicWidth < 356, qPrintable(cellText(body, 0, "Bandwidth")));
        QVERIFY2(mosaicPeak > 28 && mosaicPeak < 42, qPrintable(cellText(body, 0, "Reflectivity")));
        QVERIFY2(cellToolTip(body, 0, "Bandwidth").contains(QStringLiteral("secondary extinction length")),
                 qPrintable(cellToolTip(body, 0, "Bandwidth")));

        typeInto(body.MC, "Mosaic", QStringLiteral("0"));
        QCOMPARE(body.history->stack.undoText(), QStringLiteral("Edit Mosaic"));
        const double perfectWidth = cellText(body, 0, "Bandwidth").toDouble();
        QVERIFY2(perfectWidth > 0 && perfectWidth < mosaicWidth / 100, qPrintable(cellText(body, 0, "Bandwidth")));
        body.history->stack.undo();
        QCOMPARE(body.MC->Mosaic->text(), QStringLiteral("0.4"));
        QCOMPARE(cellText(body, 0, "Bandwidth").toDouble(), mosaicWidth);

        // A thin plate reflects less.
        typeInto(body.MC, "Thickness", QStringLiteral("10"));
        QCOMPARE(body.history->stack.undoText(), QStringLiteral("Edit Thickness"));
        QVERIFY2(cellText(body, 0, "Reflectivity").toDouble() < mosaicPeak / 2,
                 qPrintable(cellText(body, 0, "Reflectivity")));
        body.history->stack.undo();
        QCOMPARE(cellText(body, 0, "Reflectivity").toDouble(), mosaicPeak);
        // Blocks as thick as the crystal spread by 0.4 degrees: a perfect
        // crystal's band smeared over the spread, its peak far lower.
        QCOMPARE(body.MC->Block->text(), QStringLiteral("0.2"));
        typeInto(body.MC, "Block", QStringLiteral("0"));
        QCOMPARE(body.history->stack.undoText(), QStringLiteral("Edit Block"));
        QVERIFY2(cellText(body, 0, "Reflectivity").toDouble() < mosaicPeak / 10,
                 qPrintable(cellText(body, 0, "Reflectivity")));
        body.history->stack.undo();
        QCOMPARE(body.MC->Block->text(), QStringLiteral("0.2"));
        QCOMPARE(cellText(body, 0, "Reflectivity").toDouble(), mosaicPeak);
        // Another preset brings its own: a perfect, thick crystal.
        body.MC->SelCrystal->setCurrentIndex(0);
        QCOMPARE(body.MC->Mosaic->text(), QStringLiteral("0"));
        QCOMPARE(body.MC->Thickness->text(), QStringLiteral("0"));
        QCOMPARE(body.MC->Block->text(), QStringLiteral("0"));
    }

    // What an independent code gives for the default row (Si(111), ten
    // crystals 15 eV apart from 8 keV, sigma) and for the same row in HOPG.
    void theCoverageReadOutTellsTheMeanReflectivity()
    {
        Body body;
        const QRegularExpression form(QStringLiteral("^Coverage: ([0-9.]+) %, widest gap [0-9.]+ eV, mean reflectivity ([0-9.]+) %$"));
        QRegularExpressionMatch m = form.match(body.Coverage->text());
        QVERIFY2(m.hasMatch(), qPrintable(body.Coverage->text()));
        QVERIFY2(std::abs(m.captured(1).toDouble() - 8.3) < 0.5, qPrintable(body.Coverage->text()));
        QVERIFY2(std::abs(m.captured(2).toDouble() - 9.2) < 0.5, qPrintable(body.Coverage->text()));

        body.MC->SelCrystal->setCurrentIndex(13);
        typeInto(body.MC, "IndexH", QStringLiteral("0"));
        typeInto(body.MC, "IndexK", QStringLiteral("0"));
        typeInto(body.MC, "IndexL", QStringLiteral("2"));
        const QRegularExpression full(QStringLiteral("^Coverage: 100.0 %, no gap, mean reflectivity ([0-9.]+) %$"));
        m = full.match(body.Coverage->text());
        QVERIFY2(m.hasMatch(), qPrintable(body.Coverage->text()));
        QVERIFY2(std::abs(m.captured(1).toDouble() - 36) < 3.6, qPrintable(body.Coverage->text()));
    }

    void theCoverageReadOutFollowsTheBands()
    {
        // Two crystals 0.5 eV apart: their bands of about an eV overlap.
        auto body = makeBody(layout(3, "2", "8000", "-0.5"));
        Bands b = bandsOf(*body);
        QVERIFY(b.upper[1] > b.lower[0]);
        QCOMPARE(coverageOf(*body), QStringLiteral("Coverage: 100.0 %, no gap"));

        // 10 eV apart: a gap between them of 10 eV less half of each band.
        typeInto(body->CA, "DE", QStringLiteral("-10"));
        b = bandsOf(*body);
        const double gap = b.lower[0] - b.upper[1];
        const double span = b.upper[0] - b.lower[1];
        const double covered = (b.upper[0] - b.lower[0]) + (b.upper[1] - b.lower[1]);
        QVERIFY(gap > 8 && gap < 9);
        QCOMPARE(coverageOf(*body), QStringLiteral("Coverage: %1 %, widest gap %2 eV")
                                             .arg(QString::number(100 * covered / span, 'f', 1),
                                                  QString::number(gap, 'f', 4)));

        // An edit of one crystal moves its band, and the read-out with it.
        typeIntoCell(*body, 1, "Energy", QStringLiteral("7999.5"));
        QTRY_COMPARE(coverageOf(*body), QStringLiteral("Coverage: 100.0 %, no gap"));
        // No crystal reflects: nothing to cover.
        typeInto(body->CA, "StartE", QStringLiteral("1000"));
        QCOMPARE(body->Coverage->text(), QStringLiteral("Coverage: –"));
    }

    void theCoverageWindowDrawsTheCurves()
    {
        auto body = makeBody(layout(3, "4", "8000", "-3"));
        DispABase& w = body->coverageWindow;
        QVERIFY(body->plotWindows().contains(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Energy Coverage"));
        QVERIFY(w.isVisible());
        // Its default view frames every crystal's band, and reflectivity
        // from 0 to 1.
        for (qsizetype i = 0; i < body->crystalList.size(); ++i) {
            const Physics::CrystalCurve& c = *body->crystalList.curve(i);
            QVERIFY(w.realC0.left() < c.lowerHalf() && w.realC0.right() > c.upperHalf());
        }
        QVERIFY(w.realC0.top() < 0 && w.realC0.bottom() > 1);
        w.realC = w.realC0;
        for (qsizetype i = 0; i < body->crystalList.size(); ++i)
            QVERIFY2(pixelsOf(w, body->crystalList.colour(i).rgb()) > 5, qPrintable(QString::number(i)));
        // The curve follows an edit of its crystal's energy out of the view.
        const QRgb third = body->crystalList.colour(2).rgb();
        typeIntoCell(*body, 2, "Energy", QStringLiteral("9500"));
        QCOMPARE(pixelsOf(w, third), 0);
        body->ScaleReset->click();
        QVERIFY(pixelsOf(w, third) > 0);
        QVERIFY(w.realC0.right() > 9500);

        // A view the user has taken stays through an edit of one crystal...
        const QRectF taken(8000, 0, 100, 1);
        w.realC = taken;
        typeIntoCell(*body, 2, "Energy", QStringLiteral("9400"));
        QCOMPARE(w.realC, taken);
        // ...and a new row of crystals is shown whole at once.
        typeInto(body->CA, "Num", QStringLiteral("8"));
        QCOMPARE(body->crystalList.size(), 8);
        QCOMPARE(w.realC, w.realC0);
        for (qsizetype i = 0; i < body->crystalList.size(); ++i)
            QVERIFY2(pixelsOf(w, body->crystalList.colour(i).rgb()) > 0, qPrintable(QString::number(i)));
        // A mosaic spread widens every band at once: they are shown anew.
        w.realC = taken;
        typeInto(body->MC, "Mosaic", QStringLiteral("0.3"));
        QCOMPARE(w.realC, w.realC0);
        for (qsizetype i = 0; i < body->crystalList.size(); ++i) {
            const Physics::CrystalCurve& c = *body->crystalList.curve(i);
            QVERIFY(w.realC0.left() < c.lowerHalf() && w.realC0.right() > c.upperHalf());
        }
    }

    // Resting the pointer over the coverage window tells the energy under
    // it and which crystal reflects it best; leaving the window ends it.
    void hoveringTheCoverageWindowReadsTheEnergy()
    {
        auto body = makeBody(layout(3, "4", "8000", "-3"));
        DispABase& w = body->coverageWindow;
        const QSize size(600, 400);
        QVERIFY(showCanvas(w, size));
        const ChCoord& cc = w.canvas.coord;
        // The third crystal's peak.
        const Physics::CrystalCurve& c = *body->crystalList.curve(2);
        const double peak = c.energy() + c.figures().peakAt * c.evPerRad();
        const int x = static_cast<int>(std::floor(cc.toPixelX(peak)));
        const QImage before = paintWindow(w, size);
        sendMove(&w.canvas, QPoint(x, 200));
        const double energy = cc.toRealX(x);
        const QString text = body->coverage().hoverText(energy);
        QVERIFY2(text.startsWith(QString::number(energy, 'f', 2) + QStringLiteral(" eV: crystal 3 reflects ")),
                 qPrintable(text));
        const QImage hovered = paintWindow(w, size);
        QVERIFY(hovered != before);
        // Between the second and third crystals the better of the two.
        const Physics::CrystalCurve& second = *body->crystalList.curve(1);
        const double between = (second.upperHalf() + c.lowerHalf()) / 2;
        const int best = second.reflectivity(between) > c.reflectivity(between) ? 2 : 3;
        QVERIFY2(body->coverage().hoverText(between).contains(QStringLiteral("crystal %1 reflects").arg(best)),
                 qPrintable(body->coverage().hoverText(between)));
        QVERIFY(body->coverage().hoverText(1000).endsWith(QStringLiteral("no crystal reflects")));
        // The pointer leaves: the picture is as before.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&w.canvas, &leave);
        QCOMPARE(paintWindow(w, size), before);
        // A right drag measures nothing here.
        const QString measured = body->MeasLength->text();
        drag(&w.canvas, Qt::RightButton, QPoint(100, 100), QPoint(300, 200));
        QCOMPARE(body->measureLine.length, 1.0);
        QCOMPARE(body->MeasLength->text(), measured);
    }

    void theTableCarriesTheCurves()
    {
        QTemporaryDir dir;
        Body body;
        typeInto(body.MC, "Thickness", QStringLiteral("20"));
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        QVERIFY(body.menu->exportTable(path));
        const QStringList lines = TestSupport::fileLines(path);
        QVERIFY2(lines[0].contains(QStringLiteral(",bandwidth_eV,peak_reflectivity,integrated_reflectivity_urad,")),
                 qPrintable(lines[0]));
        for (qsizetype i = 0; i < body.crystalList.size(); ++i) {
            const QStringList cells = lines[i + 1].trimmed().split(QLatin1Char(','));
            QCOMPARE(QString::number(cells[13].toDouble(), 'f', 4), cellText(body, i, "Bandwidth"));
            QCOMPARE(QString::number(cells[14].toDouble() * 100, 'f', 1), cellText(body, i, "Reflectivity"));
            const Physics::CrystalCurve& c = *body.crystalList.curve(i);
            QCOMPARE(cells[15].toDouble(), c.figures().integrated * 1e6);
            // Worked out for the thickness typed.
            QCOMPARE(cells[23], QStringLiteral("20"));
        }
    }
};

KIRONDEL_GUI_TEST_MAIN(TestCoverage)
#include "tst_coverage.moc"
