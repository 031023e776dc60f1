#include "gui/app/WindowPlaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace WindowPlaces {

namespace {
const QString kMainKey = QStringLiteral("windows/main");

QString plotKey(qsizetype i)
{
    return QStringLiteral("windows/plot%1").arg(i);
}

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

QScreen* screenOf(const QRect& r)
{
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(r);
        const qint64 area = static_cast<qint64>(common.width()) * common.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

QRect frameOf(const QWidget* w)
{
    if (w->isVisible())
        return w->frameGeometry();
    // A window not yet on screen goes with its frame's corner where it was
    // moved to.
    return QRect(w->pos(), w->size().grownBy(frameAllowance()));
}

// The frame around a window: known once it is on screen, else estimated.
QMargins marginsOf(const QWidget* w)
{
    if (!w->isVisible())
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
    // No room beside or below: over the main window, but not over each other.
    for (int step = 20; step >= 1; --step) {
        if (QList<QRect> r = inLines(screen, framesAt(step / 20.0), true); !r.isEmpty())
            return r;
    }
    QList<QRect> cascade;
    for (const QSize& s : framesAt(0.05))
        cascade.append(clamped(QRect(screen.topLeft(), s), screen));
    return cascade;
}

QRect clamped(const QRect& frame, const QRect& screen)
{
    QRect r(frame.topLeft(), frame.size().boundedTo(screen.size()));
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

void tile(QWidget* main, const QList<QWidget*>& plots)
{
    QScreen* s = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QRect mainFrame = clamped(QRect(area.topLeft(), frameOf(main).size()), area);
    place(main, mainFrame);
    QList<Tile> tiles;
    for (const QWidget* w : plots)
        tiles.append({w->size(), w->minimumSizeHint().expandedTo(w->minimumSize()), marginsOf(w)});
    const QList<QRect> frames = tiled(area, frameOf(main), tiles);
    for (qsizetype i = 0; i < plots.size() && i < frames.size(); ++i)
        place(plots[i], frames[i]);
}

bool restore(QWidget* main, const QList<QWidget*>& plots)
{
    const QSettings settings;
    if (!settings.contains(kMainKey))
        return false;
    main->restoreGeometry(settings.value(kMainKey).toByteArray());
    clampToScreen(main);
    for (qsizetype i = 0; i < plots.size(); ++i) {
        const QString key = plotKey(i);
        if (settings.contains(key))
            plots[i]->restoreGeometry(settings.value(key).toByteArray());
        clampToScreen(plots[i]);
    }
    return true;
}

void save(const QWidget* main, const QList<QWidget*>& plots)
{
    QSettings settings;
    settings.setValue(kMainKey, main->saveGeometry());
    for (qsizetype i = 0; i < plots.size(); ++i)
        settings.setValue(plotKey(i), plots[i]->saveGeometry());
}

void clampToScreen(QWidget* w)
{
    const QRect frame = frameOf(w);
    const QScreen* s = screenOf(frame);
    if (!s)
        return;
    const QRect r = clamped(frame, s->availableGeometry());
    if (r != frame)
        place(w, r);
}

}
