#pragma once

#include <QFrame>
#include <QString>

#include "optics/CrystalPresets.h"
#include "ui_MCrystal.h"

class QTextStream;

// The analyser crystal material and its reflecting planes: a preset cubic
// crystal (or a typed lattice constant) and Miller indices h, k, l, from
// which the lattice spacing d = a / sqrt(h^2 + k^2 + l^2) follows.
class MCrystal : public QFrame, public Ui_MCrystal {
    Q_OBJECT
public:
    explicit MCrystal(QWidget* parent = nullptr);

    double latticeConstant = 0; // Angstrom, the constant the spacing is computed from

    // The number shown in Spacing, read the way the main window reads it.
    double spacing() const;

Q_SIGNALS:
    void newValue();

public Q_SLOTS:
    void save(QTextStream& out);
    void load(QString line);

private Q_SLOTS:
    void crystalSelected();
    void calcSpacing();

private:
    // Marks the index fields when the preset's structure forbids or weakens
    // the reflection, and tells every crystal which reflection is in force.
    void showReflectionHint();
    const CrystalPresets::Preset* presetInForce() const;
};
