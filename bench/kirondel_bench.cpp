// Benchmarks of the interactive paths: a rebuild, an edit, the paints of the
// plot windows and a load, on a real main window with real panels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <memory>
#include <vector>

#include "gui/app/Body.h"
#include "gui/optics/CrystalTable.h"
#include "gui/optics/CrystalTableModel.h"
#include "model/history/LayoutHistory.h"
#include "model/arrangement/Arrangement.h"
#include "model/scene/CrossPointTracer.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/SceneLayers.h"
#include "model/geometry/LineStamp.h"
#include "model/scene/BandedPaint.h"
#include "gui/optics/CAlign.h"

namespace {

// What the event loop does between two user actions: polish new widgets,
// lay them out and delete the panels of an old layout. The plot windows are
// hidden, so this paints nothing; the paint cases paint explicitly.
void flushDeferredDeletes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A main window showing a type 3 layout of n crystals.
std::unique_ptr<Body> makeBody(int n)
{
    auto body = std::make_unique<Body>();
    for (DispABase* w : body->plotWindows())
        w->hide();
    body->CA->Num->setText(QString::number(n));
    QMetaObject::invokeMethod(body.get(), "newLayout");
    flushDeferredDeletes();
    return body;
}

// Types an energy into a crystal's Energy cell and presses Return, as a
// user does: the cell's editor opens, takes the text and hands it on.
void typeEnergy(Body& body, int row, double energy)
{
    const QModelIndex cell = body.tableModel->index(row, CrystalRow::Energy);
    body.table->setCurrentIndex(cell);
    body.table->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(body.table->indexWidget(cell));
    if (!editor)
        return;
    editor->setText(QString::number(energy, 'f', 1));
    QTest::keyClick(editor, Qt::Key_Return);
}

void paintWindow(DispABase& window, QImage& image)
{
    QPainter p(&image);
    window.render(&p, image.size());
}

void BM_Rebuild(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto body = makeBody(n);
    for (auto _ : state) {
        QMetaObject::invokeMethod(body.get(), "newLayout");
        flushDeferredDeletes();
    }
    state.counters["crystals"] = static_cast<double>(body->crystalList.size());
}
BENCHMARK(BM_Rebuild)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Edit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto body = makeBody(n);
    const int middle = n / 2;
    int i = 0;
    for (auto _ : state) {
        typeEnergy(*body, middle, 7900 + (i++ % 50));
        flushDeferredDeletes();
    }
}
BENCHMARK(BM_Edit)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Edits that alternate between two crystals, each followed by a paint of
// the four windows, as the screen shows them after every edit. The first
// edits of the two crystals come before the timing: they set up the layers
// that the later ones reuse.
void BM_EditAndPaint(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto body = makeBody(n);
    const int edited[] = {n / 3, 2 * n / 3};
    std::vector<QImage> images;
    for (DispABase* w : body->plotWindows())
        images.emplace_back(w->canvas.size(), QImage::Format_RGB32);
    const QList<DispABase*> windows = body->plotWindows();
    int i = 0;
    const auto editAndPaint = [&] {
        typeEnergy(*body, edited[i % 2], 7900 + (i % 50));
        ++i;
        flushDeferredDeletes();
        // The Coverage read-out that follows the edit.
        QCoreApplication::processEvents();
        for (qsizetype w = 0; w < windows.size(); ++w)
            paintWindow(*windows[w], images[static_cast<size_t>(w)]);
    };
    editAndPaint();
    editAndPaint();
    for (auto _ : state)
        editAndPaint();
}
BENCHMARK(BM_EditAndPaint)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A main window of n crystals whose trails hold t points each, as edits
// leave them: points near the focus sharing a few labels.
std::unique_ptr<Body> bodyWithTrails(int n, int t)
{
    auto body = makeBody(n);
    const Point focus = body->avgCrossTrail.points.last();
    const Point image = body->imagePointTrail.points.last();
    body->avgCrossTrail.clear();
    body->imagePointTrail.clear();
    QString labels[4];
    for (int l = 0; l < 4; ++l)
        labels[l] = QStringLiteral("%1-%2[eV]").arg(8000.0 + l).arg(7865.0);
    for (int k = 0; k < t; ++k) {
        const double a = 0.001 * k;
        Point f(focus.x + std::cos(a), focus.y + std::sin(a));
        Point i(image.x + std::cos(a), image.y + std::sin(a));
        f.label = i.label = labels[k % 4];
        body->avgCrossTrail.add(f);
        body->imagePointTrail.add(i);
    }
    for (DispABase* w : body->plotWindows())
        w->realC = w->realC0;
    return body;
}

