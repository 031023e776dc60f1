#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

class QPainter;

// The image of 32-bit pixels behind a painter, when the painter reaches its
// pixels directly: the raster engine drawing into an image (the device
// itself, or a window's backing store that a widget paints into at an
// offset), with no world transform and a whole-pixel device offset. Code
// that writes pixels itself (dots, lines, layers put down) first asks here.
struct PainterImage {
    QImage* image = nullptr;
    // Where the painter's pixel (0, 0) lies in the image.
    QPoint offset;
    // The pixels, in the painter's coordinates, that the painter may change:
    // its device, its own clip, the region the window system asked for and
    // the image itself. Known only when each clip is one rectangle at most.
    QRect area;
    bool areaKnown = false;
    // The image's pixels and the bytes from one row to the next.
    uchar* bits = nullptr;
    qsizetype stride = 0;

    QImage::Format format() const { return image->format(); }
    // The address of the painter's pixel (i, j), which must lie within area.
    quint32* pixelAt(int i, int j) const
    {
        return reinterpret_cast<quint32*>(bits + static_cast<qsizetype>(j + offset.y()) * stride) + i + offset.x();
    }

    // Whether the area is known and not empty, and it and the painter's
    // pixel (0, 0) lie within the image, as they do for an image or a
    // window's backing store: what fromOrigin needs.
    bool fromOriginReachesArea() const
    {
        return areaKnown && !area.isEmpty() && offset.x() >= 0 && offset.y() >= 0 && area.left() >= 0
               && area.top() >= 0;
    }
    // An image over the same pixels whose pixel (0, 0) is the painter's, up
    // to the area's far corner, laid out for dpmX x dpmY dots per metre: for
    // another painter (on another thread) to draw into what this one may
    // change (where fromOriginReachesArea()).
    QImage fromOrigin(int dpmX, int dpmY) const;

    // The image behind p, or none.
    static std::optional<PainterImage> of(QPainter* p);
};

// While one lives, PainterImage::of(p) for its painter answers what it did
// when the hold began, without asking the painter again (its clip region is
// made anew at every call): for drawing thousands of shapes, which leave the
// painter's device, transform and clip alone. Holds nest.
class PainterImageHold {
public:
    explicit PainterImageHold(QPainter* p);
    ~PainterImageHold();
    PainterImageHold(const PainterImageHold&) = delete;
    PainterImageHold& operator=(const PainterImageHold&) = delete;

private:
    friend struct PainterImage;
    QPainter* painter;
    std::optional<PainterImage> value;
    const PainterImageHold* outer;
};
