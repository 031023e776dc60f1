// Where the windows stand: tiled beside or below the main window on the
// first start, without overlapping each other; every window back where it
// was left, moved onto a screen that is there; the main window within its
// screen whatever the crystal count; Show Graph bringing every plot window
// back. Runs on a desktop-sized screen (1920 x 1200).

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include "gui/app/WindowPlaces.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {

// The result holds plain QWidget pointers, so the plot windows can go through frameOf like the
// main window. The windows still belong to the Body, and the list must not outlive it.
QList<QWidget*> plotsOf(Body& body)
{
    QList<QWidget*> out;
    for (DispABase* w : body.plotWindows())
        out << w;
    return out;
}

// The frame rectangle of a window: known on screen, estimated before.
QRect frameOf(const QWidget* w)
{
    // pos() is already the corner of the frame, so only the size grows by the allowance; shifting
    // the corner too would count the frame twice.
    return w->isVisible() ? w->frameGeometry()
                          : QRect(w->pos(), w->size().grownBy(WindowPlaces::frameAllowance()));
}

QString text(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to supply its rows.
class TestWindows : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void tilingKeepsWindowsApartAndOnTheScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<bool>("clearOfMain");
        QTest::addColumn<double>("scale"); // the designed sizes kept at this scale, or < 0: any
        // With their frames the four tiles are 902, 602, 402 and 402 wide, 2308 together, and 2640
        // is free beside the main window, so nothing has to shrink.
        QTest::newRow("a large screen: beside, at full size") << QRect(0, 0, 3840, 2160) << QRect(0, 0, 1200, 900)
                                                               << true << 1.0;
        // Only 760 is free beside the main window, but 1920 x 600 below it. The full row of 2308
        // is too wide; at 0.8 the frames take 722 + 482 + 322 + 322 = 1848, and the tallest is 505
        // high.
        QTest::newRow("a desktop: below, a little smaller") << QRect(0, 0, 1920, 1200) << QRect(0, 0, 1160, 600)
                                                             << true << 0.8;
        // The screen starts at x = 1920, so tiling that counted from 0 instead of from the
        // screen's corner would fail here.
        QTest::newRow("a second screen to the right") << QRect(1920, 0, 2560, 1440) << QRect(1920, 0, 1160, 600)
                                                       << true << -1.0;
        // The main window covers the whole screen, so every frame that stays on the screen must
        // overlap it. The tiles must still keep clear of each other.
        QTest::newRow("no room beside or below") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800) << false << -1.0;
    }
    void tilingKeepsWindowsApartAndOnTheScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, main);
        QFETCH(bool, clearOfMain);
        QFETCH(double, scale);
        // Left, top, right, bottom: a frame adds 2 to the width and 25 to the height, so 900 x 600
        // becomes 902 x 625.
        const QMargins frame(1, 24, 1, 1);
        const QList<WindowPlaces::Tile> tiles{{{900, 600}, {200, 150}, frame},
                                              {{600, 400}, {200, 150}, frame},
                                              {{400, 400}, {200, 150}, frame},
                                              {{400, 400}, {200, 150}, frame}};
        const QList<QRect> frames = WindowPlaces::tiled(screen, main, tiles);
        QCOMPARE(frames.size(), tiles.size());
        for (qsizetype i = 0; i < frames.size(); ++i) {
            QVERIFY2(screen.contains(frames[i]), qPrintable(text(frames[i])));
            // This checks both ways: where clearOfMain is false, a frame that misses the main
            // window fails the row.
            QCOMPARE(frames[i].intersects(main), !clearOfMain);
            // Starting at i + 1 compares each pair once and never a frame with itself.
            for (qsizetype j = i + 1; j < frames.size(); ++j)
                QVERIFY2(!frames[i].intersects(frames[j]), qPrintable(text(frames[i]) + text(frames[j])));
            // The frame comes off first, because the minimum and the scale apply to the contents.
            const QSize inside = frames[i].marginsRemoved(frame).size();
            QVERIFY(inside.width() >= 200 && inside.height() >= 150);
            if (scale > 0) {
                QCOMPARE(inside.width(), int(tiles[i].size.width() * scale));
                QCOMPARE(inside.height(), int(tiles[i].size.height() * scale));
            }
        }
    }

    void clampingMovesAWindowOntoTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1920, 1200);
        QTest::newRow("inside") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
        // The size is kept and only the position moves: 1920 - 400 gives x = 1520.
        QTest::newRow("off the right") << QRect(5000, 100, 400, 300) << QRect(1520, 100, 400, 300);
        QTest::newRow("above") << QRect(100, -500, 400, 300) << QRect(100, 0, 400, 300);
        // No position would do here, so the size is cut to the screen as well.
        QTest::newRow("larger than the screen") << QRect(-50, -50, 3000, 2000) << screen;
        QTest::newRow("partly off the bottom") << QRect(100, 1100, 400, 300) << QRect(100, 900, 400, 300);
    }
    void clampingMovesAWindowOntoTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlaces::clamped(frame, QRect(0, 0, 1920, 1200)), expected);
    }

    void theFirstStartTilesTheWindows()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // Tiled again once the frames are known.
        QTest::qWait(200);
        const QRect screen = body.screen()->availableGeometry();
        const QRect main = frameOf(&body);
        QVERIFY2(screen.contains(main), qPrintable(text(main)));
        // The main window takes the corner, which leaves the free space in one piece to its right
        // and below.
        QCOMPARE(main.topLeft(), screen.topLeft());
        const QList<QWidget*> plots = plotsOf(body);
        for (qsizetype i = 0; i < plots.size(); ++i) {
            const QRect r = frameOf(plots[i]);
            QVERIFY2(screen.contains(r), qPrintable(text(r)));
            QVERIFY2(!r.intersects(main), qPrintable(text(r) + text(main)));
            for (qsizetype j = i + 1; j < plots.size(); ++j)
                QVERIFY2(!r.intersects(frameOf(plots[j])), qPrintable(text(r) + text(frameOf(plots[j]))));
        }
    }

    void windowsComeBackWhereTheyWereLeft()
    {
        // Declared outside the block, so the noted places outlive the first Body, which is gone
        // before the second is built.
        QList<QRect> left;
        {
            Body body;
            body.show();
            QVERIFY(QTest::qWaitForWindowExposed(&body));
            body.move(300, 200);
            body.resize(1000, 700);
            body.focusWindow.move(1400, 50);
            body.focusWindow.resize(450, 350);
            left << body.geometry() << body.focusWindow.geometry();
            QVERIFY(body.close());
        }
        Body body;
        // The second Body is never shown, so the places must already be restored when its
        // constructor returns.
        QCOMPARE(body.geometry(), left[0]);
        QCOMPARE(body.focusWindow.geometry(), left[1]);
    }

    void aWindowLeftOffTheScreensComesBackOnOne()
    {
        {
            Body body;
            body.show();
            QVERIFY(QTest::qWaitForWindowExposed(&body));
            // Both positions lie wholly outside a 1920 x 1200 screen, one past the bottom right
            // and one past the left edge.
            body.imagingWindow.move(2400, 1500);
            body.move(-3000, 100);
            QVERIFY(body.close());
        }
        Body body;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(frameOf(&body)), qPrintable(text(frameOf(&body))));
        QVERIFY2(screen.contains(frameOf(&body.imagingWindow)), qPrintable(text(frameOf(&body.imagingWindow))));
    }

    void theMainWindowStaysWithinItsScreen_data()
    {
        QTest::addColumn<QString>("num");
        QTest::newRow("10") << "10";
        QTest::newRow("50") << "50";
        QTest::newRow("400") << "400";
    }
    void theMainWindowStaysWithinItsScreen()
    {
        QFETCH(QString, num);
        auto body = makeBody(layout(3, num));
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        const QRect screen = body->screen()->availableGeometry();
        QVERIFY2(screen.contains(frameOf(body.get())), qPrintable(text(frameOf(body.get()))));
        // Tab reaches the last row, which the list scrolls into view.
        body->activateWindow();
        // A widget has keyboard focus only in the active window, so the hasFocus() check below
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(body.get()));
        const int last = static_cast<int>(body->crystalList.size()) - 1;
        // The editor opens one row above the last, so that a single Tab has to cross from Length
        // into X of the next row.
        QLineEdit* before = GuiSupport::openCell(*body, last - 1, "Length");
        QVERIFY(before);
        QTest::keyClick(before, Qt::Key_Tab);
        CrystalTable* table = GuiSupport::crystalTable(*body);
        const QModelIndex reached = GuiSupport::cellIndex(*body, last, "X");
        QCOMPARE(table->currentIndex(), reached);
        QWidget* editor = table->indexWidget(reached);
        QVERIFY(editor && editor->hasFocus());
        // visualRect() is in viewport coordinates, so a cell scrolled out of view falls outside
        // the viewport's own rectangle.
        const QRect shown = table->visualRect(reached);
        QVERIFY2(table->viewport()->rect().contains(shown), qPrintable(text(shown)));
    }

    // A size the user gives the window, larger or smaller than its contents
    // ask for, stays through rebuilds; closed and opened again it comes back
    // at that size and keeps it.
    void theUsersSizeIsKept_data()
    {
        QTest::addColumn<bool>("larger");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("later");
        QTest::newRow("enlarged, a new dE") << true << QByteArray("DE") << "-20" << "-18";
        QTest::newRow("shrunk, a new Start Energy") << false << QByteArray("StartE") << "9000" << "8500";
    }
    void theUsersSizeIsKept()
    {
        QFETCH(bool, larger);
        QFETCH(QByteArray, field);
        QFETCH(QString, value);
        QFETCH(QString, later);
        QSize chosen;
        {
            auto body = makeBody(layout(3, QStringLiteral("10")));
            body->show();
            QVERIFY(QTest::qWaitForWindowExposed(body.get()));
            QTest::qWait(200);
            const QSize fitted = body->size();
            chosen = larger ? QSize(1800, 1000) : QSize(body->minimumSizeHint().width(), 450);
            // If the contents already had the chosen height, keeping it would prove nothing.
            QVERIFY(larger ? chosen.height() > fitted.height() : chosen.height() < fitted.height());
            body->resize(chosen);
            // The window system may apply a resize late, so this polls rather than compares once.
            QTRY_COMPARE(body->size(), chosen);
            typeInto(body->CA, field.constData(), value);
            // Makes sure the value arrived; otherwise an unchanged size would say nothing about a
            // rebuild.
            QCOMPARE(fieldText(body->CA, field.constData()), value);
            QCOMPARE(body->size(), chosen);
            // More crystals than the window shows: the list scrolls.
            typeInto(body->CA, "Num", QStringLiteral("30"));
            QCOMPARE(body->size(), chosen);
            // The answer has to be arranged before close(), which does not return while a message
            // box is waiting.
            answerNextMessageBox(QMessageBox::Discard);
            QVERIFY(body->close());
        }
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        QTRY_COMPARE(body.size(), chosen);
        // The later value differs from the first, so typing it is a real change.
        typeInto(body.CA, field.constData(), later);
        QCOMPARE(body.size(), chosen);
    }

    // Until the user sizes it, the window follows its contents: another
    // count of rows gives it another size.
    void aNewWindowFitsItsContents()
    {
        auto body = makeBody(layout(3, QStringLiteral("5")));
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        QTest::qWait(200);
        const QSize five = body->size();
        typeInto(body->CA, "Num", QStringLiteral("15"));
        // Only a difference is required, not a direction.
        QVERIFY2(body->size() != five, qPrintable(QStringLiteral("%1").arg(body->height())));
    }

    void showGraphBringsBackEveryPlotWindow()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // Noted before minimizing, to compare with at the end.
        const QRect where = body.crystalsWindow.geometry();
        body.crystalsWindow.showMinimized();
        body.focusWindow.close();
        QTest::mouseClick(body.ShowGraph, Qt::LeftButton);
        for (DispABase* w : body.plotWindows()) {
            QVERIFY(w->isVisible());
            // Qt counts a minimized window as visible, so isVisible() alone would pass for one
            // still minimized.
            QVERIFY(!w->isMinimized());
        }
        QCOMPARE(body.crystalsWindow.geometry(), where);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output must be included after it, or it will
// not link.
KIRONDEL_GUI_TEST_MAIN(TestWindows)
#include "tst_windows.moc"
