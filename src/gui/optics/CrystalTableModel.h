#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>

#include "model/optics/CrystalRow.h"

class CrystalList;

// The crystal list as a table: one row per crystal of a CrystalList, the
// crystal's number in the vertical header, and the columns of its fields
// (centre, angle, energy, length, the two read-outs of the incident beam)
// followed by the width and the peak of its reflection's curve. A cell
// shows the text the row shows, in its format; a value typed into an input
// cell is handed to the list, which changes the crystal.
//
// Each horizontal header holds the field's name in Qt::UserRole ("X",
// "Energy", "Bandwidth"...), so that a column is found whatever the
// language of its title.
//
// A text that is no number is applied as 0 and marks its cell red, with a
// tooltip that says so, until the crystal is shown anew (a new set of rows,
// an undo of it, other curve settings).
class CrystalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns after the row's own fields.
    enum Column { Bandwidth = CrystalRow::FieldCount, Reflectivity, ColumnCount };

    explicit CrystalTableModel(CrystalList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A text typed into an input cell. Only a text that differs from what
    // the cell shows is applied, so that a visit changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The field name of a column ("X" ... "Reflectivity"), and the column of
    // a name (-1 for none).
    static QString fieldName(int column);
    static int columnOf(QStringView name);
    // The column's title in the header row.
    static QString title(int column);
    // Whether a column takes typing.
    static bool isInput(int column) { return column < CrystalRow::InBeamC; }

    // The list, changed as a whole: a new set of rows shows anew.
    void setRows(const QList<CrystalRow>& rows);
    // Crystal i as the history restores it.
    void setRow(int i, const CrystalRow& row);
    // What the crystals reflect changed (reflection, curve settings): every
    // row's figures and read-outs.
    void refigure();

    // The tooltips, worked out when they are asked for: the curves of both
    // polarisations and those of the harmonics cost too much for every row.
    QString curveToolTip(int row) const;
    QString energyToolTip(int row) const;
    static QString inBeamCToolTip();
    static QString uncomputableToolTip();
    static QString unreadableToolTip(const QString& typed);

Q_SIGNALS:
    // The user changed crystal `row` in the table.
    void crystalEdited(int row);

private:
    QString text(int row, int column) const;
    QColor background(int row, int column) const;
    QString toolTip(int row, int column) const;
    void rowChanged(int row);
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 8) | quint32(column); }
    // Forgets the marks of unreadable numbers in a row (all rows for -1).
    void clearMarks(int row);

    CrystalList& list;
    // What was typed into a cell whose number could not be read.
    QHash<quint64, QString> unreadable;
};
