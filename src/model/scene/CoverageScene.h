#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "model/physics/CurveSettings.h"
#include "model/physics/ReflectivityCurve.h"

class ChCoord;
class CrystalList;
class DrawText;
class QPainter;
namespace Reflections {
struct Reflection;
}

// What the Energy Coverage window shows: the curves of the crystals that
// reflect, in their colours and with their numbers, the higher orders of
// the first crystal, and the view that frames the crystals' own curves.
class CoverageScene {
public:
    // The crystals' curves as the list holds them now, after a change of
    // crystal `changed` (-1: of any). An edit of one crystal that still
    // reflects, or still does not, replaces its curve alone; the harmonics
    // follow the first crystal.
    void update(const CrystalList& list, int changed = -1);
    // The view that frames every crystal's FWHM band, reflectivity 0 to 1.
    QRectF fitted() const { return fit; }
    // The crystals that reflect, in the order of the row.
    const std::vector<Physics::CrystalCurve>& curves() const { return row; }

    // The picture over the grid's lines: the curves and their envelope, the
    // grid's tick labels over them, the axis titles and the legend, and what
    // the pointer at `pointerEnergy` reads, when it is over the canvas.
    void draw(QPainter* p, ChCoord* cc, const DrawText& text, std::optional<double> pointerEnergy) const;
    // What the pointer at an energy reads.
    QString hoverText(double energy) const;

private:
    void updateAll(const CrystalList& list);
    void updateHarmonics(const CrystalList& list);
    void fitRow();

    std::vector<Physics::CrystalCurve> row;
    // For each crystal of the list, its place in `row`; -1 where it
    // reflects nothing.
    std::vector<int> places;
    std::vector<int> numbers;
    std::vector<QColor> colours;
    // The first crystal's harmonics, drawn lighter on the first's colour.
    std::vector<Physics::CrystalCurve> harmonics;
    QColor firstColour;
    QRectF fit;
};