// The four windows of the ray scene painted from scratch (no layers, no
// kept picture), 900 x 600 each, with trails of t points.
void BM_Paint(benchmark::State& state)
{
    auto body = bodyWithTrails(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const DispABase* scene[] = {&body->graphWindow, &body->crystalsWindow, &body->focusWindow, &body->imagingWindow};
    std::vector<QImage> images(std::size(scene), QImage(900, 600, QImage::Format_RGB32));
    SceneLayers::setEnabled(false);
    for (auto _ : state) {
        for (size_t w = 0; w < std::size(scene); ++w)
            paintWindow(*const_cast<DispABase*>(scene[w]), images[w]);
    }
    SceneLayers::setEnabled(true);
}
BENCHMARK(BM_Paint)->ArgsProduct({{10, 100, 1000}, {0, 1000, 10000}})->Unit(benchmark::kMillisecond);

// The same four windows drawn by one painter each rather than in bands.
void BM_PaintOnePainter(benchmark::State& state)
{
    BandedPaint::setEnabled(false);
    BM_Paint(state);
    BandedPaint::setEnabled(true);
}
BENCHMARK(BM_PaintOnePainter)->Args({1000, 0})->Unit(benchmark::kMillisecond);

// A full repaint of all four windows with trails of t points.
void BM_PaintWindows(benchmark::State& state)
{
    auto body = bodyWithTrails(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<QImage> images;
    for (DispABase* w : body->plotWindows())
        images.emplace_back(w->canvas.size(), QImage::Format_RGB32);
    const QList<DispABase*> windows = body->plotWindows();
    for (auto _ : state) {
        for (qsizetype w = 0; w < windows.size(); ++w)
            paintWindow(*windows[w], images[static_cast<size_t>(w)]);
    }
}
BENCHMARK(BM_PaintWindows)->Args({100, 0})->Args({100, 100000})->Unit(benchmark::kMillisecond);

// The graph window of n crystals at its default view, painted once, with
// the pointer at its middle: the start of the pointer cases.
struct PointerCase {
    explicit PointerCase(int n) : body(makeBody(n)), image(900, 600, QImage::Format_RGB32)
    {
        DispABase& w = body->graphWindow;
        w.canvas.resize(image.size());
        w.realC = w.realC0;
        paintWindow(w, image);
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF pos(at);
        QMouseEvent event(type, pos, pos, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&body->graphWindow.canvas, &event);
    }
    void paint() { paintWindow(body->graphWindow, image); }
    std::unique_ptr<Body> body;
    QImage image;
};

// One 10-pixel step of a left-button drag (a pan), the picture complete.
void BM_Pan(benchmark::State& state)
{
    PointerCase c(static_cast<int>(state.range(0)));
    QPoint at(450, 300);
    c.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    c.paint();
    int i = 0;
    for (auto _ : state) {
        // Back and forth, so that the view stays near where it started.
        at += (i++ / 8) % 2 ? QPoint(-10, 0) : QPoint(10, 0);
        c.send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        c.paint();
    }
    c.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_Pan)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One wheel notch, in and out in turn, the picture complete.
void BM_Zoom(benchmark::State& state)
{
    PointerCase c(static_cast<int>(state.range(0)));
    const QPoint at(430, 290);
    c.send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    int i = 0;
    for (auto _ : state) {
        const int delta = (i++ % 2) ? -120 : 120;
        const QPointF pos(at);
        QWheelEvent wheel(pos, pos, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&c.body->graphWindow.canvas, &wheel);
        const qint64 before = LineStamp::visited();
        c.paint();
        // The pixels of one-pixel lines looked at in a notch.
        state.counters["line_pixels"] = static_cast<double>(LineStamp::visited() - before);
    }
}
BENCHMARK(BM_Zoom)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same notches drawn by one painter rather than in bands on the cores:
// what the bands gain, on the same machine within the same run.
void BM_ZoomOnePainter(benchmark::State& state)
{
    BandedPaint::setEnabled(false);
    BM_Zoom(state);
    BandedPaint::setEnabled(true);
}
BENCHMARK(BM_ZoomOnePainter)->Arg(1000)->Unit(benchmark::kMillisecond);

// One move of a right-button drag (measuring), the picture complete.
void BM_Measure(benchmark::State& state)
{
    PointerCase c(static_cast<int>(state.range(0)));
    const QPoint from(300, 200);
    c.send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    c.paint();
    int i = 0;
    for (auto _ : state) {
        const QPoint at = from + QPoint(40 + (i % 50) * 3, 20 + (i % 30) * 2);
        ++i;
        c.send(QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton);
        c.paint();
    }
    c.send(QEvent::MouseButtonRelease, from, Qt::RightButton, Qt::NoButton);
}
BENCHMARK(BM_Measure)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.cfg"));
    {
        auto source = makeBody(n);
        QMetaObject::invokeMethod(source.get(), "save", Q_ARG(QString, path));
    }
    flushDeferredDeletes();
    auto body = makeBody(10);
    for (auto _ : state) {
        QMetaObject::invokeMethod(body.get(), "load", Q_ARG(QString, path));
        flushDeferredDeletes();
    }
    state.counters["crystals"] = static_cast<double>(body->crystalList.size());
}
BENCHMARK(BM_Load)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The arithmetic floor of a retrace: the crossings of n lines held in plain arrays.
void BM_PairKernel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x(n), y(n), ux(n), uy(n);
    for (int i = 0; i < n; ++i) {
        const double a = (28.6 - 0.03 * i) / 180 * 3.141592653589793;
        x[i] = 4.0 * i;
        y[i] = 1.0 * i;
        ux[i] = std::cos(a);
        uy[i] = std::sin(a);
    }
    std::vector<double> px(static_cast<size_t>(n) * (n - 1) / 2), py(px.size());
    for (auto _ : state) {
        size_t k = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j, ++k) {
                const double den = ux[j] * uy[i] - uy[j] * ux[i];
                const double t = (uy[j] * (x[i] - x[j]) - ux[j] * (y[i] - y[j])) / den;
                px[k] = x[i] + t * ux[i];
                py[k] = y[i] + t * uy[i];
            }
        }
        benchmark::DoNotOptimize(px.data());
        benchmark::DoNotOptimize(py.data());
    }
}
BENCHMARK(BM_PairKernel)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// What a user sees: the main window on screen (the xcb platform, under
// Xvfb when scripts/bench runs it), its events run until the screen is
// up to date after each step.
bool onScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

