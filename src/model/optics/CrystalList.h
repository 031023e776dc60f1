#pragma once

#include <QColor>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

#include "model/optics/CrystalOptics.h"
#include "model/optics/CrystalRow.h"
#include "model/optics/Reflections.h"

class Shape;

// The crystals of the layout, held in one place: for each crystal its row
// (the exact surface and what its fields show), its optical model (the
// beams and pens the scene draws, always built from the row's surface) and
// the figures of the reflection at the energy its angle reflects. The
// crystal list's panels are views of these rows; the scene, the tracer, the
// history and the files read them here.
//
// The crystals are coloured by their place in the row, from green (the
// first) to red; the optical models stay at their addresses while the count
// stays the same, so that a scene that points into them stays valid across
// edits and across a new set of rows of the same count.
class CrystalList {
public:
    CrystalList();
    ~CrystalList();
    CrystalList(const CrystalList&) = delete;
    CrystalList& operator=(const CrystalList&) = delete;

    qsizetype size() const { return static_cast<qsizetype>(entries.size()); }
    bool isEmpty() const { return entries.empty(); }

    const CrystalRow& row(qsizetype i) const { return entries[static_cast<size_t>(i)]->row; }
    QList<CrystalRow> rows() const;
    const CrystalOptics& optics(qsizetype i) const { return entries[static_cast<size_t>(i)]->optics; }
    // The optical models in order, as the tracer takes them.
    const QList<CrystalOptics*>& opticsList() const { return models; }
    // The figures of crystal i's reflection at the energy it reflects.
    const Physics::Figures& figures(qsizetype i) const { return entries[static_cast<size_t>(i)]->figures; }
    // The rocking curve of crystal i at its angle, as the curve settings
    // ask for it; none when it reflects nothing there.
    const std::optional<Physics::CrystalCurve>& curve(qsizetype i) const
    {
        return entries[static_cast<size_t>(i)]->curve;
    }
    // The energy crystal i reflects, with the spacing its Energy field shows.
    double energy(qsizetype i) const;
    // How many crystals have no Bragg angle (see CrystalRow::hasBraggAngle).
    qsizetype withoutBraggAngle() const;
    // The colour of crystal i's beams.
    QColor colour(qsizetype i) const;

    // The reflection whose figures the rows get (not owned; null for none).
    // The figures follow when the rows are next set.
    void setReflection(const Reflections::Reflection* reflection);
    const Reflections::Reflection* reflection() const { return chosen; }
    // How the curves are worked out; they follow when the rows are next set.
    void setCurveSettings(const Physics::CurveSettings& settings) { settingsInForce = settings; }
    const Physics::CurveSettings& curveSettings() const { return settingsInForce; }
    // Curves worked out so far (a measure of the work done: an edit works
    // out the edited crystal's alone).
    long long curvesComputed() const { return curveCount; }

    // A whole set of rows: the crystals already there are reused.
    void setRows(const QList<CrystalRow>& rows);
    // Crystal i shows this row.
    void setRow(qsizetype i, const CrystalRow& row);
    // The spacing that typed energies convert with (the one in force).
    void setSpacing(double d) { spacingInForce = d; }
    double spacing() const { return spacingInForce; }
    // The figures and curves of every crystal worked out again (the
    // reflection or the curve settings changed; the crystals stay).
    void refigure();
    // A value typed into field f of crystal i; whether the crystal changed
    // (see CrystalEdit).
    bool edit(qsizetype i, CrystalRow::Field f, QStringView text);

    // The shapes of every crystal, in drawing order (kShapesPerCrystal each).
    QList<Shape*> drawingList() const;

private:
    struct Entry {
        explicit Entry(const CrystalRow& row);
        CrystalRow row;
        CrystalOptics optics;
        Physics::Figures figures;
        std::optional<Physics::CrystalCurve> curve;
    };
    void changed(Entry& e);
    void colourAll();

    std::vector<std::unique_ptr<Entry>> entries;
    QList<CrystalOptics*> models;
    const Reflections::Reflection* chosen = nullptr;
    Physics::CurveSettings settingsInForce;
    double spacingInForce = 0;
    long long curveCount = 0;
};
