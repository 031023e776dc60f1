/*
 * Turns a surface segment into the shapes the scene draws: from the front end, the centre and the
 * rear end, one incident half-line at 180 degrees and one reflected at twice the surface angle.
 * Both constructors set pens and surface and finish with updateRays(). The setters pass on to
 * CrystalSurface and change the surface alone, so a caller that needs matching rays calls
 * updateRays() after them.
 */
#include "model/optics/CrystalOptics.h"

#include <QColor>
#include <QPen>
#include <cmath>

#include "model/geometry/Angle.h"
#include "model/geometry/Dir.h"
#include "model/optics/CrystalSurface.h"
#include "model/geometry/BraggLaw.h"

namespace {
QPen solidPen(int width, const QColor& colour)
{
    return QPen(QBrush(colour), width, Qt::SolidLine);
}
}

namespace {
// The pens every crystal starts with, shared (a pen is implicitly shared).
struct Pens {
    QPen incident = solidPen(1, QColor(200, 200, 0));
    QPen reflected = solidPen(1, QColor(255, 0, 0));
    QPen surface = solidPen(5, QColor(128, 0, 192));
};
// The pens are built on the first call; setting a colour on a crystal's copy detaches that copy
// and leaves these as they are.
const Pens& pens()
{
    static const Pens p;
    return p;
}
}

CrystalOptics::CrystalOptics(const Line& s) : surface(s)
{
    incidentPen.pen = pens().incident;
    reflectedPen.pen = pens().reflected;
    surfacePen.pen = pens().surface;
    updateRays();
}

CrystalOptics::CrystalOptics(double angleDeg, double centreX, double centreY, double length)
{
    incidentPen.pen = pens().incident;
    reflectedPen.pen = pens().reflected;
    surfacePen.pen = pens().surface;

    // A horizontal segment from its front end, along the direction vector (L, 0).
    surface = Line(Point(centreX - length / 2, centreY), Point(centreX + length / 2, centreY));
    const Dir along(length, 0);
    surface.angleDeg = along.angleDeg;
    surface.angleRad = along.angleRad;
    surface.ux = along.ux;
    surface.uy = along.uy;
    surface.vx = along.vx;
    surface.vy = along.vy;
    // A negative length shows in the ends and the direction, not here: with -4 the front end lies
    // at centreX + 2 and the stored length is 4.
    surface.length = std::fabs(length);
    // Turn it about its midpoint.
    const Point mid = surface.centre();
    const double dx = mid.x - surface.x;
    const double dy = mid.y - surface.y;
    // The distance from the front end to the midpoint, half the length: a crystal of length 10 has
    // dx = 5, dy = 0 and pivot = 5.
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
    back.angleRad = Geom::PI;
    back.ux = back.vx = std::cos(Geom::PI);
    back.uy = back.vy = std::sin(Geom::PI);
    incidentCentre = HRay(m, back);
    incidentStart = HRay(p0, back);
    incidentEnd = HRay(p1, back);

    // A surface at 14 degrees sends the beam out at 28. The doubled angle is not wrapped: 200
    // would give 400, which the cosine and sine below treat as 40.
    const double reflectedDeg = 2 * surface.angleDeg;
    Dir out;
    out.angleDeg = reflectedDeg;
    out.angleRad = Geom::degToRad(reflectedDeg);
    out.ux = out.vx = std::cos(out.angleRad);
    out.uy = out.vy = std::sin(out.angleRad);
    reflectedCentre = HRay(m, out);
    reflectedStart = HRay(p0, out);
    reflectedEnd = HRay(p1, out);
}

Point CrystalOptics::rearEnd() const
{
    return CrystalSurface::rearEnd(surface);
}

double CrystalOptics::beamWidth() const
{
    return CrystalSurface::beamWidth(surface);
}

double CrystalOptics::centreX() const
{
    return CrystalSurface::centreX(surface);
}

double CrystalOptics::centreY() const
{
    return CrystalSurface::centreY(surface);
}

void CrystalOptics::setFrontEnd(double x, double y)
{
    CrystalSurface::setFrontEnd(surface, x, y);
}

void CrystalOptics::setCentre(double x, double y)
{
    CrystalSurface::setCentre(surface, x, y);
}

void CrystalOptics::setAngle(double angleDeg)
{
    CrystalSurface::setAngle(surface, angleDeg);
}

void CrystalOptics::turnAboutCentre(double angleDeg)
{
    CrystalSurface::turnAboutCentre(surface, angleDeg);
}

void CrystalOptics::setLength(double length)
{
    CrystalSurface::setLength(surface, length);
}

QList<Shape*> CrystalOptics::drawingList()
{
    // These point at this object's own members, so the list holds only while the object stays at
    // its address, and a copied crystal needs a list of its own.
    return {&incidentPen, &incidentStart, &incidentCentre, &incidentEnd, &surfacePen,
            &surface,     &reflectedPen,  &reflectedStart, &reflectedCentre, &reflectedEnd};
}
