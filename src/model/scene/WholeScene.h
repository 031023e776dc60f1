#pragma once

class Box;
class ChCoord;
class QPainter;
class QRect;
struct SceneContent;

// The scene part (grid lines, shapes, crossings) drawn whole into what the
// painter may change: a whole view after a zoom, or the strip that a pan
// uncovers. A large scene is drawn in bands on all cores. Each band, or the
// area alone, cuts the shapes to its own pixels and the margin beyond that
// every cut keeps, so that only the lines that reach it are set up; no
// shape's pixels depend on where it is cut.
namespace WholeScene {

// From this many crystals on, the bands pay for their threads.
constexpr int kBandedCrystals = 30;

void draw(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene);

// The part of bb that the pixels of rect show (bb itself where that is not
// a box of numbers).
Box cutTo(const Box& bb, const ChCoord* cc, const QRect& rect);

}
