#pragma once

#include <optional>
#include <vector>

#include "model/physics/EnergyCoverage.h"

// What a row of crystals delivers, kept up to date crystal by crystal: the
// coverage of the FWHM bands and the mean reflectivity, the envelope's
// integral over the bands' span divided by the span.
//
// The integral over all the windows (outside them the envelope is 0) is
// worked out once for a whole row; when one crystal's curve changes, only
// the energies its old and new windows cover can change, and only the
// curves whose windows reach them count there: the integral over them is
// taken out with the old curve and put back with the new one. The span's ends are cut off the same way,
// with the few curves that reach beyond them. Each piece is integrated to
// 1e-6 of itself, so a long run of edits moves the mean by far less than
// its last shown digit; a whole row set anew starts afresh. A row of many
// plates, whose envelope is integrated on a fixed budget (EnergyCoverage),
// is integrated whole over the bands' span at every change.
namespace Physics {

class RowDelivery {
public:
    // Every crystal's curve, in the row's order (none where a crystal
    // reflects nothing).
    void setAll(const std::vector<std::optional<CrystalCurve>>& curves);
    // Crystal i's curve changed.
    void replace(std::size_t i, const std::optional<CrystalCurve>& curve);

    const Delivery& delivery() const { return shown; }
    std::size_t size() const { return curves.size(); }
    // Integrals over the whole row worked out so far (a measure of the
    // work: an edit of one crystal takes none).
    long long wholeRowIntegrals() const { return wholeCount; }

private:
    // The integral of the envelope from lower to upper, with the curves
    // whose windows reach into it.
    double integralOver(double lower, double upper) const;
    // The curves that count and whose windows reach into [lower, upper].
    std::vector<CrystalCurve> reaching(double lower, double upper) const;
    // The integral over all the windows, or none for a row on the budget.
    void integrateWhole();
    void findWindows();
    void deliver();

    std::vector<std::optional<CrystalCurve>> curves;
    double windowsLower = 0; // the lowest window's lower end, eV
    double windowsUpper = 0; // the highest window's upper end, eV
    double overWindows = 0; // the envelope's integral from windowsLower to windowsUpper
    Delivery shown;
    long long wholeCount = 0;
    bool onBudget = false; // many plates: see EnergyCoverage's envelopeIntegral
};

}
