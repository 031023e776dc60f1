#include "gui/optics/ACrystal.h"

#include <QHelpEvent>
#include <QToolTip>

#include "gui/optics/CommittedField.h"
#include "gui/optics/FieldColour.h"
#include "model/arrangement/Arrangement.h"
#include "model/optics/CrystalList.h"
#include "model/optics/FieldFormat.h"
#include "model/physics/PhysicsText.h"
#include "ui_ACrystal.h"

namespace {

// The columns of a row, in the order of the form: the field, its title in
// the header row, and the handler of an edit (none for a read-out).
struct Column {
    QLineEdit* ACrystal::*field;
    QLineEdit* Ui_ACrystal::*formField;
    const char* title;
    const char* handler;
};

const Column kColumns[] = {
    {&ACrystal::X, &Ui_ACrystal::X, QT_TRANSLATE_NOOP("ACrystal", "Pos. X"), "1newPos()"},
    {&ACrystal::Y, &Ui_ACrystal::Y, QT_TRANSLATE_NOOP("ACrystal", "Pos. Y"), "1newPos()"},
    {&ACrystal::Deg, &Ui_ACrystal::Deg, QT_TRANSLATE_NOOP("ACrystal", "Angle [deg]"), "1newAngle()"},
    {&ACrystal::Energy, &Ui_ACrystal::Energy, QT_TRANSLATE_NOOP("ACrystal", "Energy[eV]"), "1newEnergy()"},
    {&ACrystal::Length, &Ui_ACrystal::Length, QT_TRANSLATE_NOOP("ACrystal", "Length"), "1newLength()"},
    {&ACrystal::InBeamC, &Ui_ACrystal::InBeamC, QT_TRANSLATE_NOOP("ACrystal", "In Beam C."), nullptr},
    {&ACrystal::BeamW, &Ui_ACrystal::BeamW, QT_TRANSLATE_NOOP("ACrystal", "Beam W."), nullptr},
    {&ACrystal::Bandwidth, &Ui_ACrystal::Bandwidth, QT_TRANSLATE_NOOP("ACrystal", "Bandwidth [eV]"), nullptr},
    {&ACrystal::Reflectivity, &Ui_ACrystal::Reflectivity, QT_TRANSLATE_NOOP("ACrystal", "Reflectivity [%]"), nullptr},
};
// The row's fields come first, in the order of CrystalRow::Field, then the
// two read-outs of the reflection.
static_assert(std::size(kColumns) == CrystalRow::FieldCount + 2);

}

ACrystal::ACrystal(CrystalList* list, qsizetype index, QWidget* parent) : QFrame(parent), list(list), crystal(index)
{
    setUpForm();
    if (list)
        showRow();
}

void ACrystal::setUpForm()
{
    Ui_ACrystal form;
    form.setupUi(this);
    No = form.No;
    // Room for the largest crystal number, so that the fields of every row
    // stand in the same columns (a wider number would push its row right).
    const QString widest(QString::number(Arrangement::kMaxCrystals).size(), QLatin1Char('0'));
    No->setFixedWidth(No->fontMetrics().horizontalAdvance(widest) + 2 * No->margin() + std::max(0, No->indent()) + 4);
    for (const Column& c : kColumns) {
        QLineEdit* f = form.*c.formField;
        this->*c.field = f;
        // Wide enough for its title in the header, in every row alike.
        const int title = f->fontMetrics().horizontalAdvance(tr(c.title)) + 2 * f->fontMetrics().averageCharWidth();
        f->setMinimumWidth(std::max(f->minimumWidth(), title));
        if (c.handler) {
            connect(f, SIGNAL(editingFinished()), this, c.handler);
        } else {
            // The read-outs follow from the crystal: not inputs, and no stop
            // on the way through the list with Tab.
            FieldColour::setBackground(f, FieldColour::readOut());
            f->setReadOnly(true);
            f->setFocusPolicy(Qt::ClickFocus);
        }
    }
    InBeamC->setToolTip(inBeamCToolTip());
    Bandwidth->installEventFilter(this);
    Reflectivity->installEventFilter(this);
    Energy->installEventFilter(this);
}

QString ACrystal::energyToolTip() const
{
    if (!list || !harmonicsTip)
        return Energy->toolTip();
    const Reflections::Reflection* reflection = list->reflection();
    return reflection ? Reflections::harmonicsText(*reflection, list->energy(crystal), list->curveSettings())
                      : QString();
}

QString ACrystal::curveToolTip() const
{
    if (!list)
        return QString();
    const Reflections::Reflection* reflection = list->reflection();
    const Physics::CurveSettings& settings = list->curveSettings();
    const std::optional<Physics::TwoBeam> beam =
        reflection ? reflection->twoBeam(list->figures(crystal).energy, settings.thicknessUm) : std::nullopt;
    return PhysicsText::curveToolTip(list->figures(crystal), beam, settings);
}

