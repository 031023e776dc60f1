#pragma once

#include "model/physics/ReflectivityCurve.h"

namespace Physics {

// How a crystal's rocking curve is worked out: the polarisation of the
// incident beam, the mosaic spread of the crystal's blocks (FWHM in
// degrees; 0 for a perfect crystal) and its thickness (um; 0 for a
// semi-infinite crystal).
struct CurveSettings {
    Polarisation polarisation = Polarisation::Sigma;
    double mosaicDeg = 0;
    double thicknessUm = 0;
};

}
