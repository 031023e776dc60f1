#pragma once

#include <QFrame>
#include <QString>

#include "optics/CrystalOptics.h"
#include "ui_ACrystal.h"

class QTextStream;

// One analyser crystal, twice over: a row of the crystal list (centre, angle,
// energy, length and two read-outs) and the crystal's optical model. Editing
// a field changes the model at once and emits updated().
class ACrystal : public QFrame, public Ui_ACrystal, public CrystalOptics {
    Q_OBJECT
public:
    ACrystal(double angleDeg, double centreX, double centreY, double length, QWidget* parent = nullptr);
    // A panel showing an already computed model.
    explicit ACrystal(const CrystalOptics& optics, QWidget* parent = nullptr);

    // Rewrites the seven fields from the model.
    void refreshFields();

    // The header row of the crystal list: column titles, not inputs.
    static ACrystal* createHeader();

    // Sets a field's or label's text only when it differs, so that an
    // unchanged row costs nothing.
    static void setTextIfChanged(QLineEdit* edit, const QString& text);

Q_SIGNALS:
    void updated();

public Q_SLOTS:
    void save(int i, QTextStream& out);
    void load(int i, QString line);

private Q_SLOTS:
    void newPos();
    void newAngle();
    void newEnergy();
    void newLength();

private:
    void setUpForm();
    void modelChanged();
};
