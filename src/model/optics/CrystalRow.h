#pragma once

#include <QString>
#include <optional>

#include "model/geometry/Ray.h"

class CrystalOptics;

// One row of the crystal list without its widgets: the crystal's exact
// surface and what its seven fields show. The fields normally show numbers
// derived from the surface; In Beam C. and Beam W. can also hold a text of
// their own (a loaded one) until the crystal next changes.
struct CrystalRow {
    enum Field { X, Y, Deg, Energy, Length, InBeamC, BeamW, FieldCount };

    Line surface;
    // The spacing the Energy text was derived with (the one in force when
    // the crystal last changed).
    double textD = 0;
    // Shown instead of the derived text when set.
    std::optional<QString> inBeamC;
    std::optional<QString> beamW;

    // The row of a crystal model whose fields were just refreshed with d.
    static CrystalRow of(const CrystalOptics& optics, double d);

    // The text of a field as the layout file keeps it.
    QString text(Field f) const;
    // The text the field shows: the same, except that the Energy field of a
    // crystal with no Bragg angle shows "–" rather than the negative energy
    // of its placeholder angle (-1 degree, or a negative angle), and a
    // figure that cannot be computed (an infinity or not a number, as at
    // the angle 0) shows "–" too, and a figure too large for the field's
    // width shows 12 significant digits. A file keeps the text().
    QString shownText(Field f) const;
    // Whether the field's figure is a finite number (a text of the field's
    // own always counts as one).
    bool computable(Field f) const;
    // Whether the crystal's angle reflects an energy at all: one whose sine
    // is not positive gives none (the energy it stands for is negative).
    bool hasBraggAngle() const;
    // The lowest energy that the row's spacing reflects, hc / 2d (at 90
    // degrees); below it Bragg's law has no angle.
    double lowestEnergy() const;
    // The text a field shows when derived from this surface with spacing d,
    // and the figure it prints.
    static QString derivedText(Field f, const Line& surface, double d);
    static double derivedValue(Field f, const Line& surface, double d);
    // The field's printf format.
    static const char* format(Field f);

    // In Beam C. or Beam W. shows this text (until the model next changes).
    void show(Field f, const QString& shown);
    // The model changed: every field shows its derived text again, with d.
    void refreshed(double d);

    // Exactly equal, bit for bit in every number, and showing the same texts.
    bool operator==(const CrystalRow& o) const;
    bool operator!=(const CrystalRow& o) const { return !(*this == o); }
};
