// What the crystals reflect, on the real window: the Bandwidth column at
// each crystal's energy, following every edit; the Coverage read-out of
// the bands; and the Energy Coverage window drawing them.

#include <QImage>
#include <QTemporaryDir>

#include "gui/app/MainMenu.h"
#include "model/physics/EnergyCoverage.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {

// The bands as the figures give them, for working the read-out out here.
struct Bands {
    double lower[2];
    double upper[2];
};

Bands bandsOf(const Body& body)
{
    Bands b{};
    for (int i = 0; i < 2; ++i) {
        const Physics::Figures& f = body.crystalList.figures(i);
        b.lower[i] = f.energy + f.energyShift - f.bandwidth / 2;
        b.upper[i] = f.energy + f.energyShift + f.bandwidth / 2;
    }
    return b;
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
    // Si(111) with its Debye-Waller factor: the reference bandwidths, to
    // within 1 %, in the column of the crystal whose energy is typed.
    void theBandwidthColumnShowsTheDarwinBand_data()
    {
        QTest::addColumn<QString>("energy");
        QTest::addColumn<double>("bandwidth"); // eV; < 0: none
        QTest::newRow("Cu K alpha") << "8048" << 1.070;
        QTest::newRow("12.7 keV") << "12700" << 1.667;
        QTest::newRow("20.368 keV") << "20368" << 2.659;
        QTest::newRow("below the cut-off") << "1000" << -1.0;
    }
    void theBandwidthColumnShowsTheDarwinBand()
    {
        QFETCH(QString, energy);
        QFETCH(double, bandwidth);
        Body body;
        editCrystal(body, 2, "Energy", energy);
        QLineEdit* shown = body.crystals[2]->Bandwidth;
        QVERIFY(shown->isReadOnly());
        if (bandwidth < 0) {
            QCOMPARE(shown->text(), QStringLiteral("–"));
            QVERIFY(shown->toolTip().startsWith(QStringLiteral("Not available")));
            return;
        }
        bool ok = false;
        const double value = shown->text().toDouble(&ok);
        QVERIFY2(ok && std::abs(value - bandwidth) <= 0.01 * bandwidth, qPrintable(shown->text()));
        QCOMPARE(shown->text(), QString::number(value, 'f', 4));
        for (const char* part : {"µrad", "arcsec", "|F_H| / |F_0|", "Refraction shift"})
            QVERIFY2(shown->toolTip().contains(QString::fromUtf8(part)), qPrintable(shown->toolTip()));
        // The other crystals keep theirs.
        QCOMPARE(body.crystals[1]->Bandwidth->text(), Body().crystals[1]->Bandwidth->text());
    }

    void aForbiddenReflectionPassesNoBand()
    {
        Body body;
        typeInto(body.MC, "IndexH", QStringLiteral("2"));
        typeInto(body.MC, "IndexK", QStringLiteral("0"));
        typeInto(body.MC, "IndexL", QStringLiteral("0"));
        QVERIFY(body.MC->IndexH->toolTip().startsWith(QStringLiteral("Forbidden")));
        for (const ACrystal* c : std::as_const(body.crystals))
            QCOMPARE(c->Bandwidth->text(), QStringLiteral("0.0000"));
        // InP(200): strong, since In and P differ by 34 electrons.
        body.MC->SelCrystal->setCurrentIndex(4);
        QVERIFY(body.MC->IndexH->toolTip().isEmpty());
        QVERIFY(body.crystals[0]->Bandwidth->text().toDouble() > 0.1);
    }

    void theCoverageReadOutFollowsTheBands()
    {
        // Two crystals 0.5 eV apart: their bands of about an eV overlap.
        auto body = makeBody(layout(3, "2", "8000", "-0.5"));
        Bands b = bandsOf(*body);
        QVERIFY(b.upper[1] > b.lower[0]);
        QCOMPARE(body->Coverage->text(), QStringLiteral("Coverage: 100.0 %, no gap"));

        // 10 eV apart: a gap between them of 10 eV less half of each band.
        typeInto(body->CA, "DE", QStringLiteral("-10"));
        b = bandsOf(*body);
        const double gap = b.lower[0] - b.upper[1];
        const double span = b.upper[0] - b.lower[1];
        const double covered = (b.upper[0] - b.lower[0]) + (b.upper[1] - b.lower[1]);
        QVERIFY(gap > 8 && gap < 9);
        QCOMPARE(body->Coverage->text(), QStringLiteral("Coverage: %1 %, widest gap %2 eV")
                                             .arg(QString::number(100 * covered / span, 'f', 1),
                                                  QString::number(gap, 'f', 4)));

        // An edit of one crystal moves its band, and the read-out with it.
        editCrystal(*body, 1, "Energy", QStringLiteral("7999.5"));
        QCOMPARE(body->Coverage->text(), QStringLiteral("Coverage: 100.0 %, no gap"));
        // No crystal reflects: nothing to cover.
        typeInto(body->CA, "StartE", QStringLiteral("1000"));
        QCOMPARE(body->Coverage->text(), QStringLiteral("Coverage: –"));
    }

    void theCoverageWindowDrawsTheBands()
    {
        auto body = makeBody(layout(3, "4", "8000", "-3"));
        DispABase& w = body->coverageWindow;
        QVERIFY(body->plotWindows().contains(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Energy Coverage"));
        QVERIFY(w.isVisible());
        // Its default view frames every band and row.
        QVERIFY(w.realC0.left() < 8000 - 9 && w.realC0.right() > 8000.5);
        QVERIFY(w.realC0.top() <= 0 && w.realC0.bottom() >= 5);
        w.realC = w.realC0;
        for (qsizetype i = 0; i < body->crystalList.size(); ++i)
            QVERIFY2(pixelsOf(w, body->crystalList.colour(i).rgb()) > 20, qPrintable(QString::number(i)));
        // The band follows an edit of its crystal's energy out of the view.
        const QRgb third = body->crystalList.colour(2).rgb();
        editCrystal(*body, 2, "Energy", QStringLiteral("9500"));
        QCOMPARE(pixelsOf(w, third), 0);
        body->ScaleReset->click();
        QVERIFY(pixelsOf(w, third) > 0);
        QVERIFY(w.realC0.right() > 9500);

        // A view the user has taken stays through an edit of one crystal...
        const QRectF taken(8000, 0, 100, 5);
        w.realC = taken;
        editCrystal(*body, 2, "Energy", QStringLiteral("9400"));
        QCOMPARE(w.realC, taken);
        // ...and a new row of crystals is shown whole at once.
        typeInto(body->CA, "Num", QStringLiteral("8"));
        QCOMPARE(body->crystals.size(), 8);
        QCOMPARE(w.realC, w.realC0);
        for (qsizetype i = 0; i < body->crystalList.size(); ++i)
            QVERIFY2(pixelsOf(w, body->crystalList.colour(i).rgb()) > 0, qPrintable(QString::number(i)));
    }

    void theTableCarriesTheBandwidth()
    {
        QTemporaryDir dir;
        Body body;
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        QVERIFY(body.menu->exportTable(path));
        const QStringList lines = TestSupport::fileLines(path);
        QVERIFY(lines[0].endsWith(QStringLiteral(",bandwidth_eV\r")) || lines[0].endsWith(QStringLiteral(",bandwidth_eV")));
        for (qsizetype i = 0; i < body.crystals.size(); ++i) {
            const QString last = lines[i + 1].trimmed().section(QLatin1Char(','), -1);
            QCOMPARE(QString::number(last.toDouble(), 'f', 4), body.crystals[i]->Bandwidth->text());
        }
    }
};

KIRONDEL_GUI_TEST_MAIN(TestCoverage)
#include "tst_coverage.moc"
