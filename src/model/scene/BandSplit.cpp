#include "model/scene/BandSplit.h"

#include <algorithm>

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
    const size_t learnt = learntCost.size();
    if (learnt == 0 || learntCuts.back() != height)
        return even;
    // The cost of rows [0, y): each learnt band's cost spread evenly over
    // its rows.
    std::vector<double> before(static_cast<size_t>(height) + 1, 0.0);
    for (size_t b = 0; b < learnt; ++b) {
        const int from = learntCuts[b], to = learntCuts[b + 1];
        const double perRow = to > from ? learntCost[b] / (to - from) : 0.0;
        for (int y = from; y < to; ++y)
            before[static_cast<size_t>(y) + 1] = before[static_cast<size_t>(y)] + perRow;
    }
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
            learntCuts.size() == cuts.size() ? learntCuts[static_cast<size_t>(k)] : even[static_cast<size_t>(k)];
        const int halfway = (y + last) / 2;
        const int lo = cuts[static_cast<size_t>(k) - 1] + least;
        const int hi = height - (count - k) * least;
        cuts[static_cast<size_t>(k)] = std::clamp(halfway, lo, std::max(lo, hi));
    }
    return cuts;
}

void BandSplit::learn(const std::vector<int>& cuts, const std::vector<qint64>& nanos)
{
    if (cuts.size() != nanos.size() + 1 || nanos.empty()) {
        learntCuts.clear();
        learntCost.clear();
        return;
    }
    learntCuts = cuts;
    learntCost.assign(nanos.begin(), nanos.end());
}
