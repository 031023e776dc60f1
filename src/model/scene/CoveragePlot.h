#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <limits>
#include <vector>

#include "model/physics/ReflectivityCurve.h"

class ChCoord;
class DrawText;
class QFontMetricsF;
class QPainter;

// What a row of crystals delivers, as a picture: reflectivity (0 to 1)
// against energy. Each crystal's curve R_i(E) at its fixed angle is a thin
// line in the crystal's colour, the higher orders of the first crystal a
// lighter one; under them a wider dark line follows the envelope
// max_i R_i(E), the best that the row reflects at each energy, so that the
// best crystal shows its colour inside a dark rim and the others theirs
// alone. Curves are sampled once per pixel column of their window, never
// more: a thousand curves a few pixels wide cost a few thousand samples.
namespace CoveragePlot {

struct Curve {
    const Physics::CrystalCurve* curve = nullptr; // not owned
    int crystal = 0; // the crystal's number, from 1
    QColor colour; // the crystal's colour
    bool harmonic = false; // a higher order of the first crystal, drawn in harmonicColour()
};

// The colour the harmonics take: the crystal's, half way to white.
QColor harmonicColour(const QColor& colour);
// The envelope's colour and the width of its line in pixels.
QColor envelopeColour();
constexpr int kEnvelopeWidth = 3;

// The reflectivities the fitted view spans: a little below 0, so that the
// curves' feet stand clear of the bottom edge, and up to well above 1, where
// the tick labels, the energy title and the legend find room without hiding
// a peak.
constexpr double kLowestShown = -0.05;
constexpr double kHighestShown = 1.3;

// The view that frames the crystals' own curves (not the harmonics, which
// lie far above): x over the union of their FWHM bands, from the lowest
// lower half-maximum to the highest upper one, with a margin of a tenth of
// that span or the widest band, whichever is larger, so that the outer
// curves' flanks show; y from kLowestShown to kHighestShown. Crystals that do
// not reflect are left out.
class Frame {
public:
    void add(const Physics::CrystalCurve& curve);
    // Always finite and non-empty; with nothing framed, 20 eV around 0.
    QRectF fitted() const;

private:
    double lower = std::numeric_limits<double>::infinity();
    double upper = -std::numeric_limits<double>::infinity();
    double widest = 0;
};

// Over the grid already drawn: the envelope of `row`, the highest of its
// curves in each pixel column that some crystal's window reaches, then the
// curves, each over the columns of its window (+-10 FWHM) within the view,
// the harmonics first. A curve is sampled once per column: at the column's
// middle, and in the column that holds its peak at the peak itself, so that
// a curve narrower than a pixel still shows its height; the curves that
// point into `row` are drawn from the very samples the envelope takes.
// Aliased and opaque.
void draw(QPainter* p, const ChCoord* cc, const QList<Curve>& curves, const std::vector<Physics::CrystalCurve>& row);

// Where the texts of the picture go on the canvas, in whole pixels, each
// rectangle the white patch its text is drawn on.
struct Places {
    QRectF energyTitle; // centred just under the x axis's tick labels along the top
    QRectF reflectivityTitle; // at the left under the x axis's labels, over the y axis's
    QRectF legend; // the top right corner, clear of the energy title; the lower left where
                   // the margin above R = 1 has no room for it
    QRectF hover; // the bottom right corner (above a legend there); empty without a hover text
};
// The places for cc's view and canvas, measured in `metrics` (the default
// font on the painter's device, as the grid's labels are).
Places placesOf(const ChCoord& cc, const QFontMetricsF& metrics, bool withHarmonics, const QString& hover);

// The legend: a sample line in the crystal's colour, "each crystal's
// reflectivity"; the envelope's line, "envelope: the best crystal"; and when
// harmonics are drawn, their lighter line, "harmonics of crystal 1".
void drawLegend(QPainter* p, const ChCoord* cc, const DrawText& text, const QColor& crystalColour, bool withHarmonics);

// "Energy [eV]" and "Reflectivity" in the margin above R = 1.
void drawAxisTitles(QPainter* p, const ChCoord* cc, const DrawText& text);

// What the pointer at energy E reads: "5012.34 eV: crystal 4 reflects
// 23.4 %", the crystal that reflects E best and how much, or "5012.34 eV: no
// crystal reflects". numbers[i] is the number of the crystal of row[i].
QString hoverText(const std::vector<Physics::CrystalCurve>& row, const std::vector<int>& numbers, double energy);

// The hover text in its corner, clear of the legend (with or without the
// harmonics' line); nothing for an empty text.
void drawHover(QPainter* p, const ChCoord* cc, const DrawText& text, const QString& hover, bool withHarmonics);

}
