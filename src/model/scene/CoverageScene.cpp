/*
 * Keeps the reflecting crystals' curves, numbers and colours in parallel vectors, with a map from
 * list position to row, and paints them over the grid. An update either replaces one curve in
 * place or rebuilds everything, and both ways refit the view. Drawing and the hover text read what
 * the last update stored, so a changed list shows only after another update.
 */
#include "model/scene/CoverageScene.h"

#include <QList>

#include "model/optics/CrystalList.h"
#include "model/scene/CoveragePlot.h"
#include "model/scene/ScenePainter.h"

void CoverageScene::update(const CrystalList& list, int changed)
{
    // The short way needs places to match the list: a changed of -1, or a list that has grown or
    // shrunk since the last rebuild, goes to updateAll.
    const bool one = changed >= 0 && static_cast<size_t>(list.size()) == places.size()
                     && changed < list.size();
    const std::optional<Physics::CrystalCurve>* curve = one ? &list.curve(changed) : nullptr;
    const int place = one ? places[static_cast<size_t>(changed)] : -1;
    // A crystal that starts or stops reflecting would shift the rows after it. With places {0, -1,
    // 1}, a curve gained at index 1 belongs in row 1 and pushes the last crystal to row 2, so that
    // case rebuilds.
    if (curve && (place >= 0) == curve->has_value()) {
        if (place >= 0)
            row[static_cast<size_t>(place)] = **curve;
        fitRow();
        if (changed == 0)
            updateHarmonics(list);
        return;
    }
    updateAll(list);
}

void CoverageScene::updateAll(const CrystalList& list)
{
    row.clear();
    numbers.clear();
    colours.clear();
    places.assign(static_cast<size_t>(list.size()), -1);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (const std::optional<Physics::CrystalCurve>& c = list.curve(i)) {
            places[static_cast<size_t>(i)] = static_cast<int>(row.size());
            row.push_back(*c);
            numbers.push_back(static_cast<int>(i) + 1);
            colours.push_back(list.colour(i));
        }
    }
    fitRow();
    updateHarmonics(list);
}

void CoverageScene::fitRow()
{
    CoveragePlot::Frame frame;
    for (const Physics::CrystalCurve& c : row)
        frame.add(c);
    fit = frame.fitted();
}

void CoverageScene::updateHarmonics(const CrystalList& list)
{
    // The higher orders that the first crystal's angle lets through.
    harmonics.clear();
    firstColour = list.isEmpty() ? QColor() : list.colour(0);
    if (!list.isEmpty() && list.reflection() && list.reflection()->known) {
        for (const Reflections::Harmonic& h :
             Reflections::harmonics(*list.reflection(), list.figures(0).energy, list.curveSettings())) {
            if (h.curve)
                harmonics.push_back(*h.curve);
        }
    }
}

QString CoverageScene::hoverText(double energy) const
{
    return CoveragePlot::hoverText(row, numbers, energy);
}

void CoverageScene::draw(QPainter* p, ChCoord* cc, const DrawText& text, std::optional<double> pointerEnergy) const
{
    QList<CoveragePlot::Curve> curves;
    curves.reserve(static_cast<qsizetype>(row.size() + harmonics.size()));
    // The entries point into harmonics and row, which must stay unchanged until the plot is drawn.
    for (const Physics::CrystalCurve& h : harmonics)
        curves.append({&h, 1, firstColour, true});
    for (std::size_t i = 0; i < row.size(); ++i)
        curves.append({&row[i], numbers[i], colours[i], false});
    CoveragePlot::draw(p, cc, curves, row);
    // The tick labels over the curves, the texts of the picture last.
    ScenePainter::drawGridLabels(p, cc, text);
    CoveragePlot::drawAxisTitles(p, cc, text);
    CoveragePlot::drawLegend(p, cc, text, firstColour.isValid() ? firstColour : QColor(Qt::black), !harmonics.empty());
    if (pointerEnergy)
        CoveragePlot::drawHover(p, cc, text, hoverText(*pointerEnergy), !harmonics.empty());
}
