/*
 * Presents a CrystalList to views: data() hands each role to a helper for text, colour or tooltip,
 * and setData() passes typed text to the list. The crystals live in the list; the model itself
 * stores only the marks of unreadable input, which take precedence over a cell's usual colour and
 * tooltip. Changes from outside the table go through setRows(), setRow() or refigure(). These
 * change the list first, then drop the affected marks, and only then tell the views, which
 * therefore read the new state.
 */
#include "gui/optics/CrystalTableModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <iterator>

#include "gui/optics/FieldColour.h"
#include "model/optics/CrystalList.h"
#include "model/optics/FieldFormat.h"
#include "model/physics/PhysicsText.h"

namespace {

// The columns in their order: the field's name and its title.
struct ColumnInfo {
    const char* name;
    const char* title;
};

// An entry's position is its column number, and columns below FieldCount are cast to
// CrystalRow::Field, so the order here must follow that enum, with the two curve columns last.
const ColumnInfo kColumns[] = {
    {"X", QT_TRANSLATE_NOOP("CrystalTableModel", "Pos. X")},
    {"Y", QT_TRANSLATE_NOOP("CrystalTableModel", "Pos. Y")},
    {"Deg", QT_TRANSLATE_NOOP("CrystalTableModel", "Angle [deg]")},
    {"Energy", QT_TRANSLATE_NOOP("CrystalTableModel", "Energy[eV]")},
    {"Length", QT_TRANSLATE_NOOP("CrystalTableModel", "Length")},
    {"InBeamC", QT_TRANSLATE_NOOP("CrystalTableModel", "In Beam C.")},
    {"BeamW", QT_TRANSLATE_NOOP("CrystalTableModel", "Beam W.")},
    {"Bandwidth", QT_TRANSLATE_NOOP("CrystalTableModel", "Bandwidth [eV]")},
    {"Reflectivity", QT_TRANSLATE_NOOP("CrystalTableModel", "Reflectivity [%]")},
};
// Adding a column to the enum without an entry here, or the reverse, stops the build. The order of
// the entries is not checked.
static_assert(std::size(kColumns) == CrystalTableModel::ColumnCount);

bool isReadOut(int column)
{
    return !CrystalTableModel::isInput(column);
}

}

// Only a reference to the list is kept, so the list must outlive the model.
CrystalTableModel::CrystalTableModel(CrystalList& list, QObject* parent) : QAbstractTableModel(parent), list(list)
{ }

// A valid parent is a cell, and cells of a table have no children, hence 0.
int CrystalTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(list.size());
}

int CrystalTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CrystalTableModel::fieldName(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumns[column].name) : QString();
}

// The name must match exactly, case included, as it is the untranslated one that fieldName()
// gives.
int CrystalTableModel::columnOf(QStringView name)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (name == QLatin1String(kColumns[c].name))
            return c;
    }
    return -1;
}

// The column is not checked here, so the caller must pass one from 0 to ColumnCount - 1, as
// headerData() does.
QString CrystalTableModel::title(int column)
{
    return tr(kColumns[column].title);
}

// The two curve columns are not fields of the row, so they must be handled before the cast to
// CrystalRow::Field.
QString CrystalTableModel::text(int row, int column) const
{
    if (column == Bandwidth)
        return PhysicsText::fwhmText(list.curve(row));
    if (column == Reflectivity)
        return PhysicsText::reflectivityText(list.curve(row));
    return list.row(row).shownText(static_cast<CrystalRow::Field>(column));
}

QColor CrystalTableModel::background(int row, int column) const
{
    // The mark comes first, so it hides the other colours. The key holds the column in its low
    // eight bits: row 2, column 3 gives 2 * 256 + 3 = 515, the same key under which setData()
    // stores the typing.
    if (unreadable.contains(key(row, column)))
        return FieldColour::unreadable();
    if (column < CrystalRow::FieldCount) {
        const CrystalRow& r = list.row(row);
        const auto f = static_cast<CrystalRow::Field>(column);
        // A figure that cannot be computed, and an energy that no Bragg
        // angle reflects, show "–" in red.
        if (!r.computable(f) || (f == CrystalRow::Energy && !r.hasBraggAngle()))
            return FieldColour::noBraggAngle();
    }
    // An invalid colour means no colour of its own; data() turns it into an empty variant and the
    // view paints its usual background.
    return isReadOut(column) ? FieldColour::readOut() : QColor();
}

// Asks in the same order as background(), so that a red cell's tooltip explains the reason for its
// colour: first the mark, then a figure that cannot be computed, then an energy without a Bragg
// angle.
QString CrystalTableModel::toolTip(int row, int column) const
{
    const auto mark = unreadable.constFind(key(row, column));
    if (mark != unreadable.constEnd())
        return unreadableToolTip(*mark);
    if (column == Bandwidth || column == Reflectivity)
        return curveToolTip(row);
    const CrystalRow& r = list.row(row);
    const auto f = static_cast<CrystalRow::Field>(column);
    if (!r.computable(f))
        return uncomputableToolTip();
    if (f == CrystalRow::Energy)
        return energyToolTip(row);
    return f == CrystalRow::InBeamC ? inBeamCToolTip() : QString();
}

