#pragma once

#include <QString>
#include <optional>

#include "model/physics/CurveSettings.h"
#include "model/physics/EnergyCoverage.h"
#include "model/physics/ReflectionPhysics.h"
#include "model/physics/RockingCurve.h"

// The read-outs of the reflection physics as the crystal list and its
// labels show them.
namespace PhysicsText {

// What a read-out shows for a figure that is not available: "–".
QString notAvailable();

// The Darwin band Delta E = E omega_D cot theta_B in eV with four
// decimals, or "–".
QString bandwidthText(const Physics::Figures& figures);
// The Bandwidth column: the FWHM in eV of the crystal's curve in energy at
// its angle, with four decimals, or "–" when it reflects nothing.
QString fwhmText(const std::optional<Physics::CrystalCurve>& curve);
// The Reflectivity column: the curve's peak in per cent with one decimal,
// or "–".
QString reflectivityText(const std::optional<Physics::CrystalCurve>& curve);
// The tooltip of both columns: the FWHM in microradians and seconds of arc,
// the Darwin width, |F_H| / |F_0|, the integrated reflectivity, the peaks
// for sigma and pi, the refraction shift, the extinction length and the
// absorption depth, for a mosaic crystal the secondary extinction length,
// and the edge warning; or why there is nothing to show. `beam` is the
// two-beam case at the crystal's energy and thickness.
QString curveToolTip(const Physics::Figures& figures, const std::optional<Physics::TwoBeam>& beam,
                     const Physics::CurveSettings& settings);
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
// The same, and the mean reflectivity over the span in per cent with one
// decimal.
QString coverageText(const Physics::Delivery& delivery);

}
