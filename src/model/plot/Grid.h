#pragma once

class ChCoord;
class DrawText;
class QPainter;

// The light background grid of a plot canvas: major lines at steps of 1, 2
// or 5 times a power of ten, ten minor intervals per major one, and the
// values of the major lines along the top and left edges.
class Grid {
public:
    // Ticks for one axis from lo to hi: a step of 1, 2 or 5 times a power of
    // ten giving about 4 to 15 intervals, the smallest multiple of the step
    // not below lo (first) and the largest not above hi (last). A span that is
    // zero, negative or not finite (or too small to hold a step) gives NaN for
    // all three, so that no tick passes first <= x <= last.
    static void tickRange(double lo, double hi, double& step, double& first, double& last);

    // Draws the grid and its labels for the current real range of cc, over
    // the pixel range that cc's canvas set, with the labels placed by textDrawer.
    static void draw(QPainter* p, ChCoord* cc, const DrawText& textDrawer);
    // The lines alone, which belong to the scene and move with it.
    static void drawLines(QPainter* p, ChCoord* cc);
    // The labels alone, which stay along the window's edges.
    static void drawLabels(QPainter* p, ChCoord* cc, const DrawText& textDrawer);

    // Bounds on the lines drawn per axis. Ordinary ranges stay below them;
    // they end the loops when the step is lost in the rounding of the
    // running value (views zoomed down to a few units in the last place).
    static constexpr int kMaxMajorLines = 16;
    static constexpr int kMaxMinorLines = 200;
};
