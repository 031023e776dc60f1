#pragma once

#include <QRect>
#include <cstdint>
#include <cstring>
#include <vector>

// One bit for each pixel of an area: the pixels that a run of drawing has
// painted, asked about and marked a row's span at a time. A canvas of
// 900 x 600 takes 73 kB and so stays in the cache, where its pixels of 32
// bits take 2 MB.
class PixelMask {
public:
    // The longest span asked about at once.
    static constexpr int kLongest = 56;

    explicit PixelMask(const QRect& area);

    const QRect& area() const { return bounds; }
    // Whether every pixel i0 to i1 of row j is marked: a span within the
    // area of at most kLongest pixels, or an empty one (i0 > i1).
    bool allSet(int j, int i0, int i1) const
    {
        if (i0 > i1)
            return true;
        const auto x = static_cast<unsigned>(i0 - bounds.left());
        std::uint64_t bits = 0;
        // Eight bytes from the one that holds pixel i0; every row has
        // eight to spare at its end.
        std::memcpy(&bits, rowOf(j) + x / 8, sizeof bits);
        const std::uint64_t want = (std::uint64_t(1) << (i1 - i0 + 1)) - 1;
        return ((bits >> (x % 8)) & want) == want;
    }
    // Marks pixels i0 to i1 of row j, a span within the area.
    void set(int j, int i0, int i1);
    // Marks every pixel that other marks, of the same area.
    void unite(const PixelMask& other);
    // Calls run(a, b) for each run a to b of marked pixels of row j within
    // i0 to i1 (a row and span within the area), from left to right.
    template <typename Run> void forEachRun(int j, int i0, int i1, Run run) const
    {
        const unsigned char* row = rowOf(j);
        const auto x0 = static_cast<unsigned>(i0 - bounds.left()), x1 = static_cast<unsigned>(i1 - bounds.left());
        unsigned x = x0;
        while (x <= x1 && i0 <= i1) {
            // Whole empty bytes are passed over at once.
            if (x % 8 == 0 && row[x / 8] == 0) {
                x += 8;
                continue;
            }
            if (!(row[x / 8] & (1u << (x % 8)))) {
                ++x;
                continue;
            }
            const unsigned from = x;
            while (x <= x1 && (row[x / 8] & (1u << (x % 8))))
                ++x;
            run(bounds.left() + static_cast<int>(from), bounds.left() + static_cast<int>(x) - 1);
        }
    }

private:
    const unsigned char* rowOf(int j) const
    {
        return bytes.data() + static_cast<size_t>(j - bounds.top()) * bytesPerRow;
    }

    QRect bounds;
    size_t bytesPerRow = 0;
    std::vector<unsigned char> bytes;
};