std::unique_ptr<Body> shownBody(int n)
{
    auto body = std::make_unique<Body>();
    body->CA->Num->setText(QString::number(n));
    QMetaObject::invokeMethod(body.get(), "newLayout");
    body->show();
    (void)QTest::qWaitForWindowExposed(body.get());
    settle();
    return body;
}

// A change of setup type at n crystals, shown.
void BM_RebuildShown(benchmark::State& state)
{
    if (!onScreen()) {
        state.SkipWithError("needs the xcb platform (scripts/bench runs it under Xvfb)");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    auto body = shownBody(n);
    int i = 0;
    for (auto _ : state) {
        (i++ % 2 ? body->CA->Type3 : body->CA->Type4)->click();
        settle();
    }
    state.counters["crystals"] = static_cast<double>(body->crystalList.size());
}
BENCHMARK(BM_RebuildShown)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Loading an n-crystal layout into a window that shows ten crystals, shown:
// the panels of the file are made on the way.
void BM_LoadShown(benchmark::State& state)
{
    if (!onScreen()) {
        state.SkipWithError("needs the xcb platform (scripts/bench runs it under Xvfb)");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.cfg"));
    const QString small = dir.filePath(QStringLiteral("small.cfg"));
    {
        auto source = makeBody(n);
        QMetaObject::invokeMethod(source.get(), "save", Q_ARG(QString, big));
        source->CA->Num->setText(QStringLiteral("10"));
        QMetaObject::invokeMethod(source.get(), "newLayout");
        QMetaObject::invokeMethod(source.get(), "save", Q_ARG(QString, small));
    }
    flushDeferredDeletes();
    auto body = shownBody(10);
    for (auto _ : state) {
        QMetaObject::invokeMethod(body.get(), "load", Q_ARG(QString, big));
        settle();
        state.PauseTiming();
        QMetaObject::invokeMethod(body.get(), "load", Q_ARG(QString, small));
        settle();
        state.ResumeTiming();
    }
    state.counters["crystals"] = static_cast<double>(n);
}
BENCHMARK(BM_LoadShown)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One wheel notch over the shown graph window, in and out in turn, until
// the window on screen shows the new view: as a user feels it.
void BM_ZoomShown(benchmark::State& state)
{
    if (!onScreen()) {
        state.SkipWithError("needs the xcb platform (scripts/bench runs it under Xvfb)");
        return;
    }
    auto body = shownBody(static_cast<int>(state.range(0)));
    DispABase& w = body->graphWindow;
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
    w.realC = w.realC0;
    settle();
    const QPoint at(w.canvas.width() / 2 - 20, w.canvas.height() / 2 - 10);
    // The wheel zooms about the pointer, which got there by a move.
    {
        const QPointF pos(at);
        QMouseEvent move(QEvent::MouseMove, pos, w.canvas.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w.canvas, &move);
        settle();
    }
    int i = 0, zoomed = 0;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QPointF pos(at);
        QWheelEvent wheel(pos, w.canvas.mapToGlobal(pos), QPoint(), QPoint(0, (i++ % 2) ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        const QRectF before = w.realC;
        QCoreApplication::sendEvent(&w.canvas, &wheel);
        zoomed += w.realC != before;
        w.canvas.repaint();
        QCoreApplication::processEvents();
        worst = std::max(worst, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["worst_ms"] = worst;
    state.counters["zoomed"] = zoomed;
    state.counters["canvas_w"] = w.canvas.width();
    state.counters["canvas_h"] = w.canvas.height();
}
BENCHMARK(BM_ZoomShown)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ZoomShownOnePainter(benchmark::State& state)
{
    BandedPaint::setEnabled(false);
    BM_ZoomShown(state);
    BandedPaint::setEnabled(true);
}
BENCHMARK(BM_ZoomShownOnePainter)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

// A full retrace alone: every crossing and centre of n crystals (type 3).
void BM_Retrace(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ArrangementParams p;
    p.startEnergy = 8000;
    p.deltaEnergy = -15;
    p.deltaX = 4;
    p.deltaY = 1;
    p.count = n;
    p.length = 4;
    p.type = 3;
    p.d = 3.1356;
    std::vector<CrystalOptics> crystals = Arrangement::place(p);
    QList<CrystalOptics*> list;
    for (CrystalOptics& c : crystals)
        list.append(&c);
    CrossPoints crossings;
    Points centres;
    CrossPointTracer tracer;
    for (auto _ : state) {
        tracer.traceAll(list, crossings, centres);
        benchmark::DoNotOptimize(crossings.sum.x);
    }
}
BENCHMARK(BM_Retrace)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The ending of a shown window of n crystals with a long history: 100
// crystal edits and 20 rebuilds, then the close and the destruction.
void BM_EndShown(benchmark::State& state)
{
    if (!onScreen()) {
        state.SkipWithError("needs the xcb platform (scripts/bench runs it under Xvfb)");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.cfg"));
    for (auto _ : state) {
        state.PauseTiming();
        auto body = shownBody(n);
        for (int i = 0; i < 100; ++i)
            typeEnergy(*body, (i * 37) % n, 7000 + i);
        for (int i = 0; i < 20; ++i)
            (i % 2 ? body->CA->Type3 : body->CA->Type4)->click();
        // Saved, so that the close asks nothing.
        QMetaObject::invokeMethod(body.get(), "save", Q_ARG(QString, saved));
        settle();
        state.ResumeTiming();
        body->close();
        body.reset();
    }
    state.counters["crystals"] = static_cast<double>(n);
}
BENCHMARK(BM_EndShown)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Peak memory of a process that shows 1000 crystals and has painted them.
void BM_PeakMemory(benchmark::State& state)
{
    for (auto _ : state) {
        auto body = makeBody(1000);
        for (DispABase* w : body->plotWindows()) {
            QImage image(w->canvas.size(), QImage::Format_RGB32);
            paintWindow(*w, image);
        }
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                state.counters["peak_MB"] = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The memory the undo history holds at 1000 crystals: the heap in use
// after 1000 energy edits and 100 changes of setup type, less what it was
// before them. Each edit keeps one row, each rebuild the parameters that
// place its crystals.
void BM_UndoMemory(benchmark::State& state)
{
    for (auto _ : state) {
        auto body = makeBody(1000);
        flushDeferredDeletes();
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i)
            typeEnergy(*body, (i * 37) % 1000, 7000 + i % 97);
        flushDeferredDeletes();
        const size_t mid = mallinfo2().uordblks;
        for (int i = 0; i < 100; ++i)
            (i % 2 ? body->CA->Type3 : body->CA->Type4)->click();
        flushDeferredDeletes();
        state.counters["edits_MB"] = (static_cast<double>(mid) - static_cast<double>(before)) / (1024.0 * 1024.0);
        const size_t after = mallinfo2().uordblks;
        state.counters["steps"] = static_cast<double>(body->history->stack.count());
        body->history->stack.clear();
        flushDeferredDeletes();
        state.counters["held_MB"] =
            (static_cast<double>(after) - static_cast<double>(mallinfo2().uordblks)) / (1024.0 * 1024.0);
        state.counters["undo_MB"] = (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_UndoMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The offscreen platform says on every window that it cannot pass size hints
// on; that line would drown the results.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    defaultHandler(type, context, message);
}

}

int main(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
