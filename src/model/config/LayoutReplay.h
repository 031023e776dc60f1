#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "model/arrangement/ArrangementParams.h"
#include "model/config/LayoutKeys.h"
#include "model/optics/CrystalRow.h"

struct LayoutState;

// Applies the lines of a layout file to a layout, each line to the state
// reached so far, with the effects the same line has on the panels:
// - a preset selection fills in its lattice constant and spacing, puts that
//   spacing in force and rebuilds the crystals;
// - the Lattice Spacing line puts its spacing in force;
// - checking another type button, or changing Rotate All, rebuilds;
// - the New Layout line puts the shown spacing in force and rebuilds;
// - a crystal line applies to the crystal of its index through the same
//   moves as an edit of that field;
// - everything else sets a field's text.
// The polarisation, mosaic and thickness that a file leaves out (one written
// before they existed) are set to their defaults at the end: sigma, and the
// preset's own mosaic spread and thickness.
// A rebuild only records the numbers it is made from; the crystals are
// placed when a crystal line needs them, or at the end (finish()). So a run
// of rebuilds that no line depends on costs no placement, and a file costs
// time linear in its length.
class LayoutReplay {
public:
    explicit LayoutReplay(LayoutState& state);

    // The text of a file's bytes: UTF-8, or the Unicode encoding that a byte
    // order mark names; the mark itself is no part of the text.
    static QString decode(const QByteArray& bytes);

    void apply(QStringView line);
    // Every line of a text (see LineReader), then finish().
    void applyText(QStringView text);
    // Places the crystals of a rebuild that is still pending, and sets the
    // curve settings that no line gave to their defaults.
    void finish();

    // Lines so far that start with a key of a layout file: a file with none
    // is no layout at all.
    qint64 matchedLines() const { return matchedCount; }
    // Rebuilds that the lines asked for so far.
    int rebuilds() const { return rebuildCount; }
    // Crystals placed so far (a measure of the work done).
    qint64 placed() const { return placedCount; }
    // Whether the last line was the Comment line, which a saved layout
    // always ends with; the last line itself.
    bool endedWithComment() const { return lastWasComment; }
    const QString& lastLine() const { return last; }
    // What the load should say of values in the file that were not used as
    // they stand: a crystal count out of range, an unknown polarisation.
    QStringList notes() const;

private:
    // The text of the field that a line of this key only sets, or none.
    QString* textField(LayoutKeys::Key key);
    void selectPreset(QStringView value);
    void selectType(int type, QStringView value);
    void rebuild();
    void placePending();
    void applyCrystal(int index, CrystalRow::Field field, QStringView value);
    QList<CrystalRow> placement(const ArrangementParams& params);

    LayoutState& state;
    std::optional<ArrangementParams> pending;
    // The last few placements: files that toggle between two layouts with
    // crystal lines in between place each only once.
    struct Cached {
        ArrangementParams params;
        QList<CrystalRow> rows;
    };
    QList<Cached> cache;
    int rebuildCount = 0;
    qint64 matchedCount = 0;
    qint64 placedCount = 0;
    bool lastWasComment = false;
    QString last;
    // Which of the curve settings' lines came so far.
    static constexpr unsigned kPolarisationLine = 1, kMosaicLine = 2, kThicknessLine = 4, kBlockLine = 8,
                              kAllCurveLines = 15;
    unsigned curveLines = 0;
    // The count text of the last rebuild when it was out of range, and the
    // number built; the polarisation text when it named no entry.
    std::optional<std::pair<QString, int>> countAsked;
    std::optional<QString> polarisationAsked;
};
