#include "gui/optics/ACrystal.h"

#include "gui/optics/CommittedField.h"
#include "gui/optics/FieldColour.h"
#include "model/optics/Units.h"
#include "model/physics/PhysicsText.h"
#include "ui_ACrystal.h"

ACrystal::ACrystal(double angleDeg, double centreX, double centreY, double length, QWidget* parent)
    : QFrame(parent), CrystalOptics(angleDeg, centreX, centreY, length)
{
    setUpForm();
    refreshFields();
}

ACrystal::ACrystal(const CrystalRow& row, const Reflections::Reflection* reflection, QWidget* parent)
    : QFrame(parent), CrystalOptics(row.surface), reflection(reflection)
{
    setUpForm();
    showTexts(row);
}

void ACrystal::setUpForm()
{
    Ui_ACrystal form;
    form.setupUi(this);
    No = form.No;
    X = form.X;
    Y = form.Y;
    Deg = form.Deg;
    Energy = form.Energy;
    Length = form.Length;
    InBeamC = form.InBeamC;
    BeamW = form.BeamW;
    Bandwidth = form.Bandwidth;
    // The two read-outs follow from the crystal: not inputs, and no stop
    // on the way through the list with Tab.
    for (QLineEdit* readOut : {InBeamC, BeamW, Bandwidth}) {
        FieldColour::setBackground(readOut, FieldColour::readOut());
        readOut->setReadOnly(true);
        readOut->setFocusPolicy(Qt::ClickFocus);
    }
    connect(X, SIGNAL(editingFinished()), this, SLOT(newPos()));
    connect(Y, SIGNAL(editingFinished()), this, SLOT(newPos()));
    connect(Deg, SIGNAL(editingFinished()), this, SLOT(newAngle()));
    connect(Energy, SIGNAL(editingFinished()), this, SLOT(newEnergy()));
    connect(Length, SIGNAL(editingFinished()), this, SLOT(newLength()));
}

void ACrystal::setTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

QLineEdit* ACrystal::field(CrystalRow::Field f) const
{
    QLineEdit* const fields[] = {X, Y, Deg, Energy, Length, InBeamC, BeamW};
    return fields[f];
}

void ACrystal::showTexts(const CrystalRow& row)
{
    for (int f = 0; f < CrystalRow::FieldCount; ++f)
        setTextIfChanged(field(static_cast<CrystalRow::Field>(f)), row.text(static_cast<CrystalRow::Field>(f)));
    textD = row.textD;
    // What the crystal reflects at its energy: its band, and the higher
    // orders that the same angle lets through.
    const double energy = braggEnergy(surface.angleDeg, row.textD);
    physics = reflection ? reflection->figures(energy) : Physics::Figures();
    setTextIfChanged(Bandwidth, PhysicsText::bandwidthText(physics));
    const QString band = PhysicsText::bandwidthToolTip(physics);
    if (Bandwidth->toolTip() != band)
        Bandwidth->setToolTip(band);
    const QString harmonics = reflection ? Reflections::harmonicsText(*reflection, energy) : QString();
    FieldColour::setToolTip(Energy, harmonics);
}

void ACrystal::refreshFields()
{
    showTexts(CrystalRow::of(*this, units.d));
}

CrystalRow ACrystal::row() const
{
    CrystalRow r = CrystalRow::of(*this, textD);
    // A field that shows a text of its own (a loaded one) keeps it.
    r.show(CrystalRow::InBeamC, InBeamC->text());
    r.show(CrystalRow::BeamW, BeamW->text());
    return r;
}

void ACrystal::showRow(const CrystalRow& r)
{
    // Every field shows a number the panel wrote.
    for (QLineEdit* f : {X, Y, Deg, Energy, Length})
        FieldColour::setUnreadable(f, false);
    surface = r.surface;
    updateRays();
    showTexts(r);
}

void ACrystal::setReflection(const Reflections::Reflection* r)
{
    reflection = r;
}

ACrystal* ACrystal::createHeader()
{
    auto* header = new ACrystal(0, 0, 0, 10);
    header->No->setText(QString());
    const struct {
        QLineEdit* field;
        const char* title;
    } titles[] = {
        {header->X, QT_TR_NOOP("Pos. X")},       {header->Y, QT_TR_NOOP("Pos. Y")},
        {header->Deg, QT_TR_NOOP("Angle [deg]")}, {header->Length, QT_TR_NOOP("Length")},
        {header->Energy, QT_TR_NOOP("Energy[eV]")}, {header->InBeamC, QT_TR_NOOP("In Beam C.")},
        {header->BeamW, QT_TR_NOOP("Beam W.")},      {header->Bandwidth, QT_TR_NOOP("Bandwidth [eV]")},
    };
    for (const auto& t : titles) {
        t.field->setText(tr(t.title));
        FieldColour::setBackground(t.field, FieldColour::header());
        // Column titles, not inputs: an edit here would recompute the hidden
        // crystal behind the header and replace the titles by its numbers.
        // A read-only line edit still reports Return as a finished edit, so
        // the fields are also cut off from the edit handlers.
        t.field->setReadOnly(true);
        t.field->setFocusPolicy(Qt::NoFocus);
        t.field->disconnect(header);
        t.field->setToolTip(QString());
    }
    return header;
}

void ACrystal::modelChanged()
{
    updateRays();
    refreshFields();
    for (QLineEdit* f : {X, Y, Deg, Energy, Length})
        CommittedField::settle(f);
    Q_EMIT updated();
    Q_EMIT edited(this);
}

bool ACrystal::unchanged(QLineEdit* field, CrystalRow::Field f) const
{
    // The text the panel wrote itself: visiting the field changes nothing.
    return field->text() == CrystalRow::derivedText(f, surface, textD);
}

double ACrystal::read(QLineEdit* field)
{
    bool ok = false;
    const double v = field->text().toDouble(&ok);
    FieldColour::markReading(field, ok);
    return v;
}

void ACrystal::newPos()
{
    if (unchanged(X, CrystalRow::X) && unchanged(Y, CrystalRow::Y))
        return;
    const double x = read(X);
    const double y = read(Y);
    setCentre(x, y);
    modelChanged();
}

void ACrystal::newAngle()
{
    if (unchanged(Deg, CrystalRow::Deg))
        return;
    setAngle(read(Deg));
    modelChanged();
}

void ACrystal::newEnergy()
{
    if (unchanged(Energy, CrystalRow::Energy))
        return;
    // An energy that cannot be reflected gives the angle -1 degree.
    setAngle(braggAngle(read(Energy)));
    modelChanged();
}

void ACrystal::newLength()
{
    if (unchanged(Length, CrystalRow::Length))
        return;
    setLength(read(Length));
    modelChanged();
}
