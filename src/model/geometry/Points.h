#pragma once

#include <QList>
#include <functional>
#include <vector>

#include "model/geometry/DotStamp.h"
#include "model/geometry/Point.h"
#include "model/plot/DrawText.h"

// An ordered list of points drawn as dots, optionally labelled and joined by
// segments (the cross points and the trails of focus and imaging point).
// It owns a text drawer and is therefore not copied.
class Points : public Shape {
public:
    Points();
    Points(const Points&) = delete;
    Points& operator=(const Points&) = delete;

    // drawExt is not used; joins get connectExt instead.
    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
    // Mean of the points, or sum itself for an empty list.
    Point centre() const override;
    double radius() const override { return 0; }
    double distanceTo(const Point& q) const override;

    void add(const Point& q);
    void clear();

    // Fills the dots of count model points of one colour (the pen's), all
    // at once: with no label between them, filling their union paints the
    // pixels that filling them one by one would. at(k, x, y) gives point k.
    // Written into an image, the work done comes back.
    static DotStamp::Work fillDots(QPainter* p, const ChCoord* cc, bool highlight, qsizetype count,
                                   const std::function<void(qsizetype, double&, double&)>& at);
    // The same for points held as plain arrays (the crossings): all of
    // them, or those at the given slots.
    static DotStamp::Work fillDotsOf(QPainter* p, const ChCoord* cc, bool highlight, const std::vector<double>& xs,
                                     const std::vector<double>& ys, const std::vector<qsizetype>* chosen = nullptr);

    // Dots [from, to) of the points held as plain arrays, written or marked
    // by stamp (a usable one) as fillDotsOf writes them: the dots of a long
    // list marked in shares at once.
    static void markDotsOf(DotStamp& stamp, const ChCoord* cc, bool highlight, const std::vector<double>& xs,
                           const std::vector<double>& ys, qsizetype from, qsizetype to);
    // The points that dots written into an image have looked at so far,
    // over all threads.
    static qint64 dotsLookedAt();

    // The area of a painter's device that drawing can reach.
    struct DeviceArea {
        explicit DeviceArea(const QPainter* p);
        bool reaches(const QRectF& r) const
        {
            return !known || (r.right() >= 0 && r.bottom() >= 0 && r.left() <= width && r.top() <= height);
        }
        bool known = false;
        double width = 0;
        double height = 0;
    };

private:
    // For a trail of labelled points: the device pixel of each point (or its
    // side of the device) into cells, and keep cleared for labels that a
    // later point's label draws over.
    void markTrailCells(const ChCoord* cc, const DeviceArea& area, std::vector<qint64>& cells,
                        std::vector<char>& keep) const;
    // The points the joins run through, of n: each last of a run in one cell.
    static std::vector<qint32> joinPath(const std::vector<qint64>& cells, qsizetype n);
    // For each join of the path, whether it can reach the device.
    std::vector<char> joinsReaching(const QPainter* p, const ChCoord* cc, const std::vector<qint32>& path) const;
    // The dots that the joins do not cover, and the kept labels.
    void drawLabelledDots(QPainter* p, ChCoord* cc, Box* bb, bool highlight, const std::vector<qint32>& path,
                          const std::vector<char>& joined, const std::vector<char>& keep) const;
    // The joins between consecutive points of path (those marked drawn),
    // with their end dots.
    void drawJoins(QPainter* p, ChCoord* cc, Box* bb, bool highlight, const std::vector<qint32>& path,
                   const std::vector<char>& drawn) const;

public:
    QList<Point> points;
    // Running sum of x and y since the last clear().
    Point sum;
    bool connect = false;
    bool connectExt = false;
    bool useOwnPen = false;
    Pen pen;
    // Text drawer of the list. Labels follow its fitting rules, with the
    // fitted size measured once per distinct text and paint.
    DrawText labeler;
    bool showLabels = false;
};
