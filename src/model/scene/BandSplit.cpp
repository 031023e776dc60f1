#include "model/scene/BandSplit.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<int> evenCuts(int height, int count)
{
    std::vector<int> cuts(static_cast<size_t>(count) + 1);
    for (int k = 0; k <= count; ++k)
        cuts[static_cast<size_t>(k)] = static_cast<int>(static_cast<qint64>(height) * k / count);
    return cuts;
}

}

std::vector<int> BandSplit::cuts(int height, int count, int least) const
{
    if (height <= 0)
        return {0, std::max(height, 0)};
    count = std::clamp(count, 1, std::max(1, height / std::max(least, 1)));
    const std::vector<int> even = evenCuts(height, count);
    const std::vector<double> before = costBefore(height);
    if (before.empty())
        return even;
    const double total = before.back();
    if (!(total > 0))
        return even;
    std::vector<int> cuts(static_cast<size_t>(count) + 1, 0);
    cuts.back() = height;
    for (int k = 1; k < count; ++k) {
        const double share = total * k / count;
        const int y = static_cast<int>(std::lower_bound(before.begin(), before.end(), share) - before.begin());
        // Halfway from the last cut, so that the cuts settle rather than
        // swing, and every band keeps its least rows.
        const int last =
            lastCuts.size() == cuts.size() ? lastCuts[static_cast<size_t>(k)] : even[static_cast<size_t>(k)];
        const int halfway = (y + last) / 2;
        const int lo = cuts[static_cast<size_t>(k) - 1] + least;
        const int hi = height - (count - k) * least;
        cuts[static_cast<size_t>(k)] = std::clamp(halfway, lo, std::max(lo, hi));
    }
    return cuts;
}

std::vector<double> BandSplit::costBefore(int height) const
{
    if (learntCost.empty() || learntCuts.back() != height)
        return {};
    // Each learnt band's cost spread evenly over its rows.
    std::vector<double> before(static_cast<size_t>(height) + 1, 0.0);
    for (size_t b = 0; b < learntCost.size(); ++b) {
        const int from = learntCuts[b], to = learntCuts[b + 1];
        const double perRow = to > from ? learntCost[b] / (to - from) : 0.0;
        for (int y = from; y < to; ++y)
            before[static_cast<size_t>(y) + 1] = before[static_cast<size_t>(y)] + perRow;
    }
    return before;
}

void BandSplit::learn(const std::vector<int>& cuts, const std::vector<qint64>& nanos)
{
    if (cuts.size() != nanos.size() + 1 || nanos.empty()) {
        learntCuts.clear();
        learntCost.clear();
        lastCuts.clear();
        return;
    }
    learntCuts = cuts;
    learntCost.assign(nanos.begin(), nanos.end());
    lastCuts = cuts;
}

void BandSplit::remap(double scale, double shift, int height)
{
    if (learntCost.empty())
        return;
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(shift) || height <= 0) {
        learntCuts.clear();
        learntCost.clear();
        lastCuts.clear();
        return;
    }
    // The cost per new row of each old band, over its new rows.
    const size_t n = learntCost.size();
    std::vector<double> from(n), to(n), perRow(n);
    for (size_t k = 0; k < n; ++k) {
        from[k] = learntCuts[k] * scale + shift;
        to[k] = learntCuts[k + 1] * scale + shift;
        perRow[k] = to[k] > from[k] ? learntCost[k] / (to[k] - from[k]) : 0.0;
    }
    // Each new row's cost: the old bands' costs over the part of it they
    // cover.
    std::vector<double> cost(static_cast<size_t>(height), 0.0), covered(static_cast<size_t>(height), 0.0);
    for (size_t k = 0; k < n; ++k) {
        const double lo = std::max(0.0, from[k]), hi = std::min(double(height), to[k]);
        if (!(hi > lo))
            continue;
        for (int y = static_cast<int>(lo); y < height && y < hi; ++y) {
            const double part = std::min<double>(y + 1, hi) - std::max<double>(y, lo);
            if (part > 0) {
                covered[static_cast<size_t>(y)] += part;
                cost[static_cast<size_t>(y)] += part * perRow[k];
            }
        }
    }
    // Rows beyond the record are taken as busy as its nearest edge: what
    // comes into view at a pan or a zoom out goes on from there.
    const double firstRow = perRow.front(), lastRow = perRow.back();
    for (size_t y = 0; y < cost.size(); ++y)
        cost[y] += std::max(0.0, 1 - covered[y]) * (double(y) + 0.5 < from.front() ? firstRow : lastRow);
    // The new record holds each row's cost; the last paint's cuts move with
    // their rows.
    learntCuts.resize(static_cast<size_t>(height) + 1);
    for (int y = 0; y <= height; ++y)
        learntCuts[static_cast<size_t>(y)] = y;
    learntCost = cost;
    for (size_t k = 0; k < lastCuts.size(); ++k) {
        const double moved = std::round(lastCuts[k] * scale + shift);
        lastCuts[k] = k == 0 ? 0 : k + 1 == lastCuts.size() ? height : static_cast<int>(std::clamp(moved, 0.0, double(height)));
    }
    for (size_t k = 1; k < lastCuts.size(); ++k)
        lastCuts[k] = std::max(lastCuts[k], lastCuts[k - 1]);
}
