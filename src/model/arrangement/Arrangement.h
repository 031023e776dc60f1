#pragma once

#include <QList>
#include <vector>

#include "model/arrangement/ArrangementParams.h"
#include "model/optics/CrystalOptics.h"
#include "model/optics/CrystalRow.h"

// Places the crystals of a layout by the rules of the seven setup types.
// Every crystal k reflects the energy E0 + k dE by Bragg's law unless its type
// aims it at the focus of the first two.
class Arrangement {
public:
    // The largest number of crystals a layout holds. n crystals give n (n - 1) / 2
    // cross points, so the count is bounded to keep every edit interactive.
    static constexpr int kMaxCrystals = 1000;

    // The count that a layout of this type builds for n asked for.
    static int crystalCount(int type, int n);

    // The crystals of the layout, in arrangement order, with the rotation of
    // the whole row applied when it is asked for.
    static std::vector<CrystalOptics> place(const ArrangementParams& params);
    // The rows of the placed crystals, each one's fields derived with the
    // layout's spacing.
    static QList<CrystalRow> rows(const ArrangementParams& params);

    // Turns the whole row rigidly about the model origin by alphaDeg; the
    // incident beam stays along +x, so every crystal's energy changes.
    static void rotateAll(std::vector<CrystalOptics>& crystals, double alphaDeg);

    // The Bragg angle of type 5 and 7 crystals from the third on: half the
    // direction from Q towards (or from) the focus F, folded into 0..90.
    static double aimAngle(const Point& focus, const Point& q);

private:
    static void placeChain(const ArrangementParams& p, int n, bool fullWidth, std::vector<CrystalOptics>& out);
    static void placeBehind(const ArrangementParams& p, int n, bool reverse, std::vector<CrystalOptics>& out);
    static void placeRow(const ArrangementParams& p, int n, std::vector<CrystalOptics>& out);
    static void placeOnPlane(const ArrangementParams& p, int n, std::vector<CrystalOptics>& out);
    static void placeOnPlaneAimed(const ArrangementParams& p, int n, std::vector<CrystalOptics>& out);
    static void moveFrontEnd(CrystalOptics& c, double x, double y);
    static Point focusOf(const CrystalOptics& first, const CrystalOptics& second);
};
