#include "gui/app/WindowPlaces.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/config/SettingsFiles.h"

namespace WindowPlaces {

namespace {
using SettingsFiles::kMainSizedByUserKey;
using SettingsFiles::kMainWindowKey;
using SettingsFiles::plotFrameKey;
using SettingsFiles::plotWindowKey;

QSize scaled(const QSize& s, double f)
{
    return QSize(std::max(1, static_cast<int>(std::floor(s.width() * f))),
                 std::max(1, static_cast<int>(std::floor(s.height() * f))));
}

// Frames of the windows in lines within region, empty when they do not
// fit: in columns (top to bottom, then left to right) or in rows (left to
// right, then top to bottom). Rows are columns with the axes swapped.
QList<QRect> inLines(const QRect& region, const QList<QSize>& frames, bool columns)
{
    const QRect area = columns ? region : QRect(region.y(), region.x(), region.height(), region.width());
    QList<QRect> out;
    int along = area.top();
    int across = area.left();
    int lineWidth = 0;
    for (const QSize& size : frames) {
        const QSize f = columns ? size : size.transposed();
        if (along + f.height() > area.bottom() + 1 && along > area.top()) {
            across += lineWidth;
            along = area.top();
            lineWidth = 0;
        }
        if (across + f.width() > area.right() + 1 || along + f.height() > area.bottom() + 1)
            return {};
        const QRect r(QPoint(across, along), f);
        out.append(columns ? r : QRect(r.y(), r.x(), r.height(), r.width()));
        along += f.height();
        lineWidth = std::max(lineWidth, f.width());
    }
    return out;
}

// A frame in a type wide enough for any geometry restored from settings:
// a QRect's width and height are ints, which overflow for a rectangle
// reaching from INT_MIN to INT_MAX.
struct Span {
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
};

Span spanOf(const QRect& r)
{
    return {r.left(), r.top(), qint64(r.right()) - r.left() + 1, qint64(r.bottom()) - r.top() + 1};
}

// The length that two ranges [a, a + n) and [b, b + m) have in common.
qint64 overlap(qint64 a, qint64 n, qint64 b, qint64 m)
{
    return std::max<qint64>(0, std::min(a + n, b + m) - std::max(a, b));
}

QScreen* screenOf(const Span& r)
{
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const Span a = spanOf(s->availableGeometry());
        const qint64 area = overlap(a.left, a.width, r.left, r.width) * overlap(a.top, a.height, r.top, r.height);
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

QRect clampedSpan(const Span& frame, const QRect& screen)
{
    const Span s = spanOf(screen);
    const qint64 screenWidth = std::max<qint64>(0, s.width);
    const qint64 screenHeight = std::max<qint64>(0, s.height);
    const qint64 width = std::clamp<qint64>(frame.width, 0, screenWidth);
    const qint64 height = std::clamp<qint64>(frame.height, 0, screenHeight);
    const qint64 left = std::clamp(frame.left, s.left, s.left + screenWidth - width);
    const qint64 top = std::clamp(frame.top, s.top, s.top + screenHeight - height);
    // Within the screen now, so every figure fits an int.
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
}

// No screen reaches this far: a window placed beyond it comes from damaged
// settings, and its geometry may have wrapped around the int range.
constexpr qint64 kFar = QWIDGETSIZE_MAX;

bool far(const QRect& r)
{
    const Span s = spanOf(r);
    return std::abs(s.left) > kFar || std::abs(s.top) > kFar || s.width < 0 || s.height < 0 || s.width > kFar
           || s.height > kFar;
}

// Whether the window's frame and inside are where a screen could be.
bool onAnyScreen(const QWidget* w)
{
    return !far(w->geometry()) && !far(w->frameGeometry());
}

Span frameOf(const QWidget* w)
{
    if (w->isVisible())
        return spanOf(w->frameGeometry());
    // A window not yet on screen goes with its frame's corner where it was
    // moved to.
    const QMargins m = frameAllowance();
    return {w->pos().x(), w->pos().y(), qint64(w->width()) + m.left() + m.right(),
            qint64(w->height()) + m.top() + m.bottom()};
}

// The frame around a window: known once it is on screen, else estimated.
QMargins marginsOf(const QWidget* w)
{
    if (!w->isVisible() || !onAnyScreen(w))
        return frameAllowance();
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// Puts a window's frame at r: its inside is r less the frame.
void place(QWidget* w, const QRect& frame)
{
    const QRect inside = frame.marginsRemoved(marginsOf(w));
    w->resize(inside.size().expandedTo(w->minimumSize()));
    w->move(frame.topLeft());
}
}

QMargins frameAllowance()
{
    return QMargins(4, 30, 4, 4);
}

QList<QRect> tiled(const QRect& screen, const QRect& taken, const QList<Tile>& windows)
{
    // A title bar's height: cascaded windows show each other's titles.
    constexpr int kCascadeStep = 30;
    const auto framesAt = [&](double f) {
        QList<QSize> frames;
        for (const Tile& t : windows)
            frames.append(scaled(t.size, f).expandedTo(t.smallest).grownBy(t.frame));
        return frames;
    };
    const QRect beside(QPoint(taken.right() + 1, screen.top()), screen.bottomRight());
    const QRect below(QPoint(screen.left(), taken.bottom() + 1), screen.bottomRight());
    // The largest scale at which the windows fit, in steps of 5 %.
    for (int step = 20; step >= 4; --step) {
        const double f = step / 20.0;
        const QList<QSize> frames = framesAt(f);
        if (beside.isValid()) {
            if (QList<QRect> r = inLines(beside, frames, true); !r.isEmpty())
                return r;
        }
        if (below.isValid()) {
            if (QList<QRect> r = inLines(below, frames, false); !r.isEmpty())
                return r;
        }
    }
    // No room beside or below: in columns from the screen's right edge, so
    // that they cover as little of the main window as the room allows, and
    // not each other.
    for (int step = 20; step >= 1; --step) {
        if (QList<QRect> r = inLines(screen, framesAt(step / 20.0), true); !r.isEmpty()) {
            for (QRect& f : r)
                f.moveRight(screen.left() + screen.right() - f.left());
            return r;
        }
    }
    // Not even that: cascaded from the top right, each a title bar lower
    // and to the left of the one before, at their smallest sizes.
    QList<QRect> cascade;
    const QList<QSize> smallest = framesAt(0.0);
    for (qsizetype i = 0; i < smallest.size(); ++i) {
        const int shift = kCascadeStep * static_cast<int>(i);
        const QRect f(QPoint(screen.right() + 1 - smallest[i].width() - shift, screen.top() + shift), smallest[i]);
        cascade.append(clamped(f, screen));
    }
    return cascade;
}

QRect clamped(const QRect& frame, const QRect& screen)
{
    return clampedSpan(spanOf(frame), screen);
}

QSize leastUsable(const QWidget* w, bool plot)
{
    QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    if (plot) {
        const QMargins m = w->layout() ? w->layout()->contentsMargins() : QMargins();
        least = least.expandedTo(kLeastCanvas.grownBy(m));
    }
    return least;
}

void tile(QWidget* main, const QList<QWidget*>& plots)
{
    QScreen* s = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    Span mainSpan = frameOf(main);
    mainSpan.left = area.left();
    mainSpan.top = area.top();
    place(main, clampedSpan(mainSpan, area));
    tileAround(main, plots);
}

void tileAround(const QWidget* main, const QList<QWidget*>& plots)
{
    const QScreen* s = screenOf(frameOf(main));
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    QList<Tile> tiles;
    for (const QWidget* w : plots)
        tiles.append({w->size(), leastUsable(w, true), marginsOf(w)});
    const QList<QRect> frames = tiled(area, clampedSpan(frameOf(main), area), tiles);
    for (qsizetype i = 0; i < plots.size() && i < frames.size(); ++i)
        place(plots[i], frames[i]);
}

bool fitsAScreen(const QRect& frame)
{
    if (far(frame))
        return false;
    const Span f = spanOf(frame);
    const QScreen* s = screenOf(f);
    if (!s)
        return false;
    const Span a = spanOf(s->availableGeometry());
    return f.left >= a.left && f.top >= a.top && f.left + f.width <= a.left + a.width
           && f.top + f.height <= a.top + a.height;
}

bool restore(QWidget* main, const QList<QWidget*>& plots)
{
    const QSettings settings;
    if (!settings.contains(kMainWindowKey))
        return false;
    // Geometry that cannot be read (cut short, say) places the windows as on
    // a first start; what can be read is made usable and put on a screen.
    const auto restoreOne = [&](QWidget* w, const QString& key, bool plot) {
        if (settings.contains(key) && !w->restoreGeometry(settings.value(key).toByteArray()))
            return false;
        // Beyond any screen the window starts from the primary screen's corner.
        if (!onAnyScreen(w)) {
            const QScreen* primary = QGuiApplication::primaryScreen();
            w->move(primary ? primary->availableGeometry().topLeft() : QPoint(0, 0));
        }
        // Inverted or zero geometry: the window still opens large enough to
        // be used.
        const QSize least = leastUsable(w, plot);
        if (w->width() < least.width() || w->height() < least.height())
            w->resize(w->size().expandedTo(least));
        clampToScreen(w);
        return true;
    };
    if (!restoreOne(main, kMainWindowKey, false))
        return false;
    // Each plot window's frame as it was left. The toolkit pulls a window
    // left off the screens to their edge, onto another window pulled there:
    // a frame that lies off the screens now (left on a larger one), or that
    // comes back on another window's corner, has the plot windows tiled
    // afresh about the main window.
    bool fresh = false;
    QList<QPoint> corners{main->pos()};
    for (qsizetype i = 0; i < plots.size(); ++i) {
        if (!restoreOne(plots[i], plotWindowKey(i), true))
            return false;
        const QVariant left = settings.value(plotFrameKey(i));
        fresh = fresh || !left.canConvert<QRect>() || !fitsAScreen(left.toRect())
                || corners.contains(plots[i]->pos());
        corners.append(plots[i]->pos());
    }
    if (fresh)
        tileAround(main, plots);
    return true;
}

bool mainSizedByUser()
{
    return QSettings().value(kMainSizedByUserKey, false).toBool();
}

void save(const QWidget* main, const QList<QWidget*>& plots, bool mainSizedByUser)
{
    QList<std::pair<QString, QVariant>> values{{kMainWindowKey, main->saveGeometry()},
                                               {kMainSizedByUserKey, mainSizedByUser}};
    for (qsizetype i = 0; i < plots.size(); ++i) {
        values.append({plotWindowKey(i), plots[i]->saveGeometry()});
        values.append({plotFrameKey(i), plots[i]->frameGeometry()});
    }
    SettingsFiles::store(values);
}

void clampToScreen(QWidget* w)
{
    const Span frame = frameOf(w);
    const QScreen* s = screenOf(frame);
    if (!s)
        return;
    const QRect r = clampedSpan(frame, s->availableGeometry());
    const Span placed = spanOf(r);
    if (placed.left != frame.left || placed.top != frame.top || placed.width != frame.width
        || placed.height != frame.height)
        place(w, r);
}

}
