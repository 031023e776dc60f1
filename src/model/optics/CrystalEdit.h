#pragma once

#include <QStringView>

#include "model/optics/CrystalRow.h"

// The one rule by which a value given to a field of a crystal row changes
// the crystal: typed by the user into the crystal list, or read from a
// crystal line of a layout file. Position, angle and energy move the
// surface, length stretches it about its centre, and every field then shows
// the new crystal again, derived with the spacing in force. In Beam C. and
// Beam W. are read-outs: a file may give them a text of their own, which
// they show until the crystal next changes.
namespace CrystalEdit {

// Where a value comes from. The two differ where a file must restore what
// it saved:
// - Typed: a text left as the field shows it changes nothing (a visit with
//   the mouse or Tab keeps the crystal), and a new angle or energy turns the
//   crystal about its front end;
// - Loaded: every line applies; a new angle turns the crystal about its
//   centre (the X and Y lines before it have put the centre where it was
//   saved, and a crystal whose angle was changed by hand must come back to
//   it), and the Energy line is read as the rounded image of the saved
//   angle (see loadedAngle).
enum class Source { Typed, Loaded };

// Applies a value to field f of the row, converting energies with spacing
// d; the other coordinate of a position is the one its field shows. A text
// that is no number counts as 0, and an energy that cannot be reflected
// gives the angle -1 degree. Returns whether the row changed.
bool apply(CrystalRow& row, CrystalRow::Field f, QStringView text, double d, Source source);

// The angle a crystal at angleDeg takes from a loaded Energy line.
double loadedAngle(double angleDeg, double energy, double d);

}
