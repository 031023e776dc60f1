/*
 * Keeps the bits in rows of whole bytes, set singly for a span and bytewise for a union.
 */
#include "model/geometry/PixelMask.h"

PixelMask::PixelMask(const QRect& area) : bounds(area)
{
    if (area.isEmpty())
        return;
    // Width 10 takes 2 bytes plus the 8 that allSet may read past them.
    bytesPerRow = (static_cast<size_t>(area.width()) + 7) / 8 + 8;
    bytes.assign(bytesPerRow * static_cast<size_t>(area.height()), 0);
}

void PixelMask::set(int j, int i0, int i1)
{
    unsigned char* row = bytes.data() + static_cast<size_t>(j - bounds.top()) * bytesPerRow;
    const auto from = static_cast<unsigned>(i0 - bounds.left()), to = static_cast<unsigned>(i1 - bounds.left());
    // An empty span at the left edge wraps to a huge unsigned end, hence the signed test.
    for (unsigned x = from; x <= to && i0 <= i1; ++x)
        row[x / 8] = static_cast<unsigned char>(row[x / 8] | (1u << (x % 8)));
}

void PixelMask::unite(const PixelMask& other)
{
    if (other.bounds != bounds)
        return;
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(bytes[k] | other.bytes[k]);
}
