#include "gui/optics/MCrystal.h"

#include <QSignalBlocker>
#include <cmath>

#include "gui/optics/CommittedField.h"
#include "gui/optics/FieldColour.h"
#include "model/optics/FieldFormat.h"
#include "ui_MCrystal.h"

namespace {

// The typed fields, in the order Tab visits them, and the text of the
// lattice each one holds; the three indices are the first three.
struct TextField {
    QLineEdit* MCrystal::*field;
    QLineEdit* Ui_MCrystal::*formField;
    QString LatticeFields::*text;
};
const TextField kTextFields[] = {
    {&MCrystal::IndexH, &Ui_MCrystal::IndexH, &LatticeFields::h},
    {&MCrystal::IndexK, &Ui_MCrystal::IndexK, &LatticeFields::k},
    {&MCrystal::IndexL, &Ui_MCrystal::IndexL, &LatticeFields::l},
    {&MCrystal::LatticeC, &Ui_MCrystal::LatticeC, &LatticeFields::latticeC},
};
constexpr int kIndexFields = 3;

}

MCrystal::MCrystal(QWidget* parent) : QFrame(parent)
{
    Ui_MCrystal form;
    form.setupUi(this);
    for (const TextField& f : kTextFields)
        this->*f.field = form.*f.formField;
    Spacing = form.Spacing;
    SelCrystal = form.SelCrystal;

    for (const CrystalPresets::Preset& preset : CrystalPresets::all())
        SelCrystal->addItem(preset.name, preset.latticeConstant);
    // The spacing follows from the fields above it: shown, not typed.
    Spacing->setReadOnly(true);
    Spacing->setFocusPolicy(Qt::ClickFocus);
    SelCrystal->setCurrentIndex(0);
    crystalSelected();
    applied = fields();
    connect(SelCrystal, SIGNAL(currentIndexChanged(int)), this, SLOT(crystalSelected()));
    for (const TextField& f : kTextFields)
        connect(this->*f.field, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
}

QList<QWidget*> MCrystal::tabOrder() const
{
    QList<QWidget*> order;
    for (const TextField& f : kTextFields)
        order.append(this->*f.field);
    order.append(SelCrystal);
    return order;
}

double MCrystal::spacing() const
{
    return spacingText.toDouble();
}

LatticeFields MCrystal::fields() const
{
    LatticeFields f;
    f.selected = SelCrystal->currentIndex();
    for (const TextField& t : kTextFields)
        f.*t.text = (this->*t.field)->text();
    f.spacing = spacingText;
    return f;
}

void MCrystal::showFields(const LatticeFields& f)
{
    {
        const QSignalBlocker blocker(SelCrystal);
        SelCrystal->setCurrentIndex(f.selected);
    }
    for (const TextField& t : kTextFields)
        (this->*t.field)->setText(f.*t.text);
    showSpacing(f);
    applied = fields();
    markUnreadable();
}

void MCrystal::markUnreadable()
{
    for (const TextField& f : kTextFields)
        FieldColour::markReading(this->*f.field, FieldFormat::readsAsNumber((this->*f.field)->text()));
}

void MCrystal::showSpacing(const LatticeFields& f)
{
    latticeConstant = f.latticeC.toDouble();
    // The spacing as the file keeps it; the field shows "–" in red where it
    // cannot be computed (indices 0 0 0 give an infinite spacing).
    spacingText = f.spacing;
    const bool computable = std::isfinite(f.spacingValue());
    Spacing->setText(computable ? spacingText : QStringLiteral("–"));
    FieldColour::setBackground(Spacing, computable ? FieldColour::readOut() : FieldColour::noBraggAngle());
    FieldColour::setToolTip(Spacing, computable ? spacingToolTip()
                                                : tr("The spacing cannot be computed from these indices and "
                                                     "this lattice constant: it is infinite or not a number."));
    showReflectionHint();
}

QString MCrystal::spacingToolTip()
{
    return tr("The spacing d of the reflecting planes (h k l), in Å, from the crystal's "
              "cell: a / √(h² + k² + l²) for a cubic one.");
}

void MCrystal::crystalSelected()
{
    LatticeFields f = fields();
    f.select(SelCrystal->currentIndex());
    LatticeC->setText(f.latticeC);
    showSpacing(f);
    applied = fields();
    markUnreadable();
    Q_EMIT newValue();
}

void MCrystal::calcSpacing()
{
    // Fields left as the spacing was computed from them change nothing.
    for (const TextField& f : kTextFields)
        CommittedField::takeLocaleDecimal(this->*f.field);
    if (fields() == applied) {
        // Typing that led back to the applied text is done with as well.
        for (const TextField& f : kTextFields)
            CommittedField::settle(this->*f.field);
        return;
    }
    LatticeFields f = fields();
    f.calcSpacing();
    showSpacing(f);
    applied = fields();
    markUnreadable();
    for (const TextField& f : kTextFields)
        CommittedField::settle(this->*f.field);
    Q_EMIT newValue();
}

void MCrystal::showReflectionHint()
{
    const Reflections::Reflection r = fields().reflection();
    const QString why = r.known ? Reflections::reason(r.structure, r.indices) : QString();
    // A hint only: nothing is blocked and the spacing stays as computed.
    for (int i = 0; i < kIndexFields; ++i) {
        QLineEdit* field = this->*kTextFields[i].field;
        FieldColour::setBackground(field, why.isEmpty() ? QColor() : FieldColour::hint());
        FieldColour::setToolTip(field, why);
    }
}
