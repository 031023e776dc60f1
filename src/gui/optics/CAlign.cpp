#include "gui/optics/CAlign.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QTextEdit>
#include <QTextStream>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "gui/optics/FieldColour.h"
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

    QFile file(QStringLiteral(":typeHelp.txt"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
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
    Q_EMIT newValue();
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
}

void CAlign::showCrystalCount(int n)
{
    Num->setText(QString::number(n));
}
