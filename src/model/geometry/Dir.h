#pragma once

// A direction in the plane, kept both as an angle and as a unit vector.
// Every computation uses the unit vector (ux, uy); the angle is for display
// and for turning.
class Dir {
public:
    // Along +x.
    Dir();
    // At angleDeg degrees counter-clockwise from +x.
    explicit Dir(double angleDeg);
    // Along the vector (vx, vy); the zero vector means +x. The angle is the
    // arc sine of the unit vector's y, so it stays within -90..90 degrees and
    // a direction towards -x reports the mirrored angle.
    Dir(double vx, double vy);

    double angleDeg = 0;
    double angleRad = 0;
    double ux = 1;
    double uy = 0;
    double vx = 1;
    double vy = 0;
};
