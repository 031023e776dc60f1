#include "optics/MCrystal.h"

#include <QTextStream>
#include <cmath>

#include "config/ConfigKey.h"
#include "optics/CrystalPresets.h"
#include "optics/Reflections.h"

MCrystal::MCrystal(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    for (const CrystalPresets::Preset& preset : CrystalPresets::all())
        SelCrystal->addItem(preset.name, preset.latticeConstant);
    SelCrystal->setCurrentIndex(0);
    crystalSelected();
    connect(SelCrystal, SIGNAL(currentIndexChanged(int)), this, SLOT(crystalSelected()));
    connect(LatticeC, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
    connect(IndexH, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
    connect(IndexK, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
    connect(IndexL, SIGNAL(editingFinished()), this, SLOT(calcSpacing()));
}

double MCrystal::spacing() const
{
    return Spacing->text().toDouble();
}

void MCrystal::crystalSelected()
{
    latticeConstant = SelCrystal->currentData().toDouble();
    LatticeC->setText(QString::number(latticeConstant, 'g', 6));
    calcSpacing();
}

void MCrystal::calcSpacing()
{
    // The spacing belongs to the lattice constant that the field shows, so a
    // typed or loaded constant gives its own spacing; a preset selection has
    // just written its constant into the field.
    latticeConstant = LatticeC->text().toDouble();
    const double h = IndexH->text().toDouble();
    const double k = IndexK->text().toDouble();
    const double l = IndexL->text().toDouble();
    const double s = h * h + k * k + l * l;
    const double d = latticeConstant / std::sqrt(s);
    Spacing->setText(QString::number(d, 'g', 6));
    showReflectionHint();
    Q_EMIT newValue();
}

const CrystalPresets::Preset* MCrystal::presetInForce() const
{
    // The selected preset when the field shows its constant, else any preset
    // whose constant the field shows; a constant of no preset has none.
    const QString shown = LatticeC->text().trimmed();
    const QList<CrystalPresets::Preset>& presets = CrystalPresets::all();
    const int selected = SelCrystal->currentIndex();
    if (selected >= 0 && selected < presets.size()
        && QString::number(presets[selected].latticeConstant, 'g', 6) == shown)
        return &presets[selected];
    for (const CrystalPresets::Preset& preset : presets) {
        if (QString::number(preset.latticeConstant, 'g', 6) == shown)
            return &preset;
    }
    return nullptr;
}

void MCrystal::showReflectionHint()
{
    Reflections::Current& current = Reflections::current();
    const CrystalPresets::Preset* preset = presetInForce();
    Reflections::Indices hkl;
    current.known = preset && Reflections::readIndices(IndexH->text(), IndexK->text(), IndexL->text(), hkl);
    QString why;
    if (current.known) {
        current.structure = preset->structure;
        current.indices = hkl;
        why = Reflections::reason(preset->structure, hkl);
    }
    // A hint only: nothing is blocked and the spacing stays as computed.
    const QString style = why.isEmpty() ? QString() : QStringLiteral("background-color: rgb(255, 214, 170);");
    for (QLineEdit* field : {IndexH, IndexK, IndexL}) {
        if (field->styleSheet() != style)
            field->setStyleSheet(style);
        field->setToolTip(why);
    }
}

void MCrystal::save(QTextStream& out)
{
    ConfigKey::write(out, QStringLiteral("Selected Crystal"), QString::number(SelCrystal->currentIndex()));
    ConfigKey::write(out, QStringLiteral("Lattice Constant"), LatticeC->text());
    ConfigKey::write(out, QStringLiteral("Lattice Index h"), IndexH->text());
    ConfigKey::write(out, QStringLiteral("Lattice Index k"), IndexK->text());
    ConfigKey::write(out, QStringLiteral("Lattice Index l"), IndexL->text());
    ConfigKey::write(out, QStringLiteral("Lattice Spacing"), Spacing->text());
}

void MCrystal::load(QString line)
{
    QString value;
    if (ConfigKey::match(line, QStringLiteral("Selected Crystal"), value)) {
        // An index that names no preset would leave no crystal selected and
        // a lattice constant of 0; such a line is ignored.
        const int index = value.toInt(nullptr, 10);
        if (index >= 0 && index < SelCrystal->count())
            SelCrystal->setCurrentIndex(index);
    }
    if (ConfigKey::match(line, QStringLiteral("Lattice Constant"), value))
        LatticeC->setText(value);
    if (ConfigKey::match(line, QStringLiteral("Lattice Index h"), value))
        IndexH->setText(value);
    if (ConfigKey::match(line, QStringLiteral("Lattice Index k"), value))
        IndexK->setText(value);
    if (ConfigKey::match(line, QStringLiteral("Lattice Index l"), value))
        IndexL->setText(value);
    if (ConfigKey::match(line, QStringLiteral("Lattice Spacing"), value))
        Spacing->setText(value);
}
