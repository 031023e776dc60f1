/*
 * Models one flat crystal as a surface segment with incident and reflected half-lines at its front
 * end, centre and rear end. The segment is held as front end, length and direction, from which the
 * rest follows. The setters change the segment alone, so updateRays() must run after them before
 * the rays are used again.
 */
#include "optics/CrystalOptics.h"

#include <QColor>
#include <QPen>
#include <cmath>

#include "geometry/Dir.h"
#include "optics/Units.h"

namespace {
QPen solidPen(int width, const QColor& colour)
{
    return QPen(QBrush(colour), width, Qt::SolidLine);
}
}

CrystalOptics::CrystalOptics(double angleDeg, double centreX, double centreY, double length)
{
    incidentPen.pen = solidPen(1, QColor(200, 200, 0));
    reflectedPen.pen = solidPen(1, QColor(255, 0, 0));
    surfacePen.pen = solidPen(5, QColor(128, 0, 192));

    // A horizontal segment from its front end, along the direction vector (L, 0).
    surface = Line(Point(centreX - length / 2, centreY), Point(centreX + length / 2, centreY));
    const Dir along(length, 0);
    surface.angleDeg = along.angleDeg;
    surface.angleRad = along.angleRad;
    surface.ux = along.ux;
    surface.uy = along.uy;
    surface.vx = along.vx;
    surface.vy = along.vy;
    surface.length = std::fabs(length);
    // Turn it about its midpoint.
    const Point mid = surface.centre();
    const double dx = mid.x - surface.x;
    const double dy = mid.y - surface.y;
    const double pivot = std::sqrt(dx * dx + dy * dy);
    surface.rotate(pivot, angleDeg);

    updateRays();
}

void CrystalOptics::updateRays()
{
    const Point m(centreX(), centreY());
    const Point p1 = rearEnd();
    const Point p0(surface.x, surface.y);

    // The incident half-lines point back towards the source (-x): each is the
    // drawn part of the beam that arrives at its point.
    Dir back;
    back.angleDeg = 180;
    back.angleRad = Optics::PI;
    back.ux = back.vx = std::cos(Optics::PI);
    back.uy = back.vy = std::sin(Optics::PI);
    incidentCentre = HRay(m, back);
    incidentStart = HRay(p0, back);
    incidentEnd = HRay(p1, back);

    // A beam along +x that meets a surface tilted by t leaves at 2t: 14.308084 degrees gives
    // 28.616168.
    const double reflectedDeg = 2 * surface.angleDeg;
    Dir out;
    out.angleDeg = reflectedDeg;
    out.angleRad = Optics::degToRad(reflectedDeg);
    out.ux = out.vx = std::cos(out.angleRad);
    out.uy = out.vy = std::sin(out.angleRad);
    reflectedCentre = HRay(m, out);
    reflectedStart = HRay(p0, out);
    reflectedEnd = HRay(p1, out);
}

Point CrystalOptics::rearEnd() const
{
    return Point(surface.x + surface.length * surface.ux, surface.y + surface.length * surface.uy);
}

// Height taken out of the horizontal beam. The sign is that of the angle: length 10 at -1 degree
// gives -0.17452.
double CrystalOptics::beamWidth() const
{
    return surface.length * surface.uy;
}

void CrystalOptics::setFrontEnd(double x, double y)
{
    surface.x = x;
    surface.y = y;
}

// Works with the present angle and length, so these must be set first if the centre is to end at
// (x, y).
void CrystalOptics::setCentre(double x, double y)
{
    setFrontEnd(x - surface.length / 2 * surface.ux, y - surface.length / 2 * surface.uy);
}

// Turns about the front end; the centre moves.
void CrystalOptics::setAngle(double angleDeg)
{
    surface.angleDeg = angleDeg;
    surface.angleRad = Optics::degToRad(angleDeg);
    surface.ux = surface.vx = std::cos(surface.angleRad);
    surface.uy = surface.vy = std::sin(surface.angleRad);
}

// Keeps the centre: from 10 to 6 the front end moves 2 along the surface, and 2 + 3 is again the
// old half length 5.
void CrystalOptics::setLength(double length)
{
    const double shift = (surface.length - length) / 2;
    setFrontEnd(surface.x + shift * surface.ux, surface.y + shift * surface.uy);
    surface.length = length;
}

// A pen comes before the shapes it applies to. The pointers refer to this object's own members, so
// they must not outlive it.
QList<Shape*> CrystalOptics::drawingList()
{
    return {&incidentPen, &incidentStart, &incidentCentre, &incidentEnd, &surfacePen,
            &surface,     &reflectedPen,  &reflectedStart, &reflectedCentre, &reflectedEnd};
}
