/*
 * Keeps the coverage and mean reflectivity of a row of crystal curves current, either by redoing
 * the whole row or by updating one curve's share. Both ways end in deliver(), which rebuilds the
 * result from the curves, the running integral and the outer window ends. Those ends must be
 * refreshed by findWindows() before anything is integrated up to them, and onBudget decides
 * whether the running integral is used at all.
 */
#include "model/physics/RowDelivery.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Physics {

namespace {

bool counts(const std::optional<CrystalCurve>& c)
{
    // A NaN peak fails the comparison too, so such a curve is treated like a missing one.
    return c && c->peak() > 0 && std::isfinite(c->windowLower()) && std::isfinite(c->windowUpper());
}

}

std::vector<CrystalCurve> RowDelivery::reaching(double lower, double upper) const
{
    std::vector<CrystalCurve> out;
    for (const std::optional<CrystalCurve>& c : curves) {
        if (counts(c) && c->windowLower() < upper && c->windowUpper() > lower)
            out.push_back(*c);
    }
    return out;
}

double RowDelivery::integralOver(double lower, double upper) const
{
    // Also true for NaN ends and for the inverted infinities that findWindows() leaves when no
    // curve counts.
    if (!(upper > lower))
        return 0;
    return envelopeIntegral(reaching(lower, upper), lower, upper);
}

void RowDelivery::integrateWhole()
{
    onBudget = envelopeOnBudget(reaching(windowsLower, windowsUpper), windowsLower, windowsUpper);
    // A budget's pieces do not add up to its whole: the span is integrated at
    // once in deliver().
    overWindows = onBudget ? 0 : integralOver(windowsLower, windowsUpper);
    ++wholeCount;
}

void RowDelivery::findWindows()
{
    windowsLower = std::numeric_limits<double>::infinity();
    windowsUpper = -std::numeric_limits<double>::infinity();
    for (const std::optional<CrystalCurve>& c : curves) {
        if (counts(c)) {
            windowsLower = std::min(windowsLower, c->windowLower());
            windowsUpper = std::max(windowsUpper, c->windowUpper());
        }
    }
}

void RowDelivery::setAll(const std::vector<std::optional<CrystalCurve>>& all)
{
    curves = all;
    findWindows();
    integrateWhole();
    deliver();
}

void RowDelivery::replace(std::size_t i, const std::optional<CrystalCurve>& curve)
{
    if (i >= curves.size())
        return;
    if (onBudget) {
        curves[i] = curve;
        findWindows();
        integrateWhole();
        deliver();
        return;
    }
    const std::optional<CrystalCurve> old = curves[i];
    // Outside every window the envelope is 0, so the integral over the
    // windows is that over all energies, wherever they end. The energies the crystal's old and new windows cover, as
    // one piece where they overlap.
    std::vector<std::pair<double, double>> pieces;
    for (const std::optional<CrystalCurve>* c : {&old, &curve}) {
        if (counts(*c))
            pieces.emplace_back((*c)->windowLower(), (*c)->windowUpper());
    }
    // Merged, since two overlapping pieces would count the change in their overlap twice: old 100
    // to 120 and new 110 to 130 become one piece from 100 to 130. Windows that only touch stay
    // separate.
    if (pieces.size() == 2 && pieces[0].first < pieces[1].second && pieces[1].first < pieces[0].second)
        pieces = {{std::min(pieces[0].first, pieces[1].first), std::max(pieces[0].second, pieces[1].second)}};
    for (const auto& [lower, upper] : pieces)
        overWindows -= integralOver(lower, upper);
    curves[i] = curve;
    for (const auto& [lower, upper] : pieces)
        overWindows += integralOver(lower, upper);
    findWindows();
    // The new curve can move the row onto the budget; integrateWhole() then sets onBudget and
    // drops the running integral.
    if (envelopeOnBudget(reaching(windowsLower, windowsUpper), windowsLower, windowsUpper))
        integrateWhole();
    deliver();
}

void RowDelivery::deliver()
{
    std::vector<Band> bands;
    bands.reserve(curves.size());
    for (const std::optional<CrystalCurve>& c : curves) {
        if (counts(c)) {
            if (const std::optional<Band> b = band(*c))
                bands.push_back(*b);
        }
    }
    // Reset first, so that the early returns below leave no mean from the previous state.
    shown = Delivery();
    shown.coverage = coverage(std::move(bands));
    if (!shown.coverage.available())
        return;
    const double span = shown.coverage.upper - shown.coverage.lower;
    if (!(span > 0))
        return;
    // The windows reach beyond the bands' span on both sides.
    const double inside = onBudget ? integralOver(shown.coverage.lower, shown.coverage.upper)
                                   : overWindows - integralOver(windowsLower, shown.coverage.lower)
            - integralOver(shown.coverage.upper, windowsUpper);
    // Rounding in the subtractions can leave a tiny negative integral, which is cut to 0.
    shown.meanReflectivity = std::max(0.0, inside) / span;
}

}
