#pragma once

#include <QFrame>
#include <QString>

#include "ui_CAlign.h"

class QButtonGroup;
class QDialog;
class QTextEdit;
class QTextStream;

// The panel of arrangement parameters: the setup type (1 to 7), the start
// energy and energy step, the number of crystals, the spacings in X and Y,
// the crystal length and the optional rotation of the whole row. Values live
// in the field texts and are read afresh whenever the arrangement is built.
// Any change is announced by newValue().
class CAlign : public QFrame, public Ui_CAlign {
    Q_OBJECT
public:
    explicit CAlign(QWidget* parent = nullptr);
    ~CAlign() override;

    // Number of the first checked type button, 1 when none is checked.
    int setupType() const;

    // Field values, read from the current texts; unreadable text is 0.
    double startEnergy() const;  // eV
    double deltaEnergy() const;  // eV
    double deltaX() const;       // Angstrom
    double deltaY() const;       // Angstrom
    double length() const;       // Angstrom
    double rotateAllDeg() const; // degrees
    // Base-10 count; 0 when the text is no integer or does not fit in 32 bits.
    int crystalCount() const;
    bool rotateAll() const;

    // Shows n as the number of crystals without announcing a change.
    void showCrystalCount(int n);

Q_SIGNALS:
    void newValue();
    void newLayout();

public Q_SLOTS:
    void save(QTextStream& out);
    void load(QString line);

private Q_SLOTS:
    void newType();

private:
    void buildHelpWindow();

    QButtonGroup* typeGroup = nullptr;
    QTextEdit* helpText = nullptr;
    QDialog* helpWindow = nullptr;
};
