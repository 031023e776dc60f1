#include "gui/optics/CrystalCellDelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

CrystalCellDelegate::CrystalCellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view(view)
{ }

QWidget* CrystalCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Q_EMIT editorOpened(editor);
    return editor;
}

void CrystalCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    // The cell as the model shows it; typing not yet applied stays.
    const QString shown = index.data(Qt::EditRole).toString();
    if (edit->text() != shown && !edit->isUndoAvailable()) {
        edit->setText(shown);
        // Typing replaces the number, as in a field visited with Tab.
        edit->selectAll();
    }
}

void CrystalCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    model->setData(index, edit->text(), Qt::EditRole);
    // The text is applied, or changed nothing: Ctrl+Z is the design's again.
    if (edit->isUndoAvailable() || edit->isRedoAvailable())
        edit->setText(index.data(Qt::EditRole).toString());
}

bool CrystalCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
        auto* editor = qobject_cast<QLineEdit*>(watched);
        // Return applies the typing at once, as in the other fields (the
        // base delegate would wait for the event loop to come round).
        if (editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        if (step != 0 && editor && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const QModelIndex at = view->currentIndex();
            const QModelIndex next = at.sibling(at.row() + step, at.column());
            if (!next.isValid())
                return true;
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            view->setCurrentIndex(next);
            view->scrollTo(next);
            view->edit(next);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
