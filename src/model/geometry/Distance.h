#pragma once

#include <cmath>

namespace Geom {

// The length of (dx, dy) as sqrt(dx^2 + dy^2). Where the squares overflow
// (components beyond about 1e154) the same length is taken without them,
// so that a far but finite vector keeps a finite length.
inline double length(double dx, double dy)
{
    const double plain = std::sqrt(dx * dx + dy * dy);
    if (std::isinf(plain) && std::isfinite(dx) && std::isfinite(dy))
        return std::hypot(dx, dy);
    return plain;
}

}
