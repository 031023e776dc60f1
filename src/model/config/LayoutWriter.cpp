/*
 * Turns a layout state into the bytes of a layout file by appending one keyed line after another
 * to a single string, encoded at the end. The order matters because LayoutReplay applies each line
 * to the state reached so far: the preset comes before the lattice texts it would overwrite, and
 * the crystal lines come after the last rebuild, which would replace their rows.
 */
#include "model/config/LayoutWriter.h"

#include "model/config/LayoutKeys.h"
#include "model/config/LayoutState.h"

namespace LayoutWriter {

namespace {

using LayoutKeys::Key;

class Out {
public:
    void line(Key key, const QString& value)
    {
        text += LayoutKeys::text(key);
        // A line break left in the value would make the reader take the rest as a separate line.
        text += LayoutKeys::oneLine(value);
        text += QLatin1Char('\n');
    }
    void crystal(Key key, int index, const QString& value)
    {
        text += LayoutKeys::text(key);
        text += QString::number(index);
        text += QLatin1String(" : ");
        text += LayoutKeys::oneLine(value);
        text += QLatin1Char('\n');
    }
    QString text;
};

QString check(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}

QByteArray write(const LayoutState& s)
{
    Out out;
    out.line(Key::SelectedCrystal, QString::number(s.lattice.selected));
    out.line(Key::LatticeConstant, s.lattice.latticeC);
    out.line(Key::LatticeIndexH, s.lattice.h);
    out.line(Key::LatticeIndexK, s.lattice.k);
    out.line(Key::LatticeIndexL, s.lattice.l);
    out.line(Key::LatticeSpacing, s.lattice.spacing);
    out.line(Key::Polarisation, QString::number(s.lattice.polarisation));
    out.line(Key::Mosaic, s.lattice.mosaic);
    out.line(Key::Thickness, s.lattice.thickness);
    out.line(Key::Block, s.lattice.block);
    // Replay acts only on the button reading 1; type 3 gives 0, 0, 1, 0, 0, 0, 0.
    for (int t = 1; t <= 7; ++t)
        out.line(LayoutKeys::typeKey(t), check(s.params.type == t));
    out.line(Key::RotateAll, check(s.params.rotateAll));
    out.line(Key::RotateAllDeg, s.params.rotateAllDeg);
    out.line(Key::StartEnergy, s.params.startE);
    out.line(Key::DeltaEnergy, s.params.dE);
    out.line(Key::NumberOfCrystals, s.params.num);
    out.line(Key::DeltaX, s.params.dX);
    out.line(Key::DeltaY, s.params.dY);
    out.line(Key::Length, s.params.length);
    // Replay ignores this value: the key alone triggers the rebuild from the fields above.
    out.line(Key::NewLayout, QStringLiteral("0"));
    for (qsizetype i = 0; i < s.crystals.size(); ++i) {
        const CrystalRow& row = s.crystals[i];
        for (int f = 0; f < CrystalRow::FieldCount; ++f) {
            const auto field = static_cast<CrystalRow::Field>(f);
            out.crystal(LayoutKeys::crystalKey(field), static_cast<int>(i), row.text(field));
        }
    }
    // Stays last, since LayoutReplay::endedWithComment() checks for it.
    out.line(Key::Comment, s.comment);
    return out.text.toUtf8();
}

}
