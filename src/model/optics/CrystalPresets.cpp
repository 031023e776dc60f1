/*
 * Holds the table of crystals to choose from, each with its cell, its structure and the sources of
 * its numbers, and for some the usual reflection and the mosaic data. cubicPreset() and
 * cellPreset() make a basic entry; cut() and mosaic() take one by value and return it with more
 * filled in, so the calls nest. all() builds the list once and of() searches it, and both hand out
 * references into that one list. displayName() translates at the time of the call, so the stored
 * names stay as they were written.
 */
#include "model/optics/CrystalPresets.h"

#include <QCoreApplication>

namespace CrystalPresets {

namespace {

Preset cubicPreset(const char* name, Structure structure, const char* xraylibName, double a, const char* source,
                   const char* bSource)
{
    // The values go in by position and must keep the order of Preset's members. For Si the one
    // constant 5.431020511 serves as the lattice constant and as all three edges of the cell, with
    // right angles between them.
    return {QString::fromUtf8(name),   a,           structure,
            QString::fromUtf8(source), xraylibName, Physics::Cell{a, a, a, 90, 90, 90},
            QString::fromUtf8(bSource)};
}

Preset cellPreset(const char* name, Structure structure, const char* xraylibName, const Physics::Cell& cell,
                  const char* source, const char* bSource)
{
    // The single lattice constant is the cell's a edge: Muscovite gets 5.189 there, while its b, c
    // and the angle 95.18 are held in the cell alone.
    return {QString::fromUtf8(name),   cell.a, structure, QString::fromUtf8(source), xraylibName, cell,
            QString::fromUtf8(bSource)};
}

// A crystal of small blocks spread in orientation, as it is sold.
Preset mosaic(Preset preset, double mosaicDeg, double thicknessUm, double blockUm)
{
    // The thickness is in micrometres, so a plate of one millimetre is entered as 1000. A preset
    // that is not passed through here keeps the values Preset starts with.
    preset.mosaicDeg = mosaicDeg;
    preset.thicknessUm = thicknessUm;
    preset.blockUm = blockUm;
    return preset;
}

// The crystal as an analyser of the reflection (h k l).
Preset cut(Preset preset, int h, int k, int l)
{
    // Only the usual reflection is set; cell and structure stay as they came. Entries such as Si
    // and GaAs skip this step and keep Preset's own starting value.
    preset.usual = Hkl{h, k, l};
    return preset;
}

// The thermal factors that no source at hand gives per kind.
constexpr const char* kZincBlendeEstimate =
    "estimate: the size of the room-temperature values of zinc-blende compounds (Reid 1983, Acta Cryst. A39, 1), "
    "the heavier kind the smaller";
// These texts are data, not notes: they are stored in the preset as the source of its thermal
// factors, so rewording this one changes LiF, NaCl and KCl together.
constexpr const char* kAlkaliHalideEstimate =
    "estimate: the size of the room-temperature values of alkali halides (Butt et al. 1988, Acta Cryst. A44, 396)";
constexpr const char* kOrganicEstimate =
    "estimate: one isotropic B of 3.5 for C and O of a molecular crystal at room temperature, 2.5 for the metal ion";

Physics::Cell hexagonal(double a, double c)
{
    // Two numbers fix the cell, since a = b with 120 degrees between them and c upright. For
    // α-Quartz, 4.9160 and 5.4054 give the edges 4.9160, 4.9160, 5.4054 and the angles 90, 90,
    // 120.
    return {a, a, c, 90, 90, 120};
}

// The names that translate; the others are formulas or abbreviations.
const char* const kTranslatedNames[] = {
    QT_TRANSLATE_NOOP("CrystalPresets", "α-Quartz"),  QT_TRANSLATE_NOOP("CrystalPresets", "Graphite (HOPG)"),
    QT_TRANSLATE_NOOP("CrystalPresets", "Muscovite"), QT_TRANSLATE_NOOP("CrystalPresets", "Beryl"),
    QT_TRANSLATE_NOOP("CrystalPresets", "Sapphire"),
};

}

const QList<Preset>& all()
{
    // The order is the list's and the layout file's: append, never insert.
    static const QList<Preset> presets{
        cubicPreset("Si", Structure::Si, "Si", 5.431020511, "CODATA 2018, 22.5 °C", "Deutsch & Hart 1985"),
        cubicPreset("Ge", Structure::Ge, "Ge", 5.6579, "25 °C", "Sears & Shelley 1991, Acta Cryst. A47, 441 (295 K)"),
        cubicPreset("C", Structure::Diamond, "Diamond", 3.56712, "diamond, room temperature",
                    "Sears & Shelley 1991, Acta Cryst. A47, 441 (295 K)"),
        cubicPreset("GaAs", Structure::GaAs, "GaAs", 5.65325, "room temperature", kZincBlendeEstimate),
        cubicPreset("InP", Structure::InP, "InP", 5.8687, "room temperature", kZincBlendeEstimate),
        cubicPreset("InSb", Structure::InSb, "InSb", 6.4794, "room temperature", kZincBlendeEstimate),
        cut(cubicPreset("LiF", Structure::LiF, "LiF", 4.0270, "Swanson & Tatge, NBS Circular 539 vol. I (1953)",
                        kAlkaliHalideEstimate),
            2, 0, 0),
        cut(cubicPreset("NaCl", Structure::NaCl, "NaCl", 5.6402, "Swanson & Fuyat, NBS Circular 539 vol. II (1953)",
                        kAlkaliHalideEstimate),
            2, 0, 0),
        cut(cubicPreset("KCl", Structure::KCl, "KCl", 6.2931, "Swanson & Tatge, NBS Circular 539 vol. I (1953)",
                        kAlkaliHalideEstimate),
            2, 0, 0),
        cubicPreset("InAs", Structure::InAs, "InAs", 6.0583, "Madelung, Semiconductors: Data Handbook (2004), 298 K",
                    kZincBlendeEstimate),
        cubicPreset("GaP", Structure::GaP, "GaP", 5.4505, "Madelung, Semiconductors: Data Handbook (2004), 300 K",
                    kZincBlendeEstimate),
        cubicPreset("GaSb", Structure::GaSb, "GaSb", 6.0959, "Madelung, Semiconductors: Data Handbook (2004), 298 K",
                    kZincBlendeEstimate),
        cut(cellPreset("α-Quartz", Structure::AlphaQuartz, "AlphaQuartz", hexagonal(4.9160, 5.4054),
                       "Levien, Prewitt & Weidner 1980, Am. Mineral. 65, 920 (1 atm)",
                       "estimate: the size of the room-temperature refinements of quartz, O about twice Si"),
            1, 0, 1),
        // Highly oriented pyrolytic graphite: blocks spread by about 0.4 degrees
        // (HAPG, annealed, by about 0.1), in plates of a millimetre. Its
        // crystallites are some 0.1 um thick along c, a tenth of the (0 0 2)
        // extinction length, and their own curve some ten times narrower
        // than the spread at 8 keV.
        cut(mosaic(cellPreset("Graphite (HOPG)", Structure::Graphite, "Graphite", hexagonal(2.464, 6.711),
                              "Trucano & Chen 1975, Nature 258, 136",
                              "estimate: dominated by the large vibration across the layers at room temperature"),
                   0.4, 1000, 0.2),
            0, 0, 2),
        cut(cellPreset("PET", Structure::PET, "PET", Physics::Cell{6.10, 6.10, 8.73, 90, 90, 90},
                       "xraylib 4.0 crystal table", kOrganicEstimate),
            0, 0, 2),
        // The cell of xraylib's table has c = 13.85, which neither its own
        // atoms (the ring bonds come out 1.39 to 1.44 instead of 1.39 to
        // 1.40) nor the analyser's measured 2d(001) = 26.63 fit: c = 2d / 2.
        cut(cellPreset("KAP", Structure::KAP, "KAP", Physics::Cell{6.46, 9.60, 13.316, 90, 90, 90},
                       "a, b: xraylib 4.0 crystal table; c from the analyser tables' 2d(001) = 26.632",
                       kOrganicEstimate),
            0, 0, 1),
        cut(cellPreset("RbAP", Structure::RbAP, "RbAP", Physics::Cell{6.561, 10.064, 13.06, 90, 90, 90},
                       "a, b: xraylib 4.0 crystal table; c from the analyser tables' 2d(001) = 26.12",
                       kOrganicEstimate),
            0, 0, 1),
        cut(cellPreset("Muscovite", Structure::Muscovite, "Muscovite",
                       Physics::Cell{5.189, 8.995, 20.097, 90, 95.18, 90}, "xraylib 4.0 crystal table",
                       "estimate: the size of the room-temperature refinements of 2M1 muscovite"),
            0, 0, 2),
        cut(cellPreset("Beryl", Structure::Beryl, "Beryl", hexagonal(9.2088, 9.1896),
                       "Morosin 1972, Acta Cryst. B28, 1899",
                       "estimate: the size of the room-temperature refinements of beryl, Be the largest"),
            1, 0, 0),
        cut(cellPreset("Sapphire", Structure::Sapphire, "Sapphire", hexagonal(4.758, 12.991),
                       "Swanson & Fuyat, NBS Circular 539 vol. II (1953), corundum",
                       "estimate: the size of the room-temperature refinements of corundum"),
            1, 0, 4),
    };
    // Returned by reference to the static list, which of() relies on: its result points into this
    // list and would dangle if each call made a new one.
    return presets;
}

const Preset& of(Structure structure)
{
    // The first match wins, so a second preset with the same structure could not be reached from
    // here.
    for (const Preset& p : all()) {
        if (p.structure == structure)
            return p;
    }
    // A structure without a preset falls back to the first entry, Si. front() needs at least one
    // element, so the table must not become empty.
    return all().front();
}

QString displayName(const Preset& preset)
{
    // The marked names are plain UTF-8 literals, and α-Quartz is not ASCII, so the comparison is
    // made on UTF-8 bytes; QByteArray compares the contents, not the pointers.
    const QByteArray utf8 = preset.name.toUtf8();
    for (const char* name : kTranslatedNames) {
        if (utf8 == name)
            return QCoreApplication::translate("CrystalPresets", name);
    }
    // Reached when no marked name matches byte for byte, as for Si or KAP. A name changed in all()
    // but not in kTranslatedNames would also end here and be shown untranslated.
    return preset.name;
}

}
