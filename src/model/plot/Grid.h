#pragma once

#include <QLine>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QString>
#include <vector>

class ChCoord;
class DrawText;
class QFontMetricsF;
class QPainter;

// The light background grid of a plot canvas: major lines at steps of 1, 2
// or 5 times a power of ten, ten minor intervals per major one, and the
// values of the major lines along the top and left edges. Labels go to
// every major line, or to every second, fifth, tenth... one where their
// texts would otherwise run together, and never out of the canvas.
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
    // The lines alone, which belong to the scene and move with it. The
    // painter keeps the pen of the minor lines.
    static void drawLines(QPainter* p, ChCoord* cc);
    // One line of the grid: its pixels' ends, the line along a row or a
    // column, and the pen's width (2 for a major line, 1 for a minor one).
    struct Line {
        QLine pixels;
        int width = 1;
    };
    // The lines in the order they are drawn: the vertical major lines, the
    // minor ones, then the horizontal major and minor lines.
    static std::vector<Line> lines(const ChCoord* cc);
    // The pen of the lines of a width.
    static QPen linePen(int width);
    // The labels alone, which stay along the window's edges, each on a
    // light patch so that it stays readable over a dense scene.
    static void drawLabels(QPainter* p, ChCoord* cc, const DrawText& textDrawer);

    // One tick label: the box its text is drawn in (with the alignment
    // flags), and the patch under it, which holds the text's own rectangle
    // with a small margin. No two patches of one canvas intersect.
    struct Label {
        QRectF box;
        int flags = 0;
        QRectF patch;
        QString text;
    };
    // The labels that drawLabels draws for cc's view, measured in metrics
    // (the default font on the painter's device): the x axis's from left to
    // right, then the y axis's from bottom to top.
    static QList<Label> labels(const ChCoord& cc, const QFontMetricsF& metrics);
    // Pixels kept free between the patches of neighbouring labels.
    static constexpr double kLabelGap = 6;

    // Bounds on the lines drawn per axis. Ordinary ranges stay below them;
    // they end the loops when the step is lost in the rounding of the
    // running value (views zoomed down to a few units in the last place).
    static constexpr int kMaxMajorLines = 16;
    static constexpr int kMaxMinorLines = 200;
};
