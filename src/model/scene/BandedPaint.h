#pragma once

#include <QRect>
#include <QtGlobal>
#include <functional>
#include <optional>

class QPainter;

// Draws a picture in horizontal bands of the image behind a painter, each
// band on a thread of its own, straight into the same pixels. Each band's
// painter draws everything, clipped to its band; the bands together give
// exactly the picture of one painter, because no shape's pixels depend on
// where it is clipped (lines and dashes follow their carriers, dots their
// centres, as a pan's strips already need), and the bands share no pixel.
//
// A zoom at 1,000 crystals writes some four million line pixels and looks
// at half a million crossing dots; split over the processor's cores it
// stays within a frame.
class BandedPaint {
public:
    // Runs draw once for each band (the band's rows in the painter's pixel
    // coordinates), with a painter of its own that starts
    // with p's pen, brush, font and hints and draws into p's pixels, clipped
    // to the band; afterwards p has the pen, brush and font the drawing
    // left (draw must leave the same on every band). False, and nothing
    // drawn, where p's pixels cannot be reached directly, the clip is not
    // one rectangle, or the area is too small to split.
    //
    // Where the work lay at the last paint of the same area decides the
    // cuts. Given what the painter's rows show (a row's place in the scene),
    // that record follows the scene to its new rows after a zoom or a pan.
    struct RowPlace {
        // Row r shows the scene at origin + step * r.
        double origin = 0;
        double step = 0;
        bool operator==(const RowPlace& o) const { return origin == o.origin && step == o.step; }
    };
    static bool run(QPainter* p, const std::function<void(QPainter*, const QRect&)>& draw,
                    std::optional<RowPlace> rows = std::nullopt);

    // Whether paints are split at all (off: run always says false, and the
    // caller draws with one painter, for comparison).
    static void setEnabled(bool on);
    static bool enabled();
    // The most bands a paint is split into: at most kMostBands, or 0 for
    // the default of one for each core up to six.
    static void setBands(int bands);
    static int bands();
    static constexpr int kMostBands = 16;
    // Bands are no lower than this many rows.
    static constexpr int kLeastRows = 24;

    // The paints split so far, over all threads.
    static qint64 splitPaints();
};
