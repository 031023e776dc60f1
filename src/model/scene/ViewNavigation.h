#pragma once

#include <QPoint>
#include <QRectF>
#include <QSize>

class ChCoord;

// How the pointer and the buttons change a plot window's view rectangle
// (x, y of the lower-left corner, width, height, in model units). The mapper
// must hold the view's real range and the canvas's pixel range.
namespace ViewNavigation {

// The factor one wheel step scales the view by: 0.9 ^ step.
double zoomFactor(int step);

// Zoom by step notches about the model point under the pointer. Near the
// left and right edges (5 % bands) only y zooms, near the top and bottom only
// x, in the corners nothing. An axis whose span would stop being finite,
// reach zero or get finer than the coordinates can resolve keeps its range.
QRectF zoomed(const QRectF& view, const ChCoord& cc, QPoint pointer, int step);

// Pan so that the model point under the pointer follows it from prev to now.
// A pan that would make the view non-finite is not made.
QRectF panned(const QRectF& view, const ChCoord& cc, QPoint prev, QPoint now);

// Grow the view about its centre until one model unit spans the same number
// of pixels on both axes of a canvas of the given size.
QRectF squared(const QRectF& view, QSize canvas);

// Whether a span from a to b is usable: finite, positive, and not finer than
// about 1e-9 of its coordinates.
bool resolvable(double a, double b);

}
