#pragma once

#include <QColor>
#include <QList>
#include <QRectF>

#include "model/scene/ViewFit.h"

class ChCoord;
class QPainter;

// The energy coverage of the crystals as a picture: energy along x, the
// crystal's number along y. Each crystal passes a bar over its band
// [E + shift - Delta E / 2, E + shift + Delta E / 2] in its own colour, with
// a tick at its kinematic energy E that stands out above and below the
// bar; the harmonics of the first crystal are
// bars of a lighter colour on its row.
namespace CoveragePlot {

struct Bar {
    double lower = 0;  // eV
    double upper = 0;  // eV
    double energy = 0; // the kinematic energy, eV
    int row = 0;       // the crystal's number, from 1
    QColor colour;
    bool harmonic = false;
};

// Half the height of a bar and of its tick, in rows.
constexpr double kBarHalfHeight = 0.3;
constexpr double kTickHalfHeight = 0.42;
// The colour the harmonics take, and the tick's.
QColor harmonicColour(const QColor& colour);
QColor tickColour();

// The view that frames the crystals' own bars (not the harmonics, which
// lie far above) and every row, with a margin.
QRectF fitted(const QList<Bar>& bars);

// The same view, gathered bar by bar.
class Frame {
public:
    void add(const Bar& bar);
    QRectF fitted() const;

private:
    ViewFit::Bounds bounds;
    int rows = 0;
};

// The bars, each at least one pixel wide, over the grid already drawn.
void draw(QPainter* p, const ChCoord* cc, const QList<Bar>& bars);

}
