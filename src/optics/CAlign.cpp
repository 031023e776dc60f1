/*
 * Runs the panel that holds the layout parameters: the type, start energy, energy step, count,
 * spacings, length and common rotation. The widgets themselves are the only store, so the getters
 * parse the field texts anew on each call. Finished edits, the rotation switch and changes of type
 * are announced through newValue(), and the listener then reads what it needs. save() writes the
 * fields under fixed keys, and load() takes one line at a time and sets the field whose key
 * matches.
 */
#include "optics/CAlign.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QTextEdit>
#include <QTextStream>

#include "config/ConfigKey.h"

namespace {

// These colours only mark which fields the chosen type reads; an unused field can still be edited.
const QString usedStyle = QStringLiteral("background-color: rgb(255, 255, 255);");
const QString unusedStyle = QStringLiteral("background-color: rgb(240, 240, 240);");

QString checkText(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

// A check value of a saved layout counts as set only when it reads as the integer 1.
bool isOne(const QString& value)
{
    bool ok = false;
    return value.toInt(&ok, 10) == 1 && ok;
}

// Types count from 1, and save() and load() both build their keys here, so the two stay in step.
QString typeKey(int type)
{
    return QStringLiteral("Selected Type %1").arg(type);
}

const QString rotateAllKey = QStringLiteral("Rotate All");
// The misspelling is kept: it is the key of every layout file written so far.
const QString rotateAllDegKey = QStringLiteral("Ratate All [deg]");
// These keys are shared by save() and load(). Changing one means that layouts already written no
// longer fill that field.
const QString startEnergyKey = QStringLiteral("Start Energy");
const QString deltaEnergyKey = QStringLiteral("Delta Energy");
const QString numberKey = QStringLiteral("Number of Crystals");
const QString deltaXKey = QStringLiteral("Delta X");
const QString deltaYKey = QStringLiteral("Delta Y");
const QString lengthKey = QStringLiteral("Length");

}

CAlign::CAlign(QWidget* parent)
    : QFrame(parent)
{
    // The widgets must exist before anything else here, since the help window connects to the Help
    // button and the group takes in the radio buttons.
    setupUi(this);
    buildHelpWindow();

    typeGroup = new QButtonGroup(this);
    typeGroup->setExclusive(true);
    for (QRadioButton* button : {Type1, Type2, Type3, Type4, Type5, Type6, Type7})
        typeGroup->addButton(button);

    // The group's per-id toggle signal fires for the button that goes off and
    // for the one that comes on, so a change of type restyles twice.
    connect(typeGroup, SIGNAL(idToggled(int,bool)), this, SLOT(newType()));

    // Styles the fields for type 3; nobody listens to newValue() yet.
    Type3->setChecked(true);

    // editingFinished() comes from the user's Return or loss of focus, not from setText(), so
    // filling a field from code stays silent. The toggled() signal of RotateAll differs: it also
    // fires when code changes the state.
    connect(StartE, SIGNAL(editingFinished()), this, SIGNAL(newValue()));
    connect(DE, SIGNAL(editingFinished()), this, SIGNAL(newValue()));
    connect(DX, SIGNAL(editingFinished()), this, SIGNAL(newValue()));
    connect(DY, SIGNAL(editingFinished()), this, SIGNAL(newValue()));
    connect(Num, SIGNAL(editingFinished()), this, SIGNAL(newValue()));
    connect(Length, SIGNAL(editingFinished()), this, SIGNAL(newValue()));
    connect(RotateAllDeg, SIGNAL(editingFinished()), this, SIGNAL(newValue()));
    connect(RotateAll, SIGNAL(toggled(bool)), this, SIGNAL(newValue()));
}

CAlign::~CAlign()
{
    // The dialog is created without a parent, so the panel's own destruction would not release it.
    helpText->deleteLater();
    helpWindow->deleteLater();
}

void CAlign::buildHelpWindow()
{
    helpText = new QTextEdit;
    helpText->setReadOnly(true);
    helpWindow = new QDialog;
    helpWindow->resize(600, 600);
    auto* layout = new QGridLayout(helpWindow);
    layout->addWidget(helpText, 0, 0);

    // If the help text cannot be opened, the window still works but stays empty.
    QFile file(QStringLiteral(":typeHelp.txt"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
            // append() starts a new paragraph by itself, so line endings left in the text would
            // show as extra blank lines. The loop removes both characters of a "\r\n" pair.
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            helpText->append(line);
        }
        file.close();
    }

    connect(Help, SIGNAL(clicked()), helpWindow, SLOT(show()));
}

int CAlign::setupType() const
{
    // The order of this array defines the type numbers: index 0 is type 1, index 6 is type 7.
    const QRadioButton* buttons[] = {Type1, Type2, Type3, Type4, Type5, Type6, Type7};
    for (int i = 0; i < 7; ++i) {
        if (buttons[i]->isChecked())
            return i + 1;
    }
    return 1;
}

void CAlign::newType()
{
    const int t = setupType();
    // Start energy, energy step and count serve every type; the spacings and
    // the length only where the placement rule of the type reads them.
    const bool usesDX = t == 5;
    // Type 1 greys DX and Length, type 2 greys DX and DY, type 5 greys nothing, and the other
    // types grey DX alone.
    const bool usesDY = t != 2;
    const bool usesLength = t != 1;

    StartE->setStyleSheet(usedStyle);
    DE->setStyleSheet(usedStyle);
    Num->setStyleSheet(usedStyle);
    DX->setStyleSheet(usesDX ? usedStyle : unusedStyle);
    DY->setStyleSheet(usesDY ? usedStyle : unusedStyle);
    Length->setStyleSheet(usesLength ? usedStyle : unusedStyle);

    // Since this slot runs for both buttons of a change, listeners get newValue() twice and must
    // cope with the repeat.
    Q_EMIT newValue();
}

double CAlign::startEnergy() const { return StartE->text().toDouble(); }
double CAlign::deltaEnergy() const { return DE->text().toDouble(); }
double CAlign::deltaX() const { return DX->text().toDouble(); }
double CAlign::deltaY() const { return DY->text().toDouble(); }
double CAlign::length() const { return Length->text().toDouble(); }
double CAlign::rotateAllDeg() const { return RotateAllDeg->text().toDouble(); }

int CAlign::crystalCount() const
{
    bool ok = false;
    const int n = Num->text().toInt(&ok, 10);
    // Only a whole decimal number is accepted: "12" gives 12, while "12.5" or an empty field gives
    // 0.
    return ok ? n : 0;
}

bool CAlign::rotateAll() const { return RotateAll->isChecked(); }

void CAlign::showCrystalCount(int n)
{
    // Setting the text does not emit newValue(), so a listener can call this while handling that
    // signal without starting another round.
    Num->setText(QString::number(n));
}

void CAlign::save(QTextStream& out)
{
    const QRadioButton* buttons[] = {Type1, Type2, Type3, Type4, Type5, Type6, Type7};
    // All seven types get a line, "1" for the chosen one and "0" for the others.
    for (int i = 0; i < 7; ++i)
        ConfigKey::write(out, typeKey(i + 1), checkText(buttons[i]->isChecked()));
    ConfigKey::write(out, rotateAllKey, checkText(RotateAll->isChecked()));
    // The field texts are written as they stand rather than as parsed numbers, so loading brings
    // back the same digits.
    ConfigKey::write(out, rotateAllDegKey, RotateAllDeg->text());
    ConfigKey::write(out, startEnergyKey, StartE->text());
    ConfigKey::write(out, deltaEnergyKey, DE->text());
    ConfigKey::write(out, numberKey, Num->text());
    ConfigKey::write(out, deltaXKey, DX->text());
    ConfigKey::write(out, deltaYKey, DY->text());
    ConfigKey::write(out, lengthKey, Length->text());
}

void CAlign::load(QString line)
{
    QString value;
    QRadioButton* buttons[] = {Type1, Type2, Type3, Type4, Type5, Type6, Type7};
    // With type 3 checked and type 5 saved, the "0" for type 3 changes nothing at first; the "1"
    // for type 5 then checks that button, and the group releases type 3.
    for (int i = 0; i < 7; ++i) {
        // Unchecking the checked button of the exclusive group is refused,
        // so a layout never leaves the panel without a type.
        if (ConfigKey::match(line, typeKey(i + 1), value))
            buttons[i]->setChecked(isOne(value));
    }
    // A changed state emits newValue() at once, perhaps before the remaining lines are loaded. The
    // text fields below are set silently, so the caller has to act on them once loading is done.
    if (ConfigKey::match(line, rotateAllKey, value))
        RotateAll->setChecked(isOne(value));
    if (ConfigKey::match(line, rotateAllDegKey, value))
        RotateAllDeg->setText(value);
    if (ConfigKey::match(line, startEnergyKey, value))
        StartE->setText(value);
    if (ConfigKey::match(line, deltaEnergyKey, value))
        DE->setText(value);
    if (ConfigKey::match(line, numberKey, value))
        Num->setText(value);
    if (ConfigKey::match(line, deltaXKey, value))
        DX->setText(value);
    if (ConfigKey::match(line, deltaYKey, value))
        DY->setText(value);
    if (ConfigKey::match(line, lengthKey, value))
        Length->setText(value);
}
