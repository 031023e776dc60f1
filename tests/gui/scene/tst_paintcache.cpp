// The pictures of the plot windows are the same whether their layers are
// kept or every paint draws the whole scene: after one edit, after repeated
// edits of one crystal, after edits that alternate between crystals and
// move on to others, with trails, a highlighted shape and a moved view, at
// 10 crystals (drawn whole), 30, 100 and 1,000, in both pixel formats the
// windows paint into.

#include <QImage>

#include "model/scene/BandedPaint.h"
#include "model/scene/SceneLayers.h"
#include "support/GuiSupport.h"

using GuiSupport::typeInto;

namespace {

// The four windows painted twice: with the layers, the kept picture and
// bands on all cores, and whole by one painter.
void compareWithLayersOff(Body& body, QImage::Format format, const QString& step)
{
    for (DispABase* w : body.plotWindows()) {
        const QSize size = w->canvas.size();
        SceneLayers::setEnabled(true);
        BandedPaint::setEnabled(true);
        const QImage kept = GuiSupport::paintWindow(*w, size, format);
        SceneLayers::setEnabled(false);
        BandedPaint::setEnabled(false);
        const QImage drawn = GuiSupport::paintWindow(*w, size, format);
        SceneLayers::setEnabled(true);
        BandedPaint::setEnabled(true);
        if (kept != drawn) {
            int differ = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    differ += kept.pixel(x, y) != drawn.pixel(x, y);
            QFAIL(qPrintable(QStringLiteral("%1, window \"%2\": %3 pixels differ")
                                 .arg(step, w->windowTitle())
                                 .arg(differ)));
        }
    }
}

}

class TestPaintCache : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        SceneLayers::setEnabled(true);
        BandedPaint::setEnabled(true);
        BandedPaint::setBands(0);
    }

    void layersPaintWhatTheWholeSceneDoes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("format");
        for (int n : {10, 30, 100, 1000}) {
            for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                QTest::addRow("%d crystals, %s", n, f == QImage::Format_RGB32 ? "RGB32" : "ARGB32 premultiplied")
                    << n << int(f);
        }
    }
    void layersPaintWhatTheWholeSceneDoes()
    {
        QFETCH(int, n);
        QFETCH(int, format);
        const auto f = static_cast<QImage::Format>(format);
        auto body = GuiSupport::makeBody(GuiSupport::layout(3, QString::number(n)));
        for (DispABase* w : body->plotWindows())
            w->realC = w->realC0;
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("start")));

        const int a = n / 3, b = 2 * n / 3, c = n - 1;
        const struct {
            int crystal;
            const char* field;
            const char* text;
        } edits[] = {
            {a, "Energy", "7905"}, {a, "Energy", "7911"}, {b, "Deg", "14.5"}, {a, "X", "-3"},  {b, "Energy", "7950"},
            {c, "Length", "7"},    {0, "Y", "2.5"},       {a, "Energy", "7990"},
        };
        int step = 0;
        for (const auto& e : edits) {
            GuiSupport::typeIntoCell(*body, e.crystal, e.field, QString::fromLatin1(e.text));
            CHECKED(compareWithLayersOff(*body, f, QStringLiteral("edit %1").arg(++step)));
        }
        // A highlighted shape, then the view moved, then a rebuild.
        body->hoverIndex = 10 * a + 8;
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("highlight")));
        body->hoverIndex = -1;
        body->graphWindow.realC.translate(body->graphWindow.realC.width() / 7, 0);
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("moved view")));
        GuiSupport::typeIntoCell(*body, b, "Energy", QStringLiteral("7800"));
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("edit after the move")));
        typeInto(body->CA, "DE", QStringLiteral("-20"));
        GuiSupport::typeIntoCell(*body, a, "Energy", QStringLiteral("7700"));
        CHECKED(compareWithLayersOff(*body, f, QStringLiteral("edit after a rebuild")));
    }

    // A user's pans (with a shape highlighted from before the press) and
    // wheel notches over the graph window: each picture, moved from the
    // last one where it can be, is that of the whole scene drawn afresh.
    void pansAndZoomsPaintWhatTheWholeSceneDoes()
    {
        auto body = GuiSupport::makeBody(GuiSupport::layout(3, QStringLiteral("100")));
        DispABase& w = body->graphWindow;
        QVERIFY(GuiSupport::showCanvas(w, QSize(900, 600)));
        w.realC = w.realC0;
        QWidget* canvas = &w.canvas;
        // Hover the middle crystal's surface, then pan from there.
        const ChCoord& cc = w.canvas.coord;
        const Point middle = body->crystalList.row(50).surface.centre();
        GuiSupport::sendMove(canvas, QPoint(int(cc.toPixelX(middle.x)), int(cc.toPixelY(middle.y))));
        QVERIFY(body->hoverIndex >= 0);
        CHECKED(compareWithLayersOff(*body, QImage::Format_RGB32, QStringLiteral("hover")));
        QPoint at(450, 300);
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at);
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 10), QPoint(-10, 0), QPoint(10, -10),
                               QPoint(500, 0), QPoint(-500, 0), QPoint(0, -500), QPoint(0, 500)}) {
            at += d;
            QTest::mouseMove(canvas, at);
            const qint64 split = BandedPaint::splitPaints();
            CHECKED(compareWithLayersOff(*body, QImage::Format_RGB32,
                                         QStringLiteral("pan by (%1, %2)").arg(d.x()).arg(d.y())));
            // The columns that a sideways pan uncovers, as high as the
            // canvas, are drawn in bands too.
            if (d.x() != 0)
                QVERIFY2(BandedPaint::splitPaints() > split, qPrintable(QString::number(d.x())));
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at);
        // A notch draws the whole scene, split into bands on several
        // threads (whatever this machine's cores).
        BandedPaint::setBands(4);
        for (int delta : {120, 120, -120, -240}) {
            GuiSupport::sendWheel(canvas, delta);
            const qint64 split = BandedPaint::splitPaints();
            CHECKED(compareWithLayersOff(*body, QImage::Format_RGB32, QStringLiteral("wheel %1").arg(delta)));
            // The graph window's notch and the other windows' first paints
            // at least.
            QVERIFY(BandedPaint::splitPaints() > split);
        }
    }
};

KIRONDEL_GUI_TEST_MAIN(TestPaintCache)
#include "tst_paintcache.moc"
