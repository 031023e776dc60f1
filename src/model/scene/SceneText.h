#pragma once

#include <QString>

class Line;
class Points;

// The texts of the main window's read-outs and of the measured length.
namespace SceneText {

// Every read-out number: fixed, 3 decimals, right-aligned in 8 characters.
constexpr int kReadoutWidth = 8;
constexpr int kReadoutDecimals = 3;
// The measured length in its read-out: 6 decimals in 11 characters.
constexpr int kLengthWidth = 11;
constexpr int kLengthDecimals = 6;
// The length drawn at the segment's end: 6 significant digits.
constexpr int kDrawnLengthDigits = 6;

// "(x, y): r", r the distance from the origin.
QString pointReadout(double x, double y);
// pointReadout of the last point of a trail, (0, 0) when it is empty.
QString trailReadout(const Points& trail);
// "(x0, y0)-(x1, y1) : length".
QString measureReadout(const Line& segment);
// The length drawn at the end of the measuring segment.
QString drawnLength(const Line& segment);

}