bool ACrystal::eventFilter(QObject* watched, QEvent* event)
{
    // The curves of both polarisations, and those of the harmonics, cost too
    // much to work out for every row that is shown: the tooltips are made
    // when the pointer rests.
    if (event->type() != QEvent::ToolTip || !list)
        return QFrame::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (watched == Bandwidth || watched == Reflectivity) {
        QToolTip::showText(help->globalPos(), curveToolTip(), static_cast<QWidget*>(watched));
        return true;
    }
    // A field marked unreadable says so instead.
    if (watched == Energy && harmonicsTip && !FieldColour::isUnreadable(Energy)) {
        const QString text = energyToolTip();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, Energy);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

QLineEdit* ACrystal::field(CrystalRow::Field f) const
{
    return this->*kColumns[f].field;
}

QList<QLineEdit*> ACrystal::editableFields() const
{
    QList<QLineEdit*> fields;
    for (const Column& c : kColumns) {
        if (c.handler)
            fields.append(this->*c.field);
    }
    return fields;
}

void ACrystal::setTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void ACrystal::showRow()
{
    if (!list)
        return;
    // Every field shows a number the list wrote.
    for (QLineEdit* f : editableFields())
        FieldColour::setUnreadable(f, false);
    showTexts();
}

void ACrystal::showTexts()
{
    const CrystalRow& row = list->row(crystal);
    const QString number = QString::number(crystal + 1);
    if (No->text() != number)
        No->setText(number);
    for (int i = 0; i < CrystalRow::FieldCount; ++i) {
        const auto f = static_cast<CrystalRow::Field>(i);
        setTextIfChanged(field(f), row.shownText(f));
        if (f != CrystalRow::Energy)
            flagUncomputable(f, !row.computable(f));
    }
    // What the crystal reflects at its energy: the width and the peak of
    // its curve (their tooltip is worked out when it is asked for), and the
    // higher orders that the same angle lets through.
    const std::optional<Physics::CrystalCurve>& curve = list->curve(crystal);
    setTextIfChanged(Bandwidth, PhysicsText::fwhmText(curve));
    setTextIfChanged(Reflectivity, PhysicsText::reflectivityText(curve));
    harmonicsTip = false;
    if (!row.computable(CrystalRow::Energy)) {
        // The angle 0 reflects no finite energy.
        FieldColour::setBackground(Energy, FieldColour::noBraggAngle());
        FieldColour::setToolTip(Energy, uncomputableToolTip());
        return;
    }
    if (!row.hasBraggAngle()) {
        // The angle is a placeholder: say what the spacing can reflect.
        FieldColour::setBackground(Energy, FieldColour::noBraggAngle());
        FieldColour::setToolTip(
            Energy,
            tr("No Bragg angle: with d = %1 Å no energy below %2 eV is reflected.")
                .arg(FieldFormat::general6(row.textD), FieldFormat::fixed("%.4f", row.lowestEnergy())));
        return;
    }
    FieldColour::setBackground(Energy, QColor());
    // The harmonics' curves are worked out when the pointer rests on the field.
    FieldColour::setToolTip(Energy, QString());
    harmonicsTip = true;
}

void ACrystal::flagUncomputable(CrystalRow::Field f, bool flagged)
{
    const unsigned bit = 1u << f;
    if (((uncomputable & bit) != 0) == flagged)
        return;
    uncomputable ^= bit;
    QLineEdit* shown = field(f);
    const bool readOut = f == CrystalRow::InBeamC || f == CrystalRow::BeamW;
    const QColor role = readOut ? FieldColour::readOut() : QColor();
    FieldColour::setBackground(shown, flagged ? FieldColour::noBraggAngle() : role);
    const QString own = f == CrystalRow::InBeamC ? inBeamCToolTip() : QString();
    FieldColour::setToolTip(shown, flagged ? uncomputableToolTip() : own);
}

QString ACrystal::uncomputableToolTip()
{
    return tr("This figure cannot be computed: it is infinite or not a number.");
}

QString ACrystal::inBeamCToolTip()
{
    return tr("The height at which the incident beam meets the crystal's centre.");
}

ACrystal* ACrystal::createHeader()
{
    auto* header = new ACrystal(nullptr, -1);
    header->No->setText(QString());
    for (const Column& c : kColumns) {
        QLineEdit* f = header->*c.field;
        f->setText(tr(c.title));
        FieldColour::setBackground(f, FieldColour::header());
        // Column titles, not inputs: an edit here would recompute the hidden
        // crystal behind the header and replace the titles by its numbers.
        // A read-only line edit still reports Return as a finished edit, so
        // the fields are also cut off from the edit handlers.
        f->setReadOnly(true);
        f->setFocusPolicy(Qt::NoFocus);
        f->disconnect(header);
        f->setToolTip(QString());
    }
    header->InBeamC->setToolTip(inBeamCToolTip());
    return header;
}

void ACrystal::commit(std::initializer_list<CrystalRow::Field> fields)
{
    if (!list)
        return;
    for (CrystalRow::Field f : fields)
        CommittedField::takeLocaleDecimal(field(f));
    // The text the list wrote itself: visiting the field changes nothing.
    const CrystalRow& shown = list->row(crystal);
    bool typed = false;
    for (CrystalRow::Field f : fields)
        typed = typed || field(f)->text() != shown.shownText(f);
    if (!typed) {
        // Typing that led back to the shown text is done with as well.
        for (CrystalRow::Field f : fields)
            CommittedField::settle(field(f));
        return;
    }
    for (CrystalRow::Field f : fields)
        FieldColour::markReading(field(f), FieldFormat::readsAsNumber(field(f)->text()));
    // Only what differs from what the field shows is handed on: a "–" left
    // in the other coordinate of a position is no value typed.
    bool changed = false;
    for (CrystalRow::Field f : fields) {
        if (field(f)->text() != list->row(crystal).shownText(f))
            changed = list->edit(crystal, f, field(f)->text()) || changed;
    }
    if (!changed) {
        for (CrystalRow::Field f : fields)
            CommittedField::settle(field(f));
        return;
    }
    // The marks of unreadable numbers stay until the crystal is shown anew.
    showTexts();
    for (QLineEdit* f : editableFields())
        CommittedField::settle(f);
    Q_EMIT updated();
    Q_EMIT edited(this);
}

void ACrystal::newPos()
{
    commit({CrystalRow::X, CrystalRow::Y});
}

void ACrystal::newAngle()
{
    commit({CrystalRow::Deg});
}

void ACrystal::newEnergy()
{
    commit({CrystalRow::Energy});
}

void ACrystal::newLength()
{
    commit({CrystalRow::Length});
}
