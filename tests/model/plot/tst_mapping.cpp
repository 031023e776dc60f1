#include <QImage>
#include <QPainter>
#include <cmath>

#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/plot/PixelClamp.h"
#include "support/TestSupport.h"

// The real-to-pixel mapping of a canvas and the placement of texts in pixel boxes.
class TestMapping : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void mapsTheViewOntoTheCanvas_data()
    {
        QTest::addColumn<double>("real");
        QTest::addColumn<bool>("isX");
        QTest::addColumn<double>("pixel");
        // A 200 x 100 canvas showing (-10, -10, 20, 20); y grows upwards.
        QTest::newRow("left") << -10.0 << true << 0.0;
        QTest::newRow("right") << 10.0 << true << 200.0;
        QTest::newRow("centre x") << 0.0 << true << 100.0;
        QTest::newRow("bottom") << -10.0 << false << 100.0;
        QTest::newRow("top") << 10.0 << false << 0.0;
        QTest::newRow("outside") << 30.0 << true << 400.0;
    }
    void mapsTheViewOntoTheCanvas()
    {
        QFETCH(double, real);
        QFETCH(bool, isX);
        QFETCH(double, pixel);
        ChCoord cc;
        cc.setPixelRect(0, 100, 200, 0);
        cc.setRealRect(-10, -10, 10, 10);
        QCOMPARE_EQ(isX ? cc.toPixelX(real) : cc.toPixelY(real), pixel);
        QCOMPARE_EQ(isX ? cc.toRealX(pixel) : cc.toRealY(pixel), real);
    }

    // The interpolation takes the quotient of the two ranges first, then the
    // product, then the offset; a different order changes the last digit.
    void quotientBeforeProduct_data()
    {
        QTest::addColumn<int>("conversion");
        QTest::addColumn<double>("argument");
        QTest::addColumn<double>("expected");
        // Pixels 0..3 across, 3..0 down; real 0..10 both ways. The values
        // that the product-first order would give are in the comments.
        QTest::newRow("toPixelX") << 0 << 3.0 << 0.89999999999999991;  // 0.9
        QTest::newRow("toPixelY") << 1 << 4.5 << 1.6500000000000001;   // 1.6499999999999999
        QTest::newRow("toRealX") << 2 << 2.1 << 7.0000000000000009;    // 7
        QTest::newRow("toRealY") << 3 << 0.9 << 7.0000000000000009;    // 7
    }
    void quotientBeforeProduct()
    {
        QFETCH(int, conversion);
        QFETCH(double, argument);
        QFETCH(double, expected);
        ChCoord cc;
        cc.setPixelRect(0, 3, 3, 0);
        cc.setRealRect(0, 0, 10, 10);
        const double got = conversion == 0   ? cc.toPixelX(argument)
                           : conversion == 1 ? cc.toPixelY(argument)
                           : conversion == 2 ? cc.toRealX(argument)
                                             : cc.toRealY(argument);
        QVERIFY2(got == expected, qPrintable(QString::number(got, 'g', 17)));
    }

    void roundTripsAnyCoordinate()
    {
        ChCoord cc;
        cc.setPixelRect(0, 400, 600, 0);
        cc.setRealRect(-3.7, 12.25, 91.3, 48.5);
        for (double x : {-1e6, -3.7, 0.1, 55.5, 1e6}) {
            QVERIFY(std::fabs(cc.toRealX(cc.toPixelX(x)) - x) <= 1e-9 * std::max(1.0, std::fabs(x)));
            QVERIFY(std::fabs(cc.toRealY(cc.toPixelY(x)) - x) <= 1e-9 * std::max(1.0, std::fabs(x)));
        }
        QCOMPARE_EQ(cc.toRealY(200), 30.375);
    }

    void mirroredRangeAndFreshMapper()
    {
        ChCoord cc;
        QCOMPARE_EQ(cc.toPixelX(0.25), 0.25); // unit ranges before the first paint
        QCOMPARE_EQ(cc.toRealY(0.75), 0.75);
        cc.setPixelRect(0, 100, 200, 0);
        cc.setRealRect(10, -10, -10, 10); // x ends swapped: the axis mirrors
        QCOMPARE_EQ(cc.toPixelX(10), 0.0);
        QCOMPARE_EQ(cc.toPixelX(-10), 200.0);
        QCOMPARE_EQ(cc.toPixelX(5), 50.0);
        QCOMPARE_EQ(cc.toRealX(150), -5.0);
        // The setters take the first corner's two coordinates, then the second's.
        cc.setPixelRect(1, 2, 3, 4);
        cc.setRealRect(5, 6, 7, 8);
        QCOMPARE_EQ(cc.pixX0, 1.0);
        QCOMPARE_EQ(cc.pixY0, 2.0);
        QCOMPARE_EQ(cc.pixX1, 3.0);
        QCOMPARE_EQ(cc.pixY1, 4.0);
        QCOMPARE_EQ(cc.realX0, 5.0);
        QCOMPARE_EQ(cc.realY0, 6.0);
        QCOMPARE_EQ(cc.realX1, 7.0);
        QCOMPARE_EQ(cc.realY1, 8.0);
    }

    void pixelConversionIsDefinedForAnyDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("hasPixel");
        QTest::addColumn<int>("pixel");
        QTest::newRow("ordinary") << 12.9 << true << 12;
        QTest::newRow("negative truncates toward zero") << -12.9 << true << -12;
        QTest::newRow("far") << 1e300 << true << 10000000;
        QTest::newRow("far negative") << -1e300 << true << -10000000;
        QTest::newRow("infinite") << double(INFINITY) << false << 0;
        QTest::newRow("nan") << double(NAN) << false << 0;
    }
    void pixelConversionIsDefinedForAnyDouble()
    {
        QFETCH(double, value);
        QFETCH(bool, hasPixel);
        QFETCH(int, pixel);
        const auto p = PixelClamp::toPixel(value);
        QCOMPARE(p.has_value(), hasPixel);
        if (hasPixel)
            QCOMPARE(*p, pixel);
    }

    void aFarSegmentKeepsItsDirection()
    {
        const auto line = PixelClamp::line(0, 0, 1e300, 1e300);
        QVERIFY(line);
        QCOMPARE(line->p1(), QPoint(0, 0));
        QCOMPARE(line->x2(), line->y2());
        QVERIFY(!PixelClamp::line(0, 0, NAN, 5));
        QVERIFY(!PixelClamp::line(2e7, 2e7, 3e7, 3e7)); // entirely outside
        const auto plain = PixelClamp::line(1.7, 2.2, 30.9, -4.5);
        QCOMPARE(*plain, QLine(1, 2, 30, -4));
    }

    // Text placement -----------------------------------------------------

    // The fitted size makes the text as large as the box allows in its
    // tighter direction, and never larger than the cap.
    void fittingShrinksLongTextsAndCapsShortOnes()
    {
        REQUIRE_TEST_FONT();
        QImage image(400, 100, QImage::Format_RGB32);
        QPainter p(&image);
        const QFont font;
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        const QRectF box(0, 0, 200, 20);
        const auto fitted = [&](const QString& text, double cap) {
            return DrawText::fittedPointSize(&p, box, font, flags, text, cap);
        };
        // The text's extent at a size, as the painter lays it out.
        const auto extent = [&](const QString& text, double size) {
            QFont work(font);
            work.setPointSizeF(size);
            p.setFont(work);
            return p.boundingRect(QRectF(0, 0, 5000, 5000), flags, text).size();
        };

        // A short text fills the box's height and leaves width over.
        const QString shortText = QStringLiteral("5");
        const double uncapped = fitted(shortText, 0);
        const QSizeF shortExtent = extent(shortText, uncapped);
        QVERIFY2(std::abs(shortExtent.height() - box.height()) <= 0.1 * box.height(),
                 qPrintable(QString::number(shortExtent.height())));
        QVERIFY(shortExtent.width() < box.width() / 2);
        // A cap below the fit holds; one above it changes nothing.
        QCOMPARE(fitted(shortText, uncapped / 2), uncapped / 2);
        QCOMPARE(fitted(shortText, uncapped * 2), uncapped);

        // A long text fills the box's width, at a size far below the short one's.
        const QString longText(200, QLatin1Char('W'));
        const double longSize = fitted(longText, 10);
        QVERIFY(longSize > 0);
        QVERIFY(longSize < uncapped / 4);
        const QSizeF longExtent = extent(longText, longSize);
        QVERIFY2(std::abs(longExtent.width() - box.width()) <= 0.1 * box.width(),
                 qPrintable(QString::number(longExtent.width())));
        QVERIFY(longExtent.height() <= box.height());

        // An empty text measures nothing: ratio 1, so 10 points, or the cap.
        QCOMPARE(fitted(QString(), 0), 10.0);
        QCOMPARE(fitted(QString(), 8), 8.0);
        QCOMPARE(DrawText::fittedPointSize(&p, QRectF(0, 0, 0, 20), font, flags, QStringLiteral("x"), 10), 0.0);
    }

    void drawInRectNormalisesTheBoxAndRestoresTheFont()
    {
        REQUIRE_TEST_FONT();
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QFont callerFont;
        callerFont.setPointSizeF(7);
        p.setFont(callerFont);
        DrawText drawer;
        QRectF box(150, 60, -100, -40);
        const QRectF fitted = drawer.drawInRect(&p, box, callerFont, Qt::AlignLeft | Qt::AlignTop, 1,
                                                QStringLiteral("Kirondel"), 10);
        QCOMPARE(box, QRectF(50, 20, 100, 40));
        QCOMPARE(p.font().pointSizeF(), 7.0);
        QVERIFY(fitted.width() > 0);
        QCOMPARE(fitted.topLeft(), QPointF(50, 20));
        QRectF plainBox(10, 10, 50, 20);
        QCOMPARE(drawer.drawInRect(&p, plainBox, callerFont, Qt::AlignLeft, 0, QStringLiteral("x"), 10), QRectF());
        QCOMPARE(p.font().pointSizeF(), 7.0);
        // A zero-wide box fits to 0 points, which the font refuses: it keeps 10.
        QRectF thin(10, 10, 0, 20);
        drawer.drawInRect(&p, thin, callerFont, Qt::AlignLeft, 1, QStringLiteral("x"), 10);
        QCOMPARE(p.font().pointSizeF(), 7.0);
        p.end();
        // Something was drawn inside the normalised box.
        bool inked = false;
        for (int y = 20; y < 60 && !inked; ++y)
            for (int x = 50; x < 150 && !inked; ++x)
                inked = image.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(inked);
    }

    // A text box far off the canvas or at a position that is not a number
    // leaves the canvas untouched, in both modes, and the caller's font is
    // back afterwards. The same text in an ordinary box does draw.
    void farOrNonFiniteBoxesDrawNothing_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("fitMode");
        QTest::addColumn<bool>("inked");
        for (int fitMode : {0, 1}) {
            const QByteArray mode = fitMode == 1 ? ", fitted" : ", as given";
            QTest::newRow("ordinary box" + mode) << 10.0 << 10.0 << fitMode << true;
            for (double v : {1e300, -1e300, double(NAN), double(INFINITY), -double(INFINITY)}) {
                const QByteArray value = QByteArray::number(v);
                QTest::newRow("x " + value + mode) << v << 10.0 << fitMode << false;
                QTest::newRow("y " + value + mode) << 10.0 << v << fitMode << false;
            }
        }
    }
    void farOrNonFiniteBoxesDrawNothing()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, fitMode);
        QFETCH(bool, inked);
        QImage untouched(100, 100, QImage::Format_RGB32);
        untouched.fill(Qt::white);
        QImage image = untouched;
        QFont callerFont;
        callerFont.setPointSizeF(9);
        {
            QPainter p(&image);
            p.setPen(Qt::black);
            p.setFont(callerFont);
            DrawText drawer;
            QRectF box(x, y, 100, 20);
            drawer.drawInRect(&p, box, callerFont, Qt::AlignLeft | Qt::AlignVCenter, fitMode, QStringLiteral("12"),
                              10);
            QCOMPARE(p.font(), callerFont);
        }
        QCOMPARE(image != untouched, inked);
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestMapping)
#include "tst_mapping.moc"
