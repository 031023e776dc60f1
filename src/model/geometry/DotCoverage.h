#pragma once

#include <QColor>
#include <QRectF>
#include <vector>

class QImage;
class QPainter;

// Tells the dots of one fill (one opaque colour) that cannot change the
// picture, so that they need not be filled: where crossings pile up,
// thousands of dots fall on pixels that earlier dots have already painted.
//
// A dot is the aliased fill of the ellipse in its rectangle; a pixel is
// painted when its centre lies inside the flattened outline, which hugs the
// ellipse to within a small fraction of a pixel (kOutset outside, kInset
// inside; a test holds the toolkit to these bounds). A dot changes nothing
// when every pixel it may paint already shows its colour: either on the
// device itself (read back where the painter draws into an image of 32-bit
// pixels), or because an earlier dot of the same fill surely painted it.
class DotCoverage {
public:
    // For fills with painter p in colour (opaque). Without a way to tell,
    // nothing is ever covered.
    DotCoverage(QPainter* p, const QColor& colour);

    // True when filling the dot could change no pixel.
    bool covers(const QRectF& dot) const;
    // Records the pixels that filling the dot surely paints.
    void add(const QRectF& dot);

    static constexpr double kInset = 0.2;
    static constexpr double kOutset = 0.05;

private:
    bool paintedAt(int i, int j) const;

    bool usable = false;
    // The canvas in device pixels (the painter's device), and where its
    // pixels lie in the image the painter draws into.
    int width = 0;
    int height = 0;
    const QImage* target = nullptr;
    int offsetX = 0;
    int offsetY = 0;
    unsigned int pixel = 0;
    std::vector<unsigned char> marked;
};
