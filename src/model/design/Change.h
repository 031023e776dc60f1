#pragma once

#include <QtGlobal>

// What changed in the design, so that each view redoes only what it must:
// one crystal (edited, or restored by an undo), the row of crystals as a
// whole (a rebuild, a load, an undo of either), or the settings that every
// crystal's figures follow (the curve settings).
class Change {
public:
    enum class Kind { Crystal, Rows, Settings };

    static Change ofCrystal(qsizetype i) { return Change(Kind::Crystal, i); }
    static Change ofRows() { return Change(Kind::Rows, -1); }
    static Change ofSettings() { return Change(Kind::Settings, -1); }

    Kind kind() const { return what; }
    bool isCrystal() const { return what == Kind::Crystal; }
    // The crystal changed; only for a change of one crystal.
    qsizetype crystal() const { return index; }
    // The crystal for the caches that redo one crystal or all: -1 when
    // every crystal may have changed.
    int crystalOrAll() const { return isCrystal() ? static_cast<int>(index) : -1; }

    bool operator==(const Change& o) const { return what == o.what && index == o.index; }
    bool operator!=(const Change& o) const { return !(*this == o); }

private:
    Change(Kind kind, qsizetype i) : what(kind), index(i) {}

    Kind what;
    qsizetype index;
};
