/*
 * Finds the 32-bit image that a painter's raster engine writes into, with the shift from painter
 * to image pixels, or gives null where there is no such plain match.
 */
#include "model/geometry/DotPixels.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace DotPixels {

QImage* imageBehind(const QPainter* p, int& offsetX, int& offsetY)
{
    // The device itself, or a window's backing store that a widget paints
    // into at an offset.
    QPaintEngine* engine = const_cast<QPainter*>(p)->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    // Scaling, rotation or a fractional shift would break the one-to-one match of pixels, and the
    // 1e6 limit keeps the casts below within an int.
    const QTransform t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())
        || std::fabs(t.dx()) > 1e6 || std::fabs(t.dy()) > 1e6)
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    offsetX = static_cast<int>(t.dx());
    offsetY = static_cast<int>(t.dy());
    return image;
}

}
