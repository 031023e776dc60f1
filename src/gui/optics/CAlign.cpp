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

#include "gui/optics/CommittedField.h"
#include "gui/optics/FieldColour.h"
#include "model/optics/FieldFormat.h"
#include "ui_CAlign.h"

CAlign::CAlign(QWidget* parent)
    : QFrame(parent)
{
    Ui_CAlign form;
    form.setupUi(this);
    Type1 = form.Type1;
    Type2 = form.Type2;
    Type3 = form.Type3;
    Type4 = form.Type4;
    Type5 = form.Type5;
    Type6 = form.Type6;
    Type7 = form.Type7;
    Help = form.Help;
    RotateAll = form.RotateAll;
    RotateAllDeg = form.RotateAllDeg;
    StartE = form.StartE;
    DE = form.DE;
    Num = form.Num;
    DX = form.DX;
    DY = form.DY;
    Length = form.Length;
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

    applied = fields();
    for (QLineEdit* field : {StartE, DE, DX, DY, Num, Length, RotateAllDeg})
        connect(field, SIGNAL(editingFinished()), this, SLOT(fieldEdited()));
    connect(RotateAll, SIGNAL(toggled(bool)), this, SLOT(announce()));
}

void CAlign::fieldEdited()
{
    // A field left as the layout was built from it changes nothing: a visit
    // with the mouse or Tab rebuilds nothing and keeps the crystals edited
    // by hand.
    if (fields() == applied)
        return;
    announce();
}

void CAlign::announce()
{
    applied = fields();
    markUnreadable();
    for (QLineEdit* field : {StartE, DE, DX, DY, Num, Length, RotateAllDeg})
        CommittedField::settle(field);
    Q_EMIT newValue();
}

void CAlign::markUnreadable()
{
    for (QLineEdit* field : {StartE, DE, DX, DY, Length, RotateAllDeg})
        FieldColour::markReading(field, FieldFormat::readsAsNumber(field->text()));
    FieldColour::markReading(Num, ParamFields::readsAsCount(Num->text()));
}

CAlign::~CAlign()
{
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
    connect(Help, SIGNAL(clicked()), this, SLOT(showHelp()));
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
    const QRadioButton* buttons[] = {Type1, Type2, Type3, Type4, Type5, Type6, Type7};
    for (int i = 0; i < 7; ++i) {
        if (buttons[i]->isChecked())
            return i + 1;
    }
    return 1;
}

QRadioButton* CAlign::typeButton(int type) const
{
    QRadioButton* const buttons[] = {Type1, Type2, Type3, Type4, Type5, Type6, Type7};
    return type >= 1 && type <= 7 ? buttons[type - 1] : nullptr;
}

void CAlign::styleFields(int t)
{
    // Start energy, energy step and count serve every type; the spacings and
    // the length only where the placement rule of the type reads them.
    const bool usesDX = t == 5;
    const bool usesDY = t != 2;
    const bool usesLength = t != 1;

    const auto role = [](bool used) { return used ? FieldColour::used() : FieldColour::unused(); };
    FieldColour::setBackground(StartE, role(true));
    FieldColour::setBackground(DE, role(true));
    FieldColour::setBackground(Num, role(true));
    FieldColour::setBackground(DX, role(usesDX));
    FieldColour::setBackground(DY, role(usesDY));
    FieldColour::setBackground(Length, role(usesLength));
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
    f.rotateAllDeg = RotateAllDeg->text();
    f.startE = StartE->text();
    f.dE = DE->text();
    f.num = Num->text();
    f.dX = DX->text();
    f.dY = DY->text();
    f.length = Length->text();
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
    RotateAllDeg->setText(f.rotateAllDeg);
    StartE->setText(f.startE);
    DE->setText(f.dE);
    Num->setText(f.num);
    DX->setText(f.dX);
    DY->setText(f.dY);
    Length->setText(f.length);
    applied = fields();
    markUnreadable();
}

void CAlign::showCrystalCount(int n)
{
    Num->setText(QString::number(n));
    applied.num = Num->text();
    markUnreadable();
}
