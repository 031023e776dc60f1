#include "gui/optics/MCrystal.h"

#include <QSignalBlocker>

#include "gui/optics/CommittedField.h"
#include "gui/optics/FieldColour.h"
#include "model/optics/FieldFormat.h"
#include "ui_MCrystal.h"

MCrystal::MCrystal(QWidget* parent) : QFrame(parent)
{
    Ui_MCrystal form;
    form.setupUi(this);
    Spacing = form.Spacing;
    IndexH = form.IndexH;
    IndexK = form.IndexK;
    IndexL = form.IndexL;
    LatticeC = form.LatticeC;
    SelCrystal = form.SelCrystal;

    for (const CrystalPresets::Preset& preset : CrystalPresets::all())
        SelCrystal->addItem(preset.name, preset.latticeConstant);
    SelCrystal->setCurrentIndex(0);
    crystalSelected();
    // The spacing follows from the fields above it: shown, not typed.
    Spacing->setReadOnly(true);
    Spacing->setFocusPolicy(Qt::ClickFocus);
    FieldColour::setBackground(Spacing, FieldColour::readOut());
    applied = fields();
    connect(SelCrystal, SIGNAL(currentIndexChanged(int)), this, SLOT(crystalSelected()));
    connect(LatticeC, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
    connect(IndexH, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
    connect(IndexK, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
    connect(IndexL, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
}

double MCrystal::spacing() const
{
    return Spacing->text().toDouble();
}

LatticeFields MCrystal::fields() const
{
    LatticeFields f;
    f.selected = SelCrystal->currentIndex();
    f.latticeC = LatticeC->text();
    f.h = IndexH->text();
    f.k = IndexK->text();
    f.l = IndexL->text();
    f.spacing = Spacing->text();
    return f;
}

void MCrystal::showFields(const LatticeFields& f)
{
    {
        const QSignalBlocker blocker(SelCrystal);
        SelCrystal->setCurrentIndex(f.selected);
    }
    LatticeC->setText(f.latticeC);
    IndexH->setText(f.h);
    IndexK->setText(f.k);
    IndexL->setText(f.l);
    showSpacing(f);
    applied = fields();
    markUnreadable();
}

void MCrystal::markUnreadable()
{
    for (QLineEdit* field : {LatticeC, IndexH, IndexK, IndexL})
        FieldColour::markReading(field, FieldFormat::readsAsNumber(field->text()));
}

void MCrystal::showSpacing(const LatticeFields& f)
{
    latticeConstant = f.latticeC.toDouble();
    Spacing->setText(f.spacing);
    showReflectionHint();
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
    if (fields() == applied)
        return;
    LatticeFields f = fields();
    f.calcSpacing();
    showSpacing(f);
    applied = fields();
    markUnreadable();
    for (QLineEdit* field : {LatticeC, IndexH, IndexK, IndexL})
        CommittedField::settle(field);
    Q_EMIT newValue();
}

void MCrystal::showReflectionHint()
{
    const Reflections::Reflection r = fields().reflection();
    const QString why = r.known ? Reflections::reason(r.structure, r.indices) : QString();
    // A hint only: nothing is blocked and the spacing stays as computed.
    for (QLineEdit* field : {IndexH, IndexK, IndexL}) {
        FieldColour::setBackground(field, why.isEmpty() ? QColor() : FieldColour::hint());
        FieldColour::setToolTip(field, why);
    }
}
