#pragma once

#include <QString>

#include "model/physics/EnergyCoverage.h"
#include "model/physics/ReflectionPhysics.h"

// The read-outs of the reflection physics as the crystal list and its
// labels show them.
namespace PhysicsText {

// What a read-out shows for a figure that is not available: "–".
QString notAvailable();

// The Bandwidth column: Delta E in eV with four decimals, or "–".
QString bandwidthText(const Physics::Figures& figures);
// Its tooltip: the Darwin width in microradians and seconds of arc,
// |F_H| / |F_0| and the refraction shift of the centre in eV, and the
// edge warning; or why the figures are not available.
QString bandwidthToolTip(const Physics::Figures& figures);
// A warning when a constituent's absorption edge lies within 20 eV of the
// energy ("Near the O K edge, 532 eV: figures uncertain."), empty otherwise.
QString edgeWarning(const Physics::Figures& figures);
// Why a reflection has no figures, empty when it has them.
QString reason(Physics::Availability availability);

// The coverage label: the covered fraction with one decimal and the widest
// gap in eV with four, or "–" when no crystal has a band.
QString coverageText(const Physics::Coverage& coverage);

}
