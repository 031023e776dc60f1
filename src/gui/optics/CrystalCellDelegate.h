#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class QLineEdit;

// Edits a cell of the crystal table in a line edit, as the other fields of
// the window are edited: Return or leaving the cell hands its text to the
// model (which applies only a changed text), Escape drops the typing, and
// Up and Down hand it on and go to the same column of the row above or
// below.
class CrystalCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CrystalCellDelegate(QAbstractItemView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

Q_SIGNALS:
    // A cell's editor opened (the window watches its undo keys).
    void editorOpened(QLineEdit* editor) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* view;
};
