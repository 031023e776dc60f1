#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "model/geometry/LineStamp.h"

class QPainter;

// What shapes write straight into an image's pixels (lines and dots), kept
// in the order drawn rather than written, to be written later into any rows
// of the same image: a large scene is set up once, on all cores, and each
// band of the picture then writes its rows of what was kept, without
// cutting and setting up every shape again. While a record is active on a
// thread, the lines and dots drawn there are kept in it; a shape that would
// need the toolkit to draw it is not drawn, and the record is then
// incomplete (its drawing must be done again, the usual way).
class DrawingRecord {
public:
    // Keeps the drawing of the thread that makes it in record while it
    // lives (they nest).
    class Recording {
    public:
        explicit Recording(DrawingRecord& record);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        DrawingRecord* outer;
    };

    // The record active on this thread, or none.
    static DrawingRecord* active();
    // For drawing that only the toolkit can do: true where a record is
    // active, which is then incomplete, and the drawing is to be left out.
    static bool refuse();

    // A line of a stamp, as LineStamp::draw takes it.
    void addLine(const LineStamp::Ink& ink, const QPointF& anchor, const QPointF& direction, const QPointF& a,
                 const QPointF& b, const QLineF* drawnNext);
    // A dot of an opaque colour, as DotStamp::fill takes it.
    void addDot(const QRectF& dot, unsigned int rgb);

    bool complete() const { return !missed; }
    qsizetype size() const { return static_cast<qsizetype>(ops.size()); }

    // Writes what was kept, in order, into what painter p may change (its
    // image's pixels within its clip): the pixels that drawing it there
    // would write. p must draw as the painter that drew the record did
    // (opaquely, untransformed, into an image).
    void replay(QPainter* p) const;

private:
    // A line through anchor along direction between a and b, or a dot of
    // the rectangle at a of the size that direction holds.
    struct Op {
        bool dot = false;
        bool hasNext = false;
        LineStamp::Ink ink;
        QPointF anchor, direction, a, b;
        QLineF next;
    };
    // The rows an op may write, in the painter's pixels: a band reads these
    // alone for the ops that lie beside it.
    struct Rows {
        int top = 0;
        int bottom = -1;
    };
    std::vector<Op> ops;
    std::vector<Rows> rows;
    bool missed = false;
};
