#pragma once

#include "model/physics/ReflectivityCurve.h"

namespace Physics {

// How a crystal's rocking curve is worked out: the polarisation of the
// incident beam, the mosaic spread of the crystal's blocks (FWHM in
// degrees; 0 for a perfect crystal), its thickness (um; 0 for a
// semi-infinite crystal) and the thickness of its blocks (um; 0 for blocks
// as thick as the crystal).
struct CurveSettings {
    Polarisation polarisation = Polarisation::Sigma;
    double mosaicDeg = 0;
    double thicknessUm = 0;
    double blockUm = 0;
};

}
