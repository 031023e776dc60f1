#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include "model/arrangement/ParamFields.h"

class QButtonGroup;
class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The panel of arrangement parameters: the setup type (1 to 7), the start
// energy and energy step, the number of crystals, the spacings in X and Y,
// the crystal length and the optional rotation of the whole row. Values live
// in the field texts and are read afresh whenever the arrangement is built.
// Any change is announced by newValue().
class CAlign : public QFrame {
    Q_OBJECT
public:
    explicit CAlign(QWidget* parent = nullptr);
    ~CAlign() override;

    // Number of the first checked type button, 1 when none is checked.
    int setupType() const;

    // The fields as texts and checks, and fields shown without announcing a
    // change.
    ParamFields fields() const;
    void showFields(const ParamFields& f);

    // Shows n as the number of crystals without announcing a change.
    void showCrystalCount(int n);

    // The panel's controls in the order Tab visits them.
    QList<QWidget*> tabOrder() const;

    // The form's widgets.
    QRadioButton* Type1 = nullptr;
    QRadioButton* Type2 = nullptr;
    QRadioButton* Type3 = nullptr;
    QRadioButton* Type4 = nullptr;
    QRadioButton* Type5 = nullptr;
    QRadioButton* Type6 = nullptr;
    QRadioButton* Type7 = nullptr;
    QPushButton* Help = nullptr;
    QCheckBox* RotateAll = nullptr;
    QLineEdit* RotateAllDeg = nullptr;
    QLineEdit* StartE = nullptr;
    QLineEdit* DE = nullptr;
    QLineEdit* Num = nullptr;
    QLineEdit* DX = nullptr;
    QLineEdit* DY = nullptr;
    QLineEdit* Length = nullptr;

public Q_SLOTS:
    // Opens the help on the setup types, at its beginning, in front.
    void showHelp();

Q_SIGNALS:
    void newValue(const ParamFields& params);
    void newLayout();

private Q_SLOTS:
    void newType();
    // A field's edit finished: announced when the fields changed.
    void fieldEdited();
    void announce();

private:
    void buildHelpWindow();
    void styleFields(int type);
    // The button of type 1 to 7, none for another number.
    QRadioButton* typeButton(int type) const;

    // Marks the fields whose text is no number (read as 0), and a refused count.
    void markUnreadable();
    // The fields forget their typing, once it is applied.
    void settleAll();

    // The fields as the last announced layout was built from them.
    ParamFields applied;
    // The count field holds a number typed with group separators, which is
    // not taken: the count in force stays, and the field says why.
    bool countRefused = false;
    QButtonGroup* typeGroup = nullptr;
    QTextEdit* helpText = nullptr;
    QDialog* helpWindow = nullptr;
};
