#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include "model/optics/LatticeFields.h"

class QComboBox;
class QLineEdit;

// The analyser crystal material and its reflecting planes: a preset crystal
// (or a typed lattice constant) and Miller indices h, k, l, from which the
// lattice spacing d = a / sqrt(h^2 + k^2 + l^2) follows; and how the
// crystal's rocking curve is worked out: the beam's polarisation, the
// mosaic spread of the crystal's blocks, its thickness and the blocks'.
class MCrystal : public QFrame {
    Q_OBJECT
public:
    explicit MCrystal(QWidget* parent = nullptr);
    ~MCrystal() override;

    double latticeConstant = 0; // Angstrom, the constant the spacing is computed from

    // The number shown in Spacing, read the way the main window reads it.
    double spacing() const;

    // The fields as texts, and fields shown without announcing a change.
    LatticeFields fields() const;
    void showFields(const LatticeFields& f);

    // The panel's controls in the order Tab visits them.
    QList<QWidget*> tabOrder() const;

    // The form's widgets.
    QLineEdit* Spacing = nullptr;
    QLineEdit* IndexH = nullptr;
    QLineEdit* IndexK = nullptr;
    QLineEdit* IndexL = nullptr;
    QLineEdit* LatticeC = nullptr;
    QComboBox* SelCrystal = nullptr;
    QComboBox* Polarisation = nullptr;
    QLineEdit* Mosaic = nullptr;
    QLineEdit* Thickness = nullptr;
    QLineEdit* Block = nullptr;

Q_SIGNALS:
    // The spacing or the reflection changed: the crystals are placed anew.
    void newValue(const LatticeFields& lattice);
    // Only how the curves are worked out changed, as the text names it
    // ("Edit Mosaic"): the crystals stay.
    void curvesChanged(const Physics::CurveSettings& settings, const QString& what);

private Q_SLOTS:
    void crystalSelected();
    void calcSpacing();
    void curveSettingsEdited();

private:
    // Marks the index fields when the preset's structure forbids or weakens
    // the reflection.
    void showReflectionHint();
    void showSpacing(const LatticeFields& f);
    // Marks the fields whose text is no number (read as 0), and the curve
    // fields whose text the curves do not use as it stands.
    void markUnreadable();
    // Why the curves do not use the mosaic spread as typed: no positive
    // number, or a spread beyond the model; empty when they use it.
    QString mosaicRefusal() const;
    void settleAll();

    static QString spacingToolTip();
    static QString mosaicToolTip();

    // The fields as the spacing in force was computed from them.
    LatticeFields applied;
    // The spacing as computed and saved; the field may show "–" instead.
    QString spacingText;
};
