/*
 * Fills in a direction's angle, unit vector and raw vector from whichever of angle or vector is
 * given.
 */
#include "model/geometry/Dir.h"

#include "model/geometry/Angle.h"
#include "model/geometry/Distance.h"

#include <cmath>

Dir::Dir() = default;

Dir::Dir(double angleDeg) : angleDeg(angleDeg), angleRad(Geom::degToRad(angleDeg))
{
    ux = vx = std::cos(angleRad);
    uy = vy = std::sin(angleRad);
}

Dir::Dir(double vx, double vy) : vx(vx), vy(vy)
{
    if (vx == 0 && vy == 0)
        return; // unit (1, 0), angle 0
    const double len = Geom::length(vx, vy);
    ux = vx / len;
    uy = vy / len;
    // For (-3, 4) uy is 0.8, so the angle is about 53.13 degrees, as for (3, 4).
    angleRad = std::asin(uy);
    angleDeg = Geom::radToDeg(angleRad);
}
