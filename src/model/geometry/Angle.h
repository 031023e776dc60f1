#pragma once

// Degrees and radians. Every angle of the program is kept in degrees; the
// trigonometry works in radians, converted with this one value of pi.
namespace Geom {

// The double nearest to pi.
constexpr double PI = 3.141592653589793;

constexpr double degToRad(double deg) { return deg / 180 * PI; }
constexpr double radToDeg(double rad) { return rad / PI * 180; }

}
