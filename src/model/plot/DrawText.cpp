/*
 * Draws text into a box, first choosing a font size that fits when asked to. The fit scales a
 * trial measurement made at 10 points. Both methods change the painter's font as they work:
 * drawInRect() ends with the given font set, while fittedPointSize() leaves its trial font behind.
 */
#include "model/plot/DrawText.h"

#include <QPainter>

#include "model/plot/PixelClamp.h"

DrawText::DrawText(QObject* parent) : QObject(parent) {}

double DrawText::fittedPointSize(QPainter* painter, const QRectF& box, const QFont& font, int flags,
                                 const QString& text, double maxPointSize)
{
    QFont work(font);
    work.setPointSizeF(10);
    painter->setFont(work);
    const QRectF measured = painter->boundingRect(QRectF(0, 0, 5000, 5000), flags, text);
    const double bw = measured.width();
    const double bh = measured.height();
    // Text is taken to grow in proportion to the point size, and the tighter direction decides: a
    // 50 by 20 box and text measuring 100 by 16 give 0.5 and 1.25, so 5 points.
    const double widthRatio = bw == 0 ? 1 : box.width() / bw;
    const double heightRatio = bh == 0 ? 1 : box.height() / bh;
    double size = std::min(widthRatio, heightRatio) * 10;
    if (maxPointSize > 0)
        size = std::min(maxPointSize, size);
    return size;
}

QRectF DrawText::drawInRect(QPainter* painter, QRectF& rect, const QFont& font, int flags, int fitMode,
                            const QString& text, double maxPointSize) const
{
    rect = rect.normalized();
    QRectF result;
    // A box far outside the canvas (or not finite) is not drawn: the painter
    // would convert its corners to integer device coordinates.
    const auto left = PixelClamp::clamp(rect.x());
    const auto top = PixelClamp::clamp(rect.y());
    // The equalities hold only where clamping left the corner unchanged, so a corner that had to
    // be moved is not drawn.
    const bool drawable = left && top && *left == rect.x() && *top == rect.y()
                          && std::isfinite(rect.width()) && std::isfinite(rect.height());
    if (fitMode == 1) {
        const double size = fittedPointSize(painter, rect, font, flags, text, maxPointSize);
        QFont work(font);
        // The toolkit ignores a point size of 0 or less; the font then keeps 10 points.
        if (size > 0)
            work.setPointSizeF(size);
        else
            work.setPointSizeF(10);
        painter->setFont(work);
        if (drawable)
            result = painter->boundingRect(QRectF(rect.x(), rect.y(), 1000, 1000), flags, text);
    } else {
        painter->setFont(font);
    }
    if (drawable)
        painter->drawText(rect, flags, text);
    painter->setFont(font);
    return result;
}
