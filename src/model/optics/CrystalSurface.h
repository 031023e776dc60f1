#pragma once

class Line;
class Point;

// The moves of a crystal surface (origin = front end P0, angle theta,
// length L), shared by the crystal model and the rows of a layout. None of
// them touches the beams that start on the surface. Each figure derived
// from a surface has its one formula here.
namespace CrystalSurface {

void setFrontEnd(Line& s, double x, double y);
// The centre to (x, y); angle and length kept.
void setCentre(Line& s, double x, double y);
// A new angle about the front end: the centre moves.
void setAngle(Line& s, double angleDeg);
// A new angle about the centre: the centre stays.
void turnAboutCentre(Line& s, double angleDeg);
// A new length about the centre.
void setLength(Line& s, double length);

// What follows from the surface: the centre M = P0 + (L / 2) u, the rear
// end P1 = P0 + L u, and the width of incident beam that the crystal
// intercepts, L sin theta.
double centreX(const Line& s);
double centreY(const Line& s);
Point rearEnd(const Line& s);
double beamWidth(const Line& s);

}
