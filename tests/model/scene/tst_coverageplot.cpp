// The coverage picture: bars over the bands, at least a pixel wide, ticks
// at the kinematic energies standing out of them, harmonics lighter, and a
// default view of the crystals' own bands.

#include <QImage>
#include <QPainter>
#include <cmath>

#include "model/plot/ChCoord.h"
#include "model/scene/CoveragePlot.h"
#include "support/TestSupport.h"

namespace {

const QColor kRed(255, 0, 0);

// 300 x 200 pixels over energies 7990 to 8010 and rows 0 to 4.
QImage picture(const QList<CoveragePlot::Bar>& bars)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ChCoord cc;
    cc.setPixelRect(0, 200, 300, 0);
    cc.setRealRect(7990, 0, 8010, 4);
    QPainter p(&image);
    CoveragePlot::draw(&p, &cc, bars);
    return image;
}

int count(const QImage& image, const QColor& colour, int x0 = 0, int x1 = 300)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

} // namespace

class TestCoveragePlot : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void aBarCoversItsBandOnItsRow()
    {
        // 8000 to 8002 eV on row 2: pixels 150 to 180, rows 1.7 to 2.3 are
        // pixels 85 to 115.
        const QImage image = picture({{8000, 8002, 8001, 2, kRed, false}});
        QCOMPARE(image.pixelColor(165, 90), kRed);
        QCOMPARE(image.pixelColor(152, 112), kRed);
        QCOMPARE(image.pixelColor(148, 100), QColor(Qt::white));
        QCOMPARE(image.pixelColor(182, 100), QColor(Qt::white));
        QCOMPARE(image.pixelColor(170, 82), QColor(Qt::white));
        QCOMPARE(image.pixelColor(170, 118), QColor(Qt::white));
        // The tick at 8001 eV (pixel 165) stands out above and below, to
        // rows 2 +- 0.42 (pixels 79 to 121).
        QCOMPARE(image.pixelColor(165, 82), CoveragePlot::tickColour());
        QCOMPARE(image.pixelColor(165, 118), CoveragePlot::tickColour());
        QCOMPARE(image.pixelColor(165, 76), QColor(Qt::white));
        QCOMPARE(count(image, CoveragePlot::tickColour(), 0, 160), 0);
    }

    void aBandNarrowerThanAPixelStillShows()
    {
        const QImage image = picture({{8000.001, 8000.002, 8000.0015, 1, kRed, false}});
        QVERIFY(count(image, kRed) >= 20);
        QCOMPARE(count(image, kRed, 151, 300) + count(image, kRed, 0, 149), 0);
        QVERIFY(count(image, CoveragePlot::tickColour()) > 0);
    }

    void harmonicsAreLighterAndLeftOutOfTheView()
    {
        const QImage image = picture({{7995, 7996, 7995.5, 1, kRed, false}, {8005, 8006, 8005.5, 1, kRed, true}});
        const QColor light = CoveragePlot::harmonicColour(kRed);
        QVERIFY(light != kRed && light.red() == 255 && light.green() > 100);
        QVERIFY(count(image, light, 220, 240) > 0);
        QCOMPARE(count(image, kRed, 220, 240), 0);
        // A harmonic has no tick of its own.
        QCOMPARE(count(image, CoveragePlot::tickColour(), 200, 300), 0);

        const QRectF view = CoveragePlot::fitted({{7995, 7996, 7995.5, 1, kRed, false},
                                                  {7980, 7981, 7980.5, 2, kRed, false},
                                                  {15990, 15992, 15991, 1, kRed, true}});
        QVERIFY(view.left() < 7980 && view.right() > 7996 && view.right() < 8010);
        QVERIFY(view.top() < 0.5 && view.bottom() > 2.5);
    }

    void farAndBrokenBarsDrawNothingWrong()
    {
        const QImage image = picture({{-1e300, 1e300, 0, 1, kRed, false},
                                      {std::nan(""), 8001, 8000, 2, kRed, false},
                                      {8000, 8001, 8000.5, 1000000000, kRed, false}});
        // The one whose band spans everything fills its row across.
        QCOMPARE(image.pixelColor(10, 150), kRed);
        QCOMPARE(image.pixelColor(290, 150), kRed);
        QCOMPARE(image.pixelColor(155, 100), QColor(Qt::white));
        QVERIFY(CoveragePlot::fitted({}).isValid());
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestCoveragePlot)
#include "tst_coverageplot.moc"
