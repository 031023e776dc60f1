#pragma once

#include <QtGlobal>
#include <vector>

// Where the rows of a picture are cut into bands of about equal work, for
// painting them side by side. The work lies where the picture is busy (the
// crossings pile up at the focus, the beams fan out from the crystals), so
// even bands leave most threads waiting for one. The split learns from the
// last paint of the same height: each band's time is taken as spread evenly
// over its rows, and the next cuts share that out equally. Any cut gives the same picture; only
// the time differs.
class BandSplit {
public:
    // The first row of each of count bands over rows 0 to height - 1, then
    // height: count + 1 numbers, each band at least least rows high (count
    // is lowered where the rows do not allow it).
    std::vector<int> cuts(int height, int count, int least) const;
    // What the bands of cuts took, in nanoseconds, one number per band.
    void learn(const std::vector<int>& cuts, const std::vector<qint64>& nanos);
    // The picture moved or was scaled: what lay on row y now lies on row
    // y * scale + shift of a picture height rows high. The record follows
    // the work to its new rows; rows it does not cover are taken as busy
    // as its nearest edge. A scale that is not positive and finite, or a
    // shift that is not finite, forgets the record.
    void remap(double scale, double shift, int height);

private:
    // The learnt cost of rows [0, y) for y up to height, or none when the
    // record is of another height.
    std::vector<double> costBefore(int height) const;

    // The record: the work of the bands of learntCuts, each spread evenly
    // over its rows (after a remap, one band for each row).
    std::vector<int> learntCuts;
    std::vector<double> learntCost;
    // The cuts of the last paint, which the next ones move from.
    std::vector<int> lastCuts;
};
