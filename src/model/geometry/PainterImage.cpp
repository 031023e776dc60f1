/*
 * Works out whether a painter's pixels can be written directly and where they lie, in the
 * painter's own coordinates. A hold keeps that answer, and a later query on the same thread finds
 * it before asking the painter. Holds form a stack linked through a thread-local pointer, so they
 * must end in reverse order.
 */
#include "model/geometry/PainterImage.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <cmath>

namespace {
thread_local const PainterImageHold* held = nullptr;
}

// The value is taken before this hold joins the stack, so a nested hold on one painter copies the
// outer one's answer.
PainterImageHold::PainterImageHold(QPainter* p) : painter(p), value(PainterImage::of(p)), outer(held)
{
    held = this;
}

PainterImageHold::~PainterImageHold()
{
    held = outer;
}

std::optional<PainterImage> PainterImage::of(QPainter* p)
{
    for (const PainterImageHold* h = held; h; h = h->outer) {
        if (h->painter == p)
            return h->value;
    }
    QPaintEngine* engine = p->paintEngine();
    const QPaintDevice* device = p->device();
    if (!engine || !device || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image || !p->transform().isIdentity())
        return std::nullopt;
    const QTransform t = p->deviceTransform();
    // The bound also keeps the casts to int below in range.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())
        || std::fabs(t.dx()) > 1e6 || std::fabs(t.dy()) > 1e6)
        return std::nullopt;
    PainterImage target;
    target.image = static_cast<QImage*>(engine->paintDevice());
    const QImage::Format f = target.image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    target.offset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    // The engine paints into the image's pixels as they were when it began;
    // writing through the constant pixels keeps the image from detaching
    // from them.
    target.bits = const_cast<uchar*>(target.image->constBits());
    target.stride = target.image->bytesPerLine();

    QRect area(0, 0, device->width(), device->height());
    // With offset (10, 20), the image's corner is the painter's (-10, -20).
    area &= target.image->rect().translated(-target.offset);
    target.areaKnown = true;
    if (p->hasClipping()) {
        const QRegion clip = p->clipRegion();
        // The bounding box of several rectangles covers pixels outside the clip, so the area then
        // counts as unknown.
        target.areaKnown = clip.rectCount() <= 1;
        area &= clip.boundingRect();
    }
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        target.areaKnown = target.areaKnown && system.rectCount() <= 1;
        area &= system.boundingRect().translated(-target.offset);
    }
    target.area = area;
    return target;
}

QImage PainterImage::fromOrigin(int dpmX, int dpmY) const
{
    // The view borrows the pixels, so they must outlive it.
    QImage view(bits + static_cast<qsizetype>(offset.y()) * stride + static_cast<qsizetype>(offset.x()) * 4,
                area.right() + 1, area.bottom() + 1, stride, format());
    view.setDotsPerMeterX(dpmX);
    view.setDotsPerMeterY(dpmY);
    return view;
}
