#pragma once

#include <QList>
#include <vector>

#include "model/arrangement/Arrangement.h"
#include "model/optics/CrystalOptics.h"

// What the tests of the scene share: the crystals of a layout (8 keV down in
// steps of 15 eV, dX 4, dY 1, length 4, d = 3.13553) and the list the tracer
// reads them through. The list points into the crystals, so neither is
// copied.
struct PlacedCrystals {
    static constexpr double kD = 3.13553;

    explicit PlacedCrystals(int count, int type = 3)
    {
        ArrangementParams p;
        p.type = type;
        p.startEnergy = 8000;
        p.deltaEnergy = -15;
        p.count = count;
        p.deltaX = 4;
        p.deltaY = 1;
        p.length = 4;
        p.d = kD;
        crystals = Arrangement::place(p);
        for (CrystalOptics& c : crystals)
            list.append(&c);
    }
    PlacedCrystals(const PlacedCrystals&) = delete;
    PlacedCrystals& operator=(const PlacedCrystals&) = delete;

    std::vector<CrystalOptics> crystals;
    QList<CrystalOptics*> list;
};
