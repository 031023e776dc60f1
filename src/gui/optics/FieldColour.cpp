/*
 * Keeps a line edit's role colour, its own tooltip and its unreadable mark as dynamic properties
 * on the field itself. setBackground() and setToolTip() record what the field should show even
 * while it is marked, and markRefused() switches between the reason for the mark and that recorded
 * look. Role and mark can therefore be set in either order.
 */
#include "gui/optics/FieldColour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>

namespace FieldColour {

namespace {
// The role a field shows when it is readable, kept on the field itself.
const char* const kRole = "kirondelRole";
const char* const kToolTip = "kirondelToolTip";
const char* const kUnreadable = "kirondelUnreadable";

void showBackground(QLineEdit* field, const QColor& colour)
{
    const QColor wanted = colour.isValid() ? colour : QApplication::palette(field).color(QPalette::Base);
    // Equal colours are not enough to return early: WA_SetPalette tells whether the field has a
    // palette of its own, which must go when the style's colour is wanted.
    if (field->palette().color(QPalette::Base) == wanted && field->testAttribute(Qt::WA_SetPalette) == colour.isValid())
        return;
    if (!colour.isValid()) {
        field->setPalette(QPalette());
        return;
    }
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

}

void setBackground(QLineEdit* field, const QColor& colour)
{
    // An invalid colour is stored only to replace an earlier role; a field that never had one
    // needs no property.
    if (colour.isValid() || field->property(kRole).isValid())
        field->setProperty(kRole, colour);
    showBackground(field, isUnreadable(field) ? unreadable() : colour);
}

void setToolTip(QLineEdit* field, const QString& tip)
{
    if (!tip.isEmpty() || field->property(kToolTip).isValid())
        field->setProperty(kToolTip, tip);
    if (!isUnreadable(field) && field->toolTip() != tip)
        field->setToolTip(tip);
}

bool isUnreadable(const QLineEdit* field)
{
    return field->property(kUnreadable).toBool();
}

void setUnreadable(QLineEdit* field, bool mark)
{
    markRefused(field, mark ? QCoreApplication::translate("FieldColour", "“%1” is not a number: it was read as 0.")
                                  .arg(field->text())
                            : QString());
}

void markRefused(QLineEdit* field, const QString& why)
{
    const bool mark = !why.isEmpty();
    if (mark) {
        if (!isUnreadable(field)) {
            field->setProperty(kUnreadable, true);
            showBackground(field, unreadable());
        }
        // A field already marked can be refused for a new reason: the tooltip follows, while the
        // colour is already red.
        if (field->toolTip() != why)
            field->setToolTip(why);
        return;
    }
    if (!isUnreadable(field))
        return;
    field->setProperty(kUnreadable, false);
    // A property never set reads as an invalid colour or an empty text, which gives back the
    // style's background and no tooltip.
    showBackground(field, field->property(kRole).value<QColor>());
    field->setToolTip(field->property(kToolTip).toString());
}

void markReading(QLineEdit* field, bool readable)
{
    setUnreadable(field, !readable);
}

QColor background(const QLineEdit* field)
{
    return field->palette().color(QPalette::Base);
}

}
