#include "optics/ACrystal.h"

#include <QTextStream>

#include "config/ConfigKey.h"
#include "optics/Reflections.h"
#include "optics/Units.h"

namespace {
// A number in a fixed printf format. A value that rounds to zero shows no
// minus sign ("-0.00000" would read back as 0 and then print without it).
QString fixed(const char* format, double value)
{
    QString text = QString::asprintf(format, value);
    const qsizetype minus = text.indexOf(QLatin1Char('-'));
    if (minus >= 0) {
        bool allZero = true;
        for (qsizetype i = minus + 1; i < text.size() && allZero; ++i)
            allZero = text[i] == QLatin1Char('0') || text[i] == QLatin1Char('.');
        if (allZero)
            text[minus] = QLatin1Char(' ');
    }
    return text;
}

const QString kHeaderStyle = QStringLiteral("background-color: rgb(240, 240, 224);");
}

ACrystal::ACrystal(double angleDeg, double centreX, double centreY, double length, QWidget* parent)
    : QFrame(parent), CrystalOptics(angleDeg, centreX, centreY, length)
{
    setUpForm();
}

ACrystal::ACrystal(const CrystalOptics& optics, QWidget* parent) : QFrame(parent), CrystalOptics(optics)
{
    setUpForm();
}

void ACrystal::setUpForm()
{
    setupUi(this);
    connect(X, SIGNAL(editingFinished()), this, SLOT(newPos()));
    connect(Y, SIGNAL(editingFinished()), this, SLOT(newPos()));
    connect(Deg, SIGNAL(editingFinished()), this, SLOT(newAngle()));
    connect(Energy, SIGNAL(editingFinished()), this, SLOT(newEnergy()));
    connect(Length, SIGNAL(editingFinished()), this, SLOT(newLength()));
    updateRays();
    refreshFields();
}

void ACrystal::setTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void ACrystal::refreshFields()
{
    setTextIfChanged(X, fixed("%11.5f", centreX()));
    setTextIfChanged(Y, fixed("%11.5f", centreY()));
    setTextIfChanged(Deg, fixed("%11.6f", surface.angleDeg));
    const double energy = braggEnergy(surface.angleDeg);
    setTextIfChanged(Energy, fixed("%10.4f", energy));
    // The higher orders that the same angle lets through.
    const QString harmonics = Reflections::harmonicsText(energy);
    if (Energy->toolTip() != harmonics)
        Energy->setToolTip(harmonics);
    setTextIfChanged(Length, fixed("%10.5f", surface.length));
    // The height at which the incident beam meets the crystal centre.
    setTextIfChanged(InBeamC, fixed("%11.5f", centreY()));
    setTextIfChanged(BeamW, fixed("%11.5f", beamWidth()));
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
        {header->BeamW, QT_TR_NOOP("Beam W.")},
    };
    for (const auto& t : titles) {
        t.field->setText(tr(t.title));
        t.field->setStyleSheet(kHeaderStyle);
        // Column titles, not inputs: an edit here would recompute the hidden
        // crystal behind the header and replace the titles by its numbers.
        // A read-only line edit still reports Return as a finished edit, so
        // the fields are also cut off from the edit handlers.
        t.field->setReadOnly(true);
        t.field->setFocusPolicy(Qt::NoFocus);
        t.field->disconnect(header);
    }
    return header;
}

void ACrystal::modelChanged()
{
    updateRays();
    refreshFields();
    Q_EMIT updated();
}

void ACrystal::newPos()
{
    setCentre(X->text().toDouble(), Y->text().toDouble());
    modelChanged();
}

void ACrystal::newAngle()
{
    setAngle(Deg->text().toDouble());
    modelChanged();
}

void ACrystal::newEnergy()
{
    // An energy that cannot be reflected gives the angle -1 degree.
    setAngle(braggAngle(Energy->text().toDouble()));
    modelChanged();
}

void ACrystal::newLength()
{
    setLength(Length->text().toDouble());
    modelChanged();
}

void ACrystal::save(int i, QTextStream& out)
{
    ConfigKey::writeCrystal(out, QStringLiteral("Crystal Pos X"), i, X->text());
    ConfigKey::writeCrystal(out, QStringLiteral("Crystal Pos Y"), i, Y->text());
    ConfigKey::writeCrystal(out, QStringLiteral("Crystal Deg"), i, Deg->text());
    ConfigKey::writeCrystal(out, QStringLiteral("Crystal Energy"), i, Energy->text());
    ConfigKey::writeCrystal(out, QStringLiteral("Crystal Length"), i, Length->text());
    ConfigKey::writeCrystal(out, QStringLiteral("Crystal In Beam C"), i, InBeamC->text());
    ConfigKey::writeCrystal(out, QStringLiteral("Crystal Beam Width"), i, BeamW->text());
}

void ACrystal::load(int i, QString line)
{
    // A loaded angle turns the crystal about its centre, not about its front
    // end as an edit does: the X and Y lines before it have already put the
    // centre where it was saved, and a crystal whose angle was changed by hand
    // after the layout must come back to that centre, not to the one that the
    // rebuild's angle would give it.
    const auto turnAboutCentre = [this](double angleDeg) {
        const double cx = centreX();
        const double cy = centreY();
        setAngle(angleDeg);
        setCentre(cx, cy);
        modelChanged();
    };
    QString value;
    if (ConfigKey::matchCrystal(line, QStringLiteral("Crystal Pos X"), i, value)) {
        X->setText(value);
        newPos();
    }
    if (ConfigKey::matchCrystal(line, QStringLiteral("Crystal Pos Y"), i, value)) {
        Y->setText(value);
        newPos();
    }
    if (ConfigKey::matchCrystal(line, QStringLiteral("Crystal Deg"), i, value)) {
        Deg->setText(value);
        turnAboutCentre(Deg->text().toDouble());
    }
    if (ConfigKey::matchCrystal(line, QStringLiteral("Crystal Energy"), i, value)) {
        Energy->setText(value);
        // An energy that cannot be reflected gives the angle -1 degree, as an edit does.
        turnAboutCentre(braggAngle(Energy->text().toDouble()));
    }
    if (ConfigKey::matchCrystal(line, QStringLiteral("Crystal Length"), i, value)) {
        Length->setText(value);
        newLength();
    }
    if (ConfigKey::matchCrystal(line, QStringLiteral("Crystal In Beam C"), i, value))
        InBeamC->setText(value);
    if (ConfigKey::matchCrystal(line, QStringLiteral("Crystal Beam Width"), i, value))
        BeamW->setText(value);
}
