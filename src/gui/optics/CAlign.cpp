#include "gui/optics/CAlign.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextStream>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "gui/optics/ChildSignals.h"
#include "gui/optics/CommittedField.h"
#include "gui/optics/FieldColour.h"
#include "model/arrangement/Arrangement.h"
#include "model/optics/FieldFormat.h"
#include "ui_CAlign.h"

namespace {

// The setup type buttons, type t at [t - 1].
struct TypeButton {
    QRadioButton* CAlign::*button;
    QRadioButton* Ui_CAlign::*formButton;
};
const TypeButton kTypeButtons[] = {
    {&CAlign::Type1, &Ui_CAlign::Type1}, {&CAlign::Type2, &Ui_CAlign::Type2}, {&CAlign::Type3, &Ui_CAlign::Type3},
    {&CAlign::Type4, &Ui_CAlign::Type4}, {&CAlign::Type5, &Ui_CAlign::Type5}, {&CAlign::Type6, &Ui_CAlign::Type6},
    {&CAlign::Type7, &Ui_CAlign::Type7},
};
constexpr int kTypes = static_cast<int>(std::size(kTypeButtons));

// The text fields, in the order Tab visits them: the field, the text of the
// parameters it holds, and which setup types read it (none: not styled by
// type).
struct TextField {
    QLineEdit* CAlign::*field;
    QLineEdit* Ui_CAlign::*formField;
    QString ParamFields::*text;
    bool (*usedBy)(int type);
    bool count; // a count: read as a base-10 integer
};
// Start energy, energy step and count serve every type; the spacings and
// the length only where the placement rule of the type reads them.
bool everyType(int)
{
    return true;
}
const TextField kTextFields[] = {
    {&CAlign::RotateAllDeg, &Ui_CAlign::RotateAllDeg, &ParamFields::rotateAllDeg, nullptr, false},
    {&CAlign::StartE, &Ui_CAlign::StartE, &ParamFields::startE, everyType, false},
    {&CAlign::DE, &Ui_CAlign::DE, &ParamFields::dE, everyType, false},
    {&CAlign::Num, &Ui_CAlign::Num, &ParamFields::num, everyType, true},
    {&CAlign::DX, &Ui_CAlign::DX, &ParamFields::dX, [](int t) { return t == 5; }, false},
    {&CAlign::DY, &Ui_CAlign::DY, &ParamFields::dY, [](int t) { return t != 2; }, false},
    {&CAlign::Length, &Ui_CAlign::Length, &ParamFields::length, [](int t) { return t != 1; }, false},
};

}

CAlign::CAlign(QWidget* parent)
    : QFrame(parent)
{
    Ui_CAlign form;
    form.setupUi(this);
    for (const TypeButton& b : kTypeButtons)
        this->*b.button = form.*b.formButton;
    for (const TextField& f : kTextFields)
        this->*f.field = form.*f.formField;
    Help = form.Help;
    RotateAll = form.RotateAll;
    buildHelpWindow();

    typeGroup = new QButtonGroup(this);
    typeGroup->setExclusive(true);
    for (const TypeButton& b : kTypeButtons)
        typeGroup->addButton(this->*b.button);

    // The group's per-id toggle signal fires for the button that goes off and
    // for the one that comes on, so a change of type restyles twice.
    connect(typeGroup, &QButtonGroup::idToggled, this, &CAlign::newType);

    // Styles the fields for type 3; nobody listens to newValue() yet.
    Type3->setChecked(true);

    FieldColour::setToolTip(Num, tr("The number of crystals, from 1 to %1: a number outside is corrected "
                                    "to the number built.")
                                     .arg(Arrangement::kMaxCrystals));
    applied = fields();
    for (const TextField& f : kTextFields)
        connect(this->*f.field, &QLineEdit::editingFinished, this, &CAlign::fieldEdited);
    connect(RotateAll, &QCheckBox::toggled, this, &CAlign::announce);
}

void CAlign::fieldEdited()
{
    // A count takes no decimal separator: "1,000" stays as typed, to be
    // refused rather than read as 1.
    for (const TextField& f : kTextFields) {
        if (!f.count)
            CommittedField::takeLocaleDecimal(this->*f.field);
    }
    countRefused = ParamFields::hasGroupSeparators(Num->text());
    // A field left as the layout was built from it changes nothing: a visit
    // with the mouse or Tab rebuilds nothing and keeps the crystals edited
    // by hand; nor does a refused count.
    if (fields() == applied) {
        // Typing that led back to the applied text is done with as well.
        markUnreadable();
        settleAll();
        return;
    }
    announce();
}

