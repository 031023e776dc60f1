#pragma once

// Pixel counts on the white test canvases of the drawing tests: any pixel
// that is not white is ink.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>

namespace ImageProbe {

inline const QColor& white()
{
    static const QColor w(255, 255, 255);
    return w;
}

// A canvas of the given size, all white.
inline QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(white());
    return image;
}

inline bool inked(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y) != white();
}

// The part of `area` that lies on the image; the whole image when `area` is null.
inline QRect within(const QImage& img, const QRect& area)
{
    return area.isNull() ? img.rect() : area.intersected(img.rect());
}

inline int inkIn(const QImage& img, const QRect& area = QRect())
{
    const QRect a = within(img, area);
    int n = 0;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += inked(img, x, y);
    return n;
}

inline int inkInRow(const QImage& img, int y)
{
    return inkIn(img, QRect(0, y, img.width(), 1));
}

inline int inkInColumn(const QImage& img, int x)
{
    return inkIn(img, QRect(x, 0, 1, img.height()));
}

// The smallest rectangle holding every inked pixel of `area`; null when there is none.
inline QRect inkBounds(const QImage& img, const QRect& area = QRect())
{
    const QRect a = within(img, area);
    QRect bounds;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (inked(img, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The distinct colours of the inked pixels of `area`.
inline QSet<QRgb> inkColours(const QImage& img, const QRect& area = QRect())
{
    const QRect a = within(img, area);
    QSet<QRgb> colours;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (inked(img, x, y))
                colours.insert(img.pixel(x, y) | 0xff000000u);
    return colours;
}

}
