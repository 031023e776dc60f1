/*
 * Moves and measures a surface kept as a front end, a length and a direction (ux, uy). The centre
 * is never stored: setCentre() and setLength() work back to the front end from the current
 * direction and length, so those must be up to date before the call.
 */
#include "model/optics/CrystalSurface.h"

#include <cmath>

#include "model/geometry/Angle.h"
#include "model/geometry/Ray.h"

namespace CrystalSurface {

void setFrontEnd(Line& s, double x, double y)
{
    s.x = x;
    s.y = y;
}

double centreX(const Line& s)
{
    return s.x + s.length / 2 * s.ux;
}

double centreY(const Line& s)
{
    return s.y + s.length / 2 * s.uy;
}

Point rearEnd(const Line& s)
{
    return Point(s.x + s.length * s.ux, s.y + s.length * s.uy);
}

double beamWidth(const Line& s)
{
    return s.length * s.uy;
}

void setCentre(Line& s, double x, double y)
{
    setFrontEnd(s, x - s.length / 2 * s.ux, y - s.length / 2 * s.uy);
}

void setAngle(Line& s, double angleDeg)
{
    s.angleDeg = angleDeg;
    s.angleRad = Geom::degToRad(angleDeg);
    s.ux = s.vx = std::cos(s.angleRad);
    s.uy = s.vy = std::sin(s.angleRad);
}

void turnAboutCentre(Line& s, double angleDeg)
{
    // The centre depends on the direction that setAngle() overwrites, so it is read first.
    const double cx = centreX(s);
    const double cy = centreY(s);
    setAngle(s, angleDeg);
    setCentre(s, cx, cy);
}

void setLength(Line& s, double length)
{
    // Each end takes half of the change: from length 10 to 6 the front end moves 2 along u, and
    // the centre, 5 from the old front end, lies 3 from the new one.
    const double shift = (s.length - length) / 2;
    setFrontEnd(s, s.x + shift * s.ux, s.y + shift * s.uy);
    s.length = length;
}

}
