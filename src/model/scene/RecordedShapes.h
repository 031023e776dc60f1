#pragma once

#include <QPen>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "model/geometry/DrawingRecord.h"

class Box;
class ChCoord;
class QPainter;
struct SceneContent;

// The shapes of a scene (every crystal's rays, surface and pens) drawn once
// for what a painter may change, on all cores, each core a run of crystals,
// into records of the lines and dots they write. Each band of a picture
// drawn in bands then writes its rows of the records, in order, rather than
// cutting and setting up all fourteen thousand lines again.
//
// The pixels are those of the shapes drawn there: a line's pixels follow
// its carrier, not where it is cut, and the records are written in the
// shapes' order.
class RecordedShapes {
public:
    // The scene's shapes as painter p would draw them within what it may
    // change, cut to bb, in parts runs at once; none where p's pixels are
    // not reached directly or a shape would need the toolkit there.
    static std::optional<RecordedShapes> record(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene,
                                                int parts);

    // Writes the shapes' pixels within what p may change, in order, and
    // leaves p with the pen that drawing them leaves. p draws as the
    // recorded painter did, into the same image.
    void replay(QPainter* p) const;

    // Records made so far, over all threads.
    static qint64 made();

private:
    RecordedShapes() = default;

    std::vector<DrawingRecord> runs;
    QPen penAfter;
};
