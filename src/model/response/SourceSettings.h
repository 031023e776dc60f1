#pragma once

#include <QString>
#include <optional>

#include "model/response/FluxTable.h"

// The X-ray source that lights the row. A parallel beam travels along +x,
// uniform across the plane; a point source sits at (-distance, height) and
// emits into the plane about +x. Lengths in mm, as the drawing plane.
struct SourceSettings {
    enum class Kind { Parallel, Point };

    Kind kind = Kind::Parallel;
    double distanceMm = 500;
    double heightMm = 0;
    // FWHM of a Gaussian across the beam (um). A parallel beam is uniform
    // across, so its size changes nothing.
    double sizeUm = 0;
    // FWHM of a Gaussian of directions in the plane about +x (urad); for a
    // point source 0 is uniform emission.
    double divergenceUrad = 0;
    // Spectral flux, flat in energy: photons/s/eV/mm^2 across a parallel
    // beam, photons/s/eV/sr on a point source's axis.
    double flux = 1e10;
    // In place of the flat flux when set, in the same units.
    std::optional<FluxTable> spectrum;
    QString spectrumPath;
    // The crystals' width out of the plane, over which the beam is uniform.
    double widthMm = 10;

    // The spectral flux at an energy.
    double fluxAt(double energy) const { return spectrum ? spectrum->at(energy) : flux; }
};

// The detector: a straight line in the plane, with pixels along it.
struct DetectorSettings {
    // Its centre at the focus, across the mean reflected direction.
    bool followFocus = true;
    // Where it stands when it does not follow (mm, mm, the line's direction
    // in degrees).
    double x = 0;
    double y = 0;
    double angleDeg = 90;
    double lengthMm = 50;
    double pixelUm = 50;
};
