#pragma once

#include "model/geometry/Ray.h"

// Crossing of two rays, half-lines or segments. out always receives the
// crossing of the two carrier lines, or Point() (0, 0, not valid) when the
// carriers are parallel; the result tells whether the crossing also lies on
// both shapes (ahead of every half-line's origin, within every segment's length).
bool intersect(const Ray& a, const Ray& b, Point& out);
bool intersect(const Ray& a, const HRay& b, Point& out);
bool intersect(const Ray& a, const Line& b, Point& out);
bool intersect(const HRay& a, const Ray& b, Point& out);
bool intersect(const HRay& a, const HRay& b, Point& out);
bool intersect(const HRay& a, const Line& b, Point& out);
bool intersect(const Line& a, const Ray& b, Point& out);
bool intersect(const Line& a, const HRay& b, Point& out);
bool intersect(const Line& a, const Line& b, Point& out);

// Whether p lies on the forward side of r's origin. A point on the origin
// itself is ahead when r points towards +x or straight up or down (ux >= 0);
// a not-a-number test counts as ahead.
bool isAhead(const Ray& r, const Point& p);
// Whether p lies within s's length of its origin (not-a-number passes).
bool isWithinLength(const Line& s, const Point& p);