void CAlign::announce()
{
    applied = fields();
    markUnreadable();
    settleAll();
    Q_EMIT newValue(applied);
}

void CAlign::settleAll()
{
    // A refused count is typing not taken, which the field's own undo may
    // still take back.
    for (const TextField& f : kTextFields) {
        if (!(f.count && countRefused))
            CommittedField::settle(this->*f.field);
    }
}

void CAlign::markUnreadable()
{
    for (const TextField& f : kTextFields) {
        const QString text = (this->*f.field)->text();
        FieldColour::markReading(this->*f.field, f.count ? ParamFields::readsAsCount(text) && !countRefused
                                                         : FieldFormat::readsAsNumber(text));
    }
    if (countRefused)
        Num->setToolTip(tr("“%1” was not taken: type the number of crystals without group separators, as %2. "
                           "The layout keeps its %3 crystals.")
                            .arg(Num->text(), ParamFields::withoutGroupSeparators(Num->text()), applied.num));
}

CAlign::~CAlign()
{
    ChildSignals::cutOff(this);
    // The help window is a top-level window of its own, so nothing else
    // owns it; its text field is its child. A deferred delete would never
    // run once the event loop has ended.
    delete helpWindow;
}

void CAlign::buildHelpWindow()
{
    helpText = new QTextEdit;
    helpText->setReadOnly(true);
    helpWindow = new QDialog;
    helpWindow->setWindowTitle(tr("Setup Types"));
    helpWindow->resize(600, 600);
    auto* layout = new QGridLayout(helpWindow);
    layout->addWidget(helpText, 0, 0);

    // The help in the interface's language: the Japanese catalogue names
    // the Japanese text.
    QFile file(tr(":typeHelp_en.txt"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QStringList lines;
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            lines.append(line);
        }
        file.close();
        helpText->setPlainText(lines.join(QLatin1Char('\n')));
    }
    connect(Help, &QPushButton::clicked, this, &CAlign::showHelp);
}

void CAlign::showHelp()
{
    // The help opens at its beginning, in front.
    helpText->moveCursor(QTextCursor::Start);
    helpWindow->show();
    helpText->verticalScrollBar()->setValue(0);
    helpText->horizontalScrollBar()->setValue(0);
    helpWindow->raise();
    helpWindow->activateWindow();
}

int CAlign::setupType() const
{
    for (int t = 1; t <= kTypes; ++t) {
        if (typeButton(t)->isChecked())
            return t;
    }
    return 1;
}

QRadioButton* CAlign::typeButton(int type) const
{
    return type >= 1 && type <= kTypes ? this->*kTypeButtons[type - 1].button : nullptr;
}

QList<QWidget*> CAlign::tabOrder() const
{
    QList<QWidget*> order;
    for (const TypeButton& b : kTypeButtons)
        order.append(this->*b.button);
    order << Help << RotateAll;
    for (const TextField& f : kTextFields)
        order.append(this->*f.field);
    return order;
}

void CAlign::styleFields(int t)
{
    for (const TextField& f : kTextFields) {
        if (f.usedBy)
            FieldColour::setBackground(this->*f.field, f.usedBy(t) ? FieldColour::used() : FieldColour::unused());
    }
}

void CAlign::newType()
{
    styleFields(setupType());
    announce();
}

ParamFields CAlign::fields() const
{
    ParamFields f;
    f.type = setupType();
    f.rotateAll = RotateAll->isChecked();
    for (const TextField& t : kTextFields)
        f.*t.text = (this->*t.field)->text();
    if (countRefused)
        f.num = applied.num;
    return f;
}

void CAlign::showFields(const ParamFields& f)
{
    if (QRadioButton* button = typeButton(f.type); button && !button->isChecked()) {
        const QSignalBlocker blocker(typeGroup);
        button->setChecked(true);
    }
    styleFields(setupType());
    {
        const QSignalBlocker blocker(RotateAll);
        RotateAll->setChecked(f.rotateAll);
    }
    countRefused = false;
    for (const TextField& t : kTextFields)
        (this->*t.field)->setText(f.*t.text);
    applied = fields();
    markUnreadable();
}

void CAlign::showCrystalCount(int n)
{
    countRefused = false;
    Num->setText(QString::number(n));
    applied.num = Num->text();
    markUnreadable();
}
