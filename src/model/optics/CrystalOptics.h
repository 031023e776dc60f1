#pragma once

#include <QList>

#include "model/geometry/Point.h"
#include "model/geometry/Ray.h"
#include "model/geometry/Shape.h"

// The optical model of one flat analyser crystal: its surface segment and the
// three incident and three reflected half-lines that start on it, with the
// pens they are drawn with. The incident beam travels along +x; a surface at
// angle theta reflects it into the direction 2 theta.
class CrystalOptics {
public:
    // A surface of length |length| centred on (centreX, centreY), turned by
    // angleDeg about its centre.
    CrystalOptics(double angleDeg, double centreX, double centreY, double length);
    // A crystal with this surface.
    explicit CrystalOptics(const Line& surface);
    CrystalOptics(const CrystalOptics&) = default;
    CrystalOptics& operator=(const CrystalOptics&) = default;
    virtual ~CrystalOptics() = default;

    Pen incidentPen;
    Pen reflectedPen;
    Pen surfacePen;
    Line surface; // origin = front end P0, angle theta, length L
    HRay incidentStart;
    HRay incidentCentre;
    HRay incidentEnd;
    HRay reflectedStart;
    HRay reflectedCentre;
    HRay reflectedEnd;

    // Rebuilds the six half-lines from the surface.
    void updateRays();

    // M = P0 + (L / 2) u
    double centreX() const;
    double centreY() const;
    // P1 = P0 + L u
    Point rearEnd() const;
    // The width of incident beam that the crystal intercepts, L sin theta.
    double beamWidth() const;

    // Model changes (see CrystalSurface); none of them rebuilds the rays.
    void setFrontEnd(double x, double y);
    void setCentre(double x, double y);          // angle and length kept
    void setAngle(double angleDeg);              // turns about the front end
    void turnAboutCentre(double angleDeg);       // the centre stays
    void setLength(double length);               // the centre stays

    // The ten shapes in drawing order.
    QList<Shape*> drawingList();
};