QVariant CrystalTableModel::data(const QModelIndex& index, int role) const
{
    // An index beyond the present rows, such as one kept from before the list shrank, gets an
    // empty answer instead of reaching into the list.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(row, column);
    case Qt::ToolTipRole: {
        const QString tip = toolTip(row, column);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::BackgroundRole: {
        const QColor c = background(row, column);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default: return QVariant();
    }
}

QVariant CrystalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount())
            return QVariant();
        // The crystal's number, in the colour of its beams.
        switch (role) {
        // Sections count from 0, crystals from 1: section 0 shows "1".
        case Qt::DisplayRole: return QString::number(section + 1);
        case Qt::ForegroundRole: return list.colour(section);
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        default: return QVariant();
        }
    }
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return title(section);
    case Qt::UserRole: return fieldName(section);
    case Qt::ToolTipRole: return section == CrystalRow::InBeamC ? QVariant(inBeamCToolTip()) : QVariant();
    case Qt::BackgroundRole: return FieldColour::header();
    default: return QVariant();
    }
}

Qt::ItemFlags CrystalTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return isInput(index.column()) ? shown | Qt::ItemIsEditable : shown;
}

// Returns true only when the list took the edit. A text equal to the shown one returns before the
// marks are touched, so leaving a red cell without typing keeps it red.
bool CrystalTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isInput(index.column()) || index.row() >= rowCount())
        return false;
    const int row = index.row();
    const auto f = static_cast<CrystalRow::Field>(index.column());
    // A number typed with the locale's decimal separator is read with the point.
    const QString typed = FieldFormat::withPoint(value.toString(), QLocale());
    // The text the list wrote itself: a visit changes nothing.
    if (typed == list.row(row).shownText(f))
        return false;
    // The earlier state is noted before the mark changes, to tell below whether the cell's look
    // changed.
    const bool marked = unreadable.contains(key(row, index.column()));
    const bool unread = !FieldFormat::readsAsNumber(typed);
    if (unread)
        unreadable.insert(key(row, index.column()), typed);
    else
        unreadable.remove(key(row, index.column()));
    // The list may report no change while the mark did change; the cell must then still be
    // repainted. Unmarked before and unreadable now emits dataChanged, while unreadable both times
    // emits nothing here.
    if (!list.edit(row, f, typed)) {
        if (marked != unread)
            Q_EMIT dataChanged(index, index);
        return false;
    }
    // The views are told before crystalEdited goes out, so its receivers meet a table that has
    // already been notified of the edit.
    rowChanged(row);
    Q_EMIT crystalEdited(row);
    return true;
}

// Announces the whole row, because one edited input can also alter the read-outs and curve figures
// beside it.
void CrystalTableModel::rowChanged(int row)
{
    Q_EMIT dataChanged(createIndex(row, 0), createIndex(row, ColumnCount - 1));
}

void CrystalTableModel::clearMarks(int row)
{
    if (row < 0) {
        unreadable.clear();
        return;
    }
    for (int c = 0; c < ColumnCount; ++c)
        unreadable.remove(key(row, c));
}

// The number of rows may change, so the list is replaced between the begin and end of a reset,
// which makes the views drop their old indexes.
void CrystalTableModel::setRows(const QList<CrystalRow>& rows)
{
    beginResetModel();
    list.setRows(rows);
    clearMarks(-1);
    endResetModel();
}

// Does not emit crystalEdited, so a restored crystal is not reported as an edit by the user. The
// row must exist.
void CrystalTableModel::setRow(int i, const CrystalRow& row)
{
    list.setRow(i, row);
    clearMarks(i);
    rowChanged(i);
}

void CrystalTableModel::refigure()
{
    list.refigure();
    clearMarks(-1);
    // With no rows the lower corner would be row -1, which is no valid index, so nothing is
    // announced.
    if (rowCount() > 0)
        Q_EMIT dataChanged(createIndex(0, 0), createIndex(rowCount() - 1, ColumnCount - 1));
}

// Takes the cases in order: a figure that cannot be computed, an energy below the lowest that can
// be reflected, then the harmonics. Without a reflection the last case gives an empty text, and so
// no tooltip.
QString CrystalTableModel::energyToolTip(int row) const
{
    const CrystalRow& r = list.row(row);
    if (!r.computable(CrystalRow::Energy))
        return uncomputableToolTip();
    if (!r.hasBraggAngle()) {
        // The angle is a placeholder: say what the spacing can reflect.
        return tr("No Bragg angle: with d = %1 Å no energy below %2 eV is reflected.")
            .arg(FieldFormat::general6(r.textD), FieldFormat::fixed("%.4f", r.lowestEnergy()));
    }
    // The harmonics that the crystal's angle lets through.
    const Reflections::Reflection* reflection = list.reflection();
    return reflection ? Reflections::harmonicsText(*reflection, list.energy(row), list.curveSettings()) : QString();
}

QString CrystalTableModel::curveToolTip(int row) const
{
    const Reflections::Reflection* reflection = list.reflection();
    const Physics::CurveSettings& settings = list.curveSettings();
    // Without a reflection there is no two-beam result to ask for; the empty optional passes that
    // on to the text.
    const std::optional<Physics::TwoBeam> beam =
        reflection ? reflection->twoBeam(list.figures(row).energy, settings.thicknessUm) : std::nullopt;
    return PhysicsText::curveToolTip(list.figures(row), beam, settings);
}

QString CrystalTableModel::uncomputableToolTip()
{
    return tr("This figure cannot be computed: it is infinite or not a number.");
}

QString CrystalTableModel::inBeamCToolTip()
{
    return tr("The height at which the incident beam meets the crystal's centre.");
}

QString CrystalTableModel::unreadableToolTip(const QString& typed)
{
    // Translated in the context "FieldColour", so the cell shares its wording and translation with
    // the line edits marked by setUnreadable().
    return QCoreApplication::translate("FieldColour", "“%1” is not a number: it was read as 0.").arg(typed);
}
