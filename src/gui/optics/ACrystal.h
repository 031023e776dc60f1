#pragma once

#include <QFrame>
#include <QString>

#include "model/optics/CrystalOptics.h"
#include "model/optics/CrystalRow.h"
#include "model/optics/Reflections.h"

class QLabel;
class QLineEdit;

// One analyser crystal, twice over: a row of the crystal list (centre, angle,
// energy, length and two read-outs) and the crystal's optical model. Editing
// a field changes the model at once and emits updated().
class ACrystal : public QFrame, public CrystalOptics {
    Q_OBJECT
public:
    ACrystal(double angleDeg, double centreX, double centreY, double length, QWidget* parent = nullptr);
    // A panel showing a row: its model and its texts exactly.
    explicit ACrystal(const CrystalRow& row, const Reflections::Reflection* reflection, QWidget* parent = nullptr);

    // Rewrites the seven fields from the model, with the spacing in force.
    void refreshFields();

    // The row as the model and the fields stand; and a row shown in the
    // panel, its model and its texts exactly.
    CrystalRow row() const;
    void showRow(const CrystalRow& row);

    // The reflection whose harmonics the Energy tooltip lists (not owned;
    // null for none).
    void setReflection(const Reflections::Reflection* reflection);

    // The header row of the crystal list: column titles, not inputs.
    static ACrystal* createHeader();

    // Sets a field's text only when it differs, so that an unchanged row
    // costs nothing.
    static void setTextIfChanged(QLineEdit* edit, const QString& text);

    // The form's widgets.
    QLabel* No = nullptr;
    QLineEdit* X = nullptr;
    QLineEdit* Y = nullptr;
    QLineEdit* Deg = nullptr;
    QLineEdit* Energy = nullptr;
    QLineEdit* Length = nullptr;
    QLineEdit* InBeamC = nullptr;
    QLineEdit* BeamW = nullptr;
    QLineEdit* Bandwidth = nullptr;

    // The reflection physics at the crystal's energy, as the Bandwidth
    // column shows it (recomputed whenever the row is shown anew).
    const Physics::Figures& figures() const { return physics; }

Q_SIGNALS:
    void updated();
    // The same edit, naming the crystal: the main window listens to this
    // one, since looking up the sender of a signal takes a walk over every
    // crystal connected to it.
    void edited(ACrystal* crystal);

private Q_SLOTS:
    void newPos();
    void newAngle();
    void newEnergy();
    void newLength();

private:
    void setUpForm();
    void modelChanged();
    // Whether a field still shows the text the panel wrote for it.
    bool unchanged(QLineEdit* field, CrystalRow::Field f) const;
    // A field's number, the field marked when its text is none (0).
    static double read(QLineEdit* field);
    QLineEdit* field(CrystalRow::Field f) const;
    void showTexts(const CrystalRow& row);

    // The spacing the Energy text was derived with.
    double textD = 0;
    const Reflections::Reflection* reflection = nullptr;
    Physics::Figures physics;
};
