#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where the main window and the plot windows stand. On the first start the
// main window goes to the top left of its screen and the plot windows are
// tiled beside or below it; from then on every window comes back where it
// was left, moved onto a screen that is there when it was not.
namespace WindowPlaces {

// The window manager's frame around a window that is not on screen yet,
// as far as it can be known: a title bar and thin borders.
QMargins frameAllowance();

// Frame rectangles for windows of these sizes (their insides) in the
// screen area outside `taken`: in columns beside it, or in rows below it,
// whichever keeps them larger, and anywhere on the screen when neither has
// room. They never overlap each other; they are shrunk, keeping their
// shape, only as far as the room asks, and never below their smallest
// sizes.
struct Tile {
    QSize size;     // the inside as designed
    QSize smallest; // the smallest inside it takes
    QMargins frame; // the window manager's frame around it
};
QList<QRect> tiled(const QRect& screen, const QRect& taken, const QList<Tile>& windows);

// A frame rectangle moved, and shrunk where it is larger, to lie wholly
// within the screen area; any frame, also one reaching from INT_MIN to
// INT_MAX or an inverted one (which comes out empty).
QRect clamped(const QRect& frame, const QRect& screen);

// The smallest canvas a restored plot window has: room for the axes'
// labels and a readable plot.
constexpr QSize kLeastCanvas(320, 240);
// The smallest size a window is restored at: what its layout needs, and
// for a plot window (a canvas in a layout) a canvas of kLeastCanvas.
QSize leastUsable(const QWidget* w, bool plot);

// The main window at its screen's top left and the plot windows tiled
// about it.
void tile(QWidget* main, const QList<QWidget*>& plots);
// The plot windows tiled about the main window, where it stands.
void tileAround(const QWidget* main, const QList<QWidget*>& plots);
// Whether a frame lies wholly within one screen's available area.
bool fitsAScreen(const QRect& frame);
// The windows where they were saved, each at least leastUsable() and on a
// screen. When a plot window was left off the screens there are now, or
// comes back on another window's corner, the plot windows are tiled afresh
// about the main window. False when nothing was saved, and then nothing is moved, or when
// a saved geometry cannot be read, and then the windows are to be tiled.
bool restore(QWidget* main, const QList<QWidget*>& plots);
// Nothing is written while a settings file is no regular file. Whether the
// user gave the main window its size goes with its place.
void save(const QWidget* main, const QList<QWidget*>& plots, bool mainSizedByUser);
// Whether the main window's saved size is one the user gave it.
bool mainSizedByUser();
// Moves a window wholly onto the screen that holds most of it (or the
// primary screen when none does).
void clampToScreen(QWidget* w);

}
