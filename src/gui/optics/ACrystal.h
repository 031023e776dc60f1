#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <initializer_list>

#include "model/optics/CrystalRow.h"

class CrystalList;
class QLabel;
class QLineEdit;

// One row of the crystal list: a view of one crystal of a CrystalList. It
// shows the crystal's centre, angle, energy, length, two read-outs of the
// incident beam, and the width and peak of its reflection's curve; a field edited by the
// user is handed to the list, which changes the crystal, and the panel then
// shows it anew and emits updated().
class ACrystal : public QFrame {
    Q_OBJECT
public:
    // A view of crystal `index` of the list (not owned). A panel of no list
    // is the header row.
    ACrystal(CrystalList* list, qsizetype index, QWidget* parent = nullptr);

    qsizetype index() const { return crystal; }
    // Shows the crystal as the list holds it: every field, the read-outs and
    // their tooltips, the number. Fields marked unreadable show their number
    // again.
    void showRow();

    // The panel leaves the list: it shows nothing more and hands no edit to
    // it (a panel on its way out can still lose the focus).
    void detach() { list = nullptr; }

    // The field of a column of the row.
    QLineEdit* field(CrystalRow::Field f) const;
    // The fields a user edits, in the order Tab visits them.
    QList<QLineEdit*> editableFields() const;

    // The header row of the crystal list: column titles, not inputs.
    static ACrystal* createHeader();
    // What the In Beam C. column tells.
    static QString inBeamCToolTip();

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
    QLineEdit* Reflectivity = nullptr;

    // The tooltip of the Bandwidth and Reflectivity fields: the figures of
    // the crystal's rocking curve.
    QString curveToolTip() const;
    // The tooltip of the Energy field: the harmonics that the crystal's
    // angle lets through, or why the field names no energy.
    QString energyToolTip() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // The row's texts, read-outs and tooltips, marks left as they are.
    void showTexts();
    // A field whose figure cannot be computed shows "–" in red, with a
    // tooltip that says why; otherwise its role's colour.
    void flagUncomputable(CrystalRow::Field f, bool flagged);
    static QString uncomputableToolTip();
    // Hands the fields' texts to the list; a position is one edit of X and Y.
    void commit(std::initializer_list<CrystalRow::Field> fields);

    CrystalList* list = nullptr;
    qsizetype crystal = -1;
    // The fields flagged as not computable, one bit per CrystalRow::Field.
    unsigned uncomputable = 0;
    // Whether the Energy field's tooltip lists the harmonics (worked out
    // when it is asked for) rather than why it names no energy.
    bool harmonicsTip = false;
};
