/*
 * Reduces each crystal's surface to three points and fits both views by widening bounds over them.
 * Entries added by a resize hold zeros, which would pull the origin into a view until they are
 * set.
 */
#include "model/scene/CrystalFrames.h"

#include "model/geometry/Ray.h"
#include "model/optics/CrystalSurface.h"
#include "model/scene/ViewFit.h"

void CrystalFrames::set(size_t i, const Line& s)
{
    // The rear end lies length along the direction: from (1, 2), length 4 and direction (0, 1)
    // give (1, 6).
    ends[i] = Ends{
        s.x, s.y, CrystalSurface::centreX(s), CrystalSurface::centreY(s), s.x + s.length * s.ux, s.y + s.length * s.uy};
}

QRectF CrystalFrames::graph(const Point& focus) const
{
    ViewFit::Bounds all;
    for (const Ends& e : ends) {
        all.widen(e.frontX, e.frontY);
        all.widen(e.midX, e.midY);
        all.widen(e.rearX, e.rearY);
    }
    all.widen(focus);
    return all.fitted();
}

QRectF CrystalFrames::crystals() const
{
    ViewFit::Bounds b;
    for (const Ends& e : ends) {
        b.widen(e.frontX, e.frontY);
        b.widen(e.rearX, e.rearY);
    }
    return b.fitted();
}
