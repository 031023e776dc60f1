#pragma once

#include <QString>

class Line;
class Points;
class QLabel;

// The texts of the main window's read-outs.
namespace SceneText {

// "(x, y): r", each number fixed with 3 decimals in 8 characters, r the
// distance from the origin.
QString pointReadout(double x, double y);
// pointReadout of the last point of a trail, (0, 0) when it is empty.
QString trailReadout(const Points& trail);
// "(x0, y0)-(x1, y1) : length", the length with 6 decimals in 11 characters.
QString measureReadout(const Line& segment);

void setIfChanged(QLabel* label, const QString& text);

}
