#include "gui/optics/FieldColour.h"

#include <QApplication>
#include <QLineEdit>

namespace FieldColour {

void setBackground(QLineEdit* field, const QColor& colour)
{
    const QColor wanted = colour.isValid() ? colour : QApplication::palette(field).color(QPalette::Base);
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

QColor background(const QLineEdit* field)
{
    return field->palette().color(QPalette::Base);
}

}
