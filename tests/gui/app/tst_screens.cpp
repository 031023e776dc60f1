// The plot windows on a laptop's and a full-HD screen (this test runs on
// both): never smaller than a readable canvas, apart from each other, never
// all behind the main window, and tiled afresh when the places they were
// left at lie off this screen.

#include <QScreen>

#include "gui/app/WindowPlaces.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {

QString text(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What every start must give: readable canvases, each window on the
// screen, no two over each other, and not all within the main window (a
// small screen has them over it, brought in front of it).
void checkPlaces(Body& body)
{
    const QRect screen = body.screen()->availableGeometry();
    const QRect main = body.frameGeometry();
    QVERIFY2(screen.contains(main), qPrintable(text(main)));
    const QList<DispABase*> plots = body.plotWindows();
    int behindMain = 0;
    for (qsizetype i = 0; i < plots.size(); ++i) {
        const QRect r = plots[i]->frameGeometry();
        const QSize canvas = plots[i]->canvas.size();
        QVERIFY2(canvas.width() >= 320 && canvas.height() >= 240,
                 qPrintable(plots[i]->windowTitle() + QStringLiteral(" %1x%2").arg(canvas.width()).arg(canvas.height())));
        QVERIFY2(screen.contains(r), qPrintable(text(r)));
        behindMain += main.contains(r) ? 1 : 0;
        for (qsizetype j = i + 1; j < plots.size(); ++j) {
            const QRect other = plots[j]->frameGeometry();
            QVERIFY2(!r.intersects(other), qPrintable(text(r) + text(other)));
        }
    }
    QVERIFY(behindMain < plots.size());
}

void showAndSettle(Body& body)
{
    body.show();
    QVERIFY(QTest::qWaitForWindowExposed(&body));
    // Placed again once the frames are known.
    QTest::qWait(200);
}

} // namespace

class TestScreens : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void init() { QSettings().clear(); }

    void theFirstStartGivesReadableWindows()
    {
        Body body;
        showAndSettle(body);
        QCOMPARE(body.frameGeometry().topLeft(), body.screen()->availableGeometry().topLeft());
        checkPlaces(body);
    }

    void placesLeftOffThisScreenAreTiledAfresh()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        {
            Body body;
            showAndSettle(body);
            // Spread out on a larger screen: two windows beyond this one's right edge.
            body.crystalsWindow.move(screen.right() + 100, 50);
            body.coverageWindow.move(screen.right() + 100, 50);
            body.focusWindow.move(screen.right() + 700, screen.bottom() + 300);
            QVERIFY(body.close());
        }
        Body body;
        showAndSettle(body);
        checkPlaces(body);
    }

    void placesThatFitComeBack()
    {
        QRect left;
        {
            Body body;
            showAndSettle(body);
            body.focusWindow.move(body.focusWindow.pos() + QPoint(-20, 60));
            left = body.focusWindow.geometry();
            QVERIFY(body.close());
        }
        // A window moved by hand, within the screen, is not tiled again.
        Body body;
        QCOMPARE(body.focusWindow.geometry(), left);
    }

    void aTinyScreenCascadesTheWindows()
    {
        const QMargins frame(1, 24, 1, 1);
        const QList<WindowPlaces::Tile> tiles(5, {{600, 400}, {342, 262}, frame});
        const QRect screen(0, 0, 800, 600);
        const QList<QRect> frames = WindowPlaces::tiled(screen, screen, tiles);
        QCOMPARE(frames.size(), tiles.size());
        for (qsizetype i = 0; i < frames.size(); ++i) {
            QVERIFY2(screen.contains(frames[i]), qPrintable(text(frames[i])));
            QCOMPARE(frames[i].marginsRemoved(frame).size(), QSize(342, 262));
            for (qsizetype j = i + 1; j < frames.size(); ++j)
                QVERIFY(frames[i].topLeft() != frames[j].topLeft());
        }
    }
};

KIRONDEL_GUI_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
