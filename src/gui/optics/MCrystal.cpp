/*
 * Runs the panel where a crystal, its reflection and its curve settings are entered, and announces
 * committed changes. An edit to a field or to the polarisation is read into a LatticeFields and
 * compared with `applied`; if it differs, the new state is stored in `applied` and sent out.
 * newValue goes out when the lattice side changed, curvesChanged when only the curve side did.
 * Choosing a crystal skips the comparison, and showFields updates the same state without a signal.
 * Code that sets a field's text must refresh `applied` afterwards, or the next editingFinished
 * would pass for an edit.
 */
#include "gui/optics/MCrystal.h"

#include <QSignalBlocker>
#include <cmath>

#include "gui/optics/ChildSignals.h"
#include "gui/optics/CommittedField.h"
#include "gui/optics/FieldColour.h"
#include "model/optics/FieldFormat.h"
#include "model/physics/BlockMosaic.h"
#include "ui_MCrystal.h"

namespace {

// The typed fields, in the order Tab visits them, and the text of the
// lattice each one holds; the three indices are the first three.
struct TextField {
    // Pointers to members let one constant table serve each panel: the constructor copies the
    // form's pointer into `field`, and the later loops use `field` and `text`.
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
// showReflectionHint colours the rows below this count, so LatticeC in row 3 never gets the hint.
constexpr int kIndexFields = 3;

// The typed fields of the curve settings, after the lattice's.
const TextField kCurveFields[] = {
    {&MCrystal::Mosaic, &Ui_MCrystal::Mosaic, &LatticeFields::mosaic},
    {&MCrystal::Thickness, &Ui_MCrystal::Thickness, &LatticeFields::thickness},
    {&MCrystal::Block, &Ui_MCrystal::Block, &LatticeFields::block},
};

// The entries of the polarisation list, in the order LatticeFields counts them.
const char* const kPolarisationNames[LatticeFields::kPolarisations] = {
    QT_TRANSLATE_NOOP("MCrystal", "σ"),
    QT_TRANSLATE_NOOP("MCrystal", "π"),
    QT_TRANSLATE_NOOP("MCrystal", "unpolarised"),
};

}

MCrystal::MCrystal(QWidget* parent) : QFrame(parent)
{
    // The form object lives only as long as the constructor, but setupUi makes the widgets
    // children of this panel, so the pointers copied from it stay valid.
    Ui_MCrystal form;
    form.setupUi(this);
    for (const TextField& f : kTextFields)
        this->*f.field = form.*f.formField;
    for (const TextField& f : kCurveFields)
        this->*f.field = form.*f.formField;
    Spacing = form.Spacing;
    SelCrystal = form.SelCrystal;
    Polarisation = form.Polarisation;
    // The row of an entry is the number fields() stores as the polarisation, so the names go in
    // unsorted: row 2 is unpolarised.
    for (const char* name : kPolarisationNames)
        Polarisation->addItem(tr(name));
    Polarisation->setToolTip(tr("The polarisation of the incident beam: σ (the electric field normal to the "
                                "plane of reflection), π (in it), or unpolarised, as from an X-ray tube: the "
                                "mean of the σ and π curves."));
    FieldColour::setToolTip(Mosaic, mosaicToolTip());
    FieldColour::setToolTip(Thickness, tr("The thickness of the crystal in µm; 0 for a semi-infinite crystal."));
    FieldColour::setToolTip(Block,
                            tr("The thickness of the mosaic crystal's perfect blocks in µm, each reflecting with "
                               "the dynamical curve of a plate that thick; 0 for blocks as thick as the crystal, "
                               "which at a spread tending to 0 make the perfect crystal."));

    for (const CrystalPresets::Preset& preset : CrystalPresets::all())
        SelCrystal->addItem(preset.name, preset.latticeConstant);
    // The spacing follows from the fields above it: shown, not typed.
    Spacing->setReadOnly(true);
    // Out of the Tab chain, yet a click can still select the text for copying.
    Spacing->setFocusPolicy(Qt::ClickFocus);
    SelCrystal->setCurrentIndex(0);
    // Called by hand because the signals are connected only below. Nobody can have connected to a
    // panel still under construction, so the starting state has to be read through fields().
    crystalSelected();
    applied = fields();
    connect(SelCrystal, &QComboBox::currentIndexChanged, this, &MCrystal::crystalSelected);
    // editingFinished comes on Return and on loss of focus, so one edit can arrive twice; the
    // comparison with `applied` in the slots makes the second a no-op.
    for (const TextField& f : kTextFields)
        connect(this->*f.field, &QLineEdit::editingFinished, this, &MCrystal::calcSpacing);
    for (const TextField& f : kCurveFields)
        connect(this->*f.field, &QLineEdit::editingFinished, this, &MCrystal::curveSettingsEdited);
    connect(Polarisation, &QComboBox::currentIndexChanged, this, &MCrystal::curveSettingsEdited);
}

MCrystal::~MCrystal()
{
    // The base class deletes the child widgets after `applied` and `spacingText` are gone. A
    // signal from a dying widget could then reach a slot that uses them, so this has to happen
    // here, while the members still exist.
    ChildSignals::cutOff(this);
}

QList<QWidget*> MCrystal::tabOrder() const
{
    QList<QWidget*> order;
    for (const TextField& f : kTextFields)
        order.append(this->*f.field);
    order.append(SelCrystal);
    order.append(Polarisation);
    for (const TextField& f : kCurveFields)
        order.append(this->*f.field);
    return order;
}

double MCrystal::spacing() const
{
    return spacingText.toDouble();
}

// The texts are those shown, committed or not, but the spacing is that of the last computation. It
// runs behind the indices until calcSpacing has been called.
LatticeFields MCrystal::fields() const
{
    LatticeFields f;
    f.selected = SelCrystal->currentIndex();
    for (const TextField& t : kTextFields)
        f.*t.text = (this->*t.field)->text();
    for (const TextField& t : kCurveFields)
        f.*t.text = (this->*t.field)->text();
    f.polarisation = Polarisation->currentIndex();
    f.spacing = spacingText;
    return f;
}

void MCrystal::showFields(const LatticeFields& f)
{
    {
        // Unblocked, the change would run crystalSelected, which puts the preset's values into the
        // fields and emits newValue.
        const QSignalBlocker blocker(SelCrystal);
        SelCrystal->setCurrentIndex(f.selected);
    }
    {
        const QSignalBlocker blocker(Polarisation);
        Polarisation->setCurrentIndex(f.polarisation);
    }
    // setText does not emit editingFinished, so the line edits need no blocker.
    for (const TextField& t : kTextFields)
        (this->*t.field)->setText(f.*t.text);
    for (const TextField& t : kCurveFields)
        (this->*t.field)->setText(f.*t.text);
    showSpacing(f);
    // Read back from the widgets instead of copied from f, because later comparisons use what the
    // widgets return: a row past the end of a list, for example, comes back as -1.
    applied = fields();
    markUnreadable();
}

void MCrystal::markUnreadable()
{
    for (const TextField& f : kTextFields)
        FieldColour::markReading(this->*f.field, FieldFormat::readsAsNumber((this->*f.field)->text()));
    FieldColour::markRefused(Mosaic, mosaicRefusal());
    FieldColour::markRefused(Thickness, LatticeFields::thicknessRefusal(Thickness->text()));
    FieldColour::markRefused(Block, LatticeFields::blockRefusal(Block->text()));
}

QString MCrystal::mosaicRefusal() const
{
    // The limit is tested only on a text that passed this check, and a spread of exactly
    // kMaxMosaicSpreadDeg is still accepted.
    const QString refused = LatticeFields::mosaicRefusal(Mosaic->text());
    if (!refused.isEmpty() || FieldFormat::number(Mosaic->text()) <= Physics::kMaxMosaicSpreadDeg)
        return refused;
    return tr("A mosaic spread above %1° lies outside the model of small "
              "tilts about one Bragg angle: no curve is worked out.")
        .arg(Physics::kMaxMosaicSpreadDeg);
}

QString MCrystal::mosaicToolTip()
{
    return tr("The mosaic spread of the crystal's blocks: the FWHM of their orientations in "
              "degrees, about 0.4 for HOPG and 0.1 for HAPG; 0 for a perfect crystal; at most %1.")
        .arg(Physics::kMaxMosaicSpreadDeg);
}

void MCrystal::settleAll()
{
    for (const TextField& f : kTextFields)
        CommittedField::settle(this->*f.field);
    for (const TextField& f : kCurveFields)
        CommittedField::settle(this->*f.field);
}

// The index fields and the crystal list must be up to date before this call: the hint at the end
// reads them through fields(), not from f. The spacing is taken from f as it stands and not
// recomputed.
void MCrystal::showSpacing(const LatticeFields& f)
{
    latticeConstant = f.latticeC.toDouble();
    // The spacing as the file keeps it; the field shows "–" in red where it
    // cannot be computed (indices 0 0 0 give an infinite spacing).
    spacingText = f.spacing;
    const bool computable = std::isfinite(f.spacingValue());
    Spacing->setText(computable ? spacingText : QStringLiteral("–"));
    FieldColour::setBackground(Spacing, computable ? FieldColour::readOut() : FieldColour::noBraggAngle());
    FieldColour::setToolTip(Spacing,
                            computable ? spacingToolTip()
                                       : tr("The spacing cannot be computed from these indices and "
                                            "this lattice constant: it is infinite or not a number."));
    showReflectionHint();
}

QString MCrystal::spacingToolTip()
{
    return tr("The spacing d of the reflecting planes (h k l), in Å, from the crystal's "
              "cell: a / √(h² + k² + l²) for a cubic one.");
}

// Only the line edits are written back, so the polarisation list keeps its choice when the crystal
// changes.
void MCrystal::crystalSelected()
{
    LatticeFields f = fields();
    // The crystal with the reflection it is used for: indices that another
    // crystal reflects well may give this one no Bragg angle at all.
    f.choose(SelCrystal->currentIndex());
    for (const TextField& t : kTextFields)
        (this->*t.field)->setText(f.*t.text);
    // The crystal as it is sold: HOPG's mosaic spread, a perfect crystal's 0.
    for (const TextField& t : kCurveFields)
        (this->*t.field)->setText(f.*t.text);
    showSpacing(f);
    // Has to follow showSpacing, since fields() copies spacingText. Taken earlier, it would hold
    // the old spacing, and merely leaving a field would then count as an edit.
    applied = fields();
    markUnreadable();
    Q_EMIT newValue(applied);
}

void MCrystal::calcSpacing()
{
    // Fields left as the spacing was computed from them change nothing.
    for (const TextField& f : kTextFields)
        CommittedField::takeLocaleDecimal(this->*f.field);
    if (fields() == applied) {
        // Typing that led back to the applied text is done with as well.
        settleAll();
        return;
    }
    LatticeFields f = fields();
    f.calcSpacing();
    showSpacing(f);
    applied = fields();
    markUnreadable();
    settleAll();
    Q_EMIT newValue(applied);
}

void MCrystal::curveSettingsEdited()
{
    for (const TextField& f : kCurveFields)
        CommittedField::takeLocaleDecimal(this->*f.field);
    if (fields() == applied) {
        settleAll();
        return;
    }
    // A lattice field typed but not yet committed goes with it: the
    // reflection and the spacing are those of the fields shown.
    const LatticeFields now = fields();
    // The copy has its curve settings put back to the applied ones, so any difference left lies in
    // the lattice. If only the mosaic goes from 0 to 0.4, the copy equals `applied` and
    // curvesChanged follows. If h has also gone from 1 to 2, it differs, and calcSpacing sends
    // both changes with newValue. A new curve setting must be put back here too, or it would pass
    // for a lattice change.
    LatticeFields curvesAsApplied = now;
    curvesAsApplied.polarisation = applied.polarisation;
    curvesAsApplied.mosaic = applied.mosaic;
    curvesAsApplied.thickness = applied.thickness;
    curvesAsApplied.block = applied.block;
    if (curvesAsApplied != applied) {
        calcSpacing();
        return;
    }
    // The first difference found names the edit: mosaic and thickness changed together give "Edit
    // Mosaic". The block needs no test, being the only setting left.
    const QString what = now.polarisation != applied.polarisation ? tr("Edit Polarisation")
        : now.mosaic != applied.mosaic                            ? tr("Edit Mosaic")
        : now.thickness != applied.thickness                      ? tr("Edit Thickness")
                                                                  : tr("Edit Block");
    // Stored before the signal, so that a listener which takes the focus away and sets off another
    // editingFinished finds nothing left to commit.
    applied = now;
    markUnreadable();
    settleAll();
    Q_EMIT curvesChanged(now.curveSettings(), what);
}

void MCrystal::showReflectionHint()
{
    const Reflections::Reflection r = fields().reflection();
    // An unknown reflection gives an empty reason, and the loop runs all the same, so a hint from
    // an earlier reflection does not stay behind.
    const QString why = r.known ? Reflections::reason(r.structure, r.indices) : QString();
    // A hint only: nothing is blocked and the spacing stays as computed.
    for (int i = 0; i < kIndexFields; ++i) {
        QLineEdit* field = this->*kTextFields[i].field;
        FieldColour::setBackground(field, why.isEmpty() ? QColor() : FieldColour::hint());
        FieldColour::setToolTip(field, why);
    }
}
