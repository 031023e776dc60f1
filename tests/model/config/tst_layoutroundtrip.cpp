/*
 * Builds layouts from replayed edit lines or random moves, saves each one, loads the text and
 * saves again, and demands the same text both times. The edit strings put parameter lines first,
 * then the rebuild line, then lines for single crystals. Most rows go through checkRoundTrip,
 * which loads onto two different starts. Two further tests pin single angles and repeat the save
 * and load five times. The random test mixes direct moves on crystal surfaces with replayed lines
 * and stops at the first layout that fails.
 */
#include <QRandomGenerator>
#include <QStringList>
#include <cmath>

#include "model/config/LayoutReplay.h"
#include "model/config/LayoutWriter.h"
#include "model/optics/CrystalPresets.h"
#include "model/optics/CrystalSurface.h"
#include "model/geometry/BraggLaw.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

#include "LayoutLines.h"

using LayoutLines::compareTexts;
using LayoutLines::crystalLine;
using LayoutLines::line;
using LayoutSupport::startLayout;

namespace {

// A window that the program starts with and that holds nothing of the file:
// another preset and indices, another type, turned, more crystals, a comment.
LayoutState foreignStart()
{
    // The line for crystal 4 comes after the New Layout line, so it lands on a row of the rebuilt
    // layout. Placed before it, the turn could be lost in the rebuild.
    return LayoutSupport::replayed(startLayout(),
        line("# Selected Crystal   : ", "1") + line("# Lattice Index h    : ", "3")
        + line("# Lattice Index k    : ", "3") + line("# Lattice Index l    : ", "3")
        + line("# Selected Type 7    : ", "1") + line("# Ratate All [deg]   : ", "33")
        + line("# Rotate All         : ", "1") + line("# Number of Crystals : ", "20")
        + line("# New Layout         : ", "0") + crystalLine("# Crystal Deg        : ", 4, "120")
        + line("# Comment            : ", "not from the file"));
}

// Saves, loads into the start layout and into a foreign one, saves again.
void checkRoundTrip(const LayoutState& original)
{
    // The reference is what the writer makes of the original state, not the edit text that led to
    // it.
    const QString first = QString::fromUtf8(LayoutWriter::write(original));
    // A value that loading left untouched would keep what the start had, such as the 20 crystals
    // of the foreign one, and show up as a difference in the second save.
    for (const LayoutState& start : {startLayout(), foreignStart()}) {
        const LayoutState loaded = LayoutSupport::replayed(start, first);
        CHECKED(compareTexts(QString::fromUtf8(LayoutWriter::write(loaded)), first));
    }
}

// The numbers come as text so that a row can also pass what no number field expects, such as
// "many" or "inf". The type is part of the key itself, not its value. No rebuild is included:
// callers append kRebuild after any further parameter lines.
QString parameterLines(int type, const QString& num, const QString& startE, const QString& dE)
{
    return QStringLiteral("# Selected Type %1    : 1\n").arg(type) + line("# Number of Crystals : ", num)
           + line("# Start Energy       : ", startE) + line("# Delta Energy       : ", dE);
}

// Stands after the parameters it has to pick up and before the crystal lines that change single
// rows of its result.
const QString kRebuild = QStringLiteral("# New Layout         : 0\n");
const QString kRotate = QStringLiteral("# Rotate All         : 1\n");

QString rotateBy(const QString& alpha)
{
    // The angle goes first, so that it is already set when the switch is replayed.
    return line("# Ratate All [deg]   : ", alpha) + kRotate;
}

// Edits of crystals as a user types them into the fields, moves included.
struct Typist {
    // A reference, so each move changes the caller's layout directly. It must not outlive that
    // layout, and the index passed to a move must be below the number of crystals.
    LayoutState& s;
    void x(int i, double v)
    {
        CrystalRow& r = s.crystals[i];
        CrystalSurface::setCentre(r.surface, v, r.text(CrystalRow::Y).toDouble());
        // Must follow the change of the surface: the next move in x or y takes its other
        // coordinate from the row's text.
        r.refreshed(s.d);
    }
    void y(int i, double v)
    {
        CrystalRow& r = s.crystals[i];
        CrystalSurface::setCentre(r.surface, r.text(CrystalRow::X).toDouble(), v);
        r.refreshed(s.d);
    }
    // An angle typed into Deg turns the crystal about its front end.
    void deg(int i, double v)
    {
        CrystalSurface::setAngle(s.crystals[i].surface, v);
        s.crystals[i].refreshed(s.d);
    }
    // An energy is not set as such: it is turned into a Bragg angle with the layout's spacing, and
    // the crystal is turned to that angle. s.d must therefore belong to the current lattice.
    void energy(int i, double v)
    {
        CrystalSurface::setAngle(s.crystals[i].surface, braggAngle(v, s.d));
        s.crystals[i].refreshed(s.d);
    }
    void length(int i, double v)
    {
        CrystalSurface::setLength(s.crystals[i].surface, v);
        s.crystals[i].refreshed(s.d);
    }
};

// A number as typed with at most this many decimals.
double typed(QRandomGenerator& random, double low, double high, int decimals)
{
    // generateDouble stays below 1, so v is below high here, but the rounding that follows can
    // still reach either bound: 19.9996 with three decimals becomes 20.
    const double v = low + random.generateDouble() * (high - low);
    // The way through text gives the very double that reading the typed digits would give, not a
    // neighbour of it.
    return QString::number(v, 'f', decimals).toDouble();
}

}

// Save, load, save again: the second file is the first one, byte for byte.
class TstLayoutRoundTrip : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with the test of the same name without _data and runs that once per row.
    // The loop adds seven rows for each of the seven types, 49 in all.
    void everyLayoutComesBack_data()
    {
        QTest::addColumn<QString>("edits"); // lines replayed onto the start layout
        for (int t = 1; t <= 7; ++t) {
            QTest::addRow("type %d", t) << parameterLines(t, "10", "8000", "-15") + kRebuild;
            QTest::addRow("type %d, 1 crystal", t) << parameterLines(t, "1", "8000", "-15") + kRebuild;
            QTest::addRow("type %d, 300 crystals, dE -5", t)
                << parameterLines(t, "300", "9000", "-5") + kRebuild;
            QTest::addRow("type %d, E0 7671, dE -33, dY 5", t)
                << parameterLines(t, "10", "7671", "-33") + line("# Delta Y            : ", "5") + kRebuild;
            // The three turns fall into different ranges. A crystal at 14.307758 degrees ends at
            // 94.307758 with 80, past the right angle, at 47.607758 with 33.3, and at 164.307758
            // with 150.
            QTest::addRow("type %d, rotate all 80", t)
                << parameterLines(t, "10", "8000", "-15") + rotateBy("80") + kRebuild;
            QTest::addRow("type %d, rotate all 33.3", t)
                << parameterLines(t, "10", "8000", "-15") + rotateBy("33.3") + kRebuild;
            QTest::addRow("type %d, rotate all 150", t)
                << parameterLines(t, "10", "8000", "-15") + rotateBy("150") + kRebuild;
        }
        // The spacing has to be in place before the energies are used. By Bragg's law, with
        // 1.08886 angstrom, 9500 eV lies near 36.8 degrees and the 9400 eV of crystal 2 near 37.3.
        QTest::newRow("Ge 333, energies of Ge")
            << line("# Selected Crystal   : ", "1") + line("# Lattice Index h    : ", "3")
                   + line("# Lattice Index k    : ", "3") + line("# Lattice Index l    : ", "3")
                   + line("# Lattice Spacing    : ", "1.08886") + line("# Start Energy       : ", "9500") + kRebuild
                   + crystalLine("# Crystal Energy     : ", 2, "9400");
        // The two values agree: 5.5 divided by the square root of 3 is 3.17543, the spacing of the
        // 1 1 1 planes of a cubic lattice.
        QTest::newRow("a typed lattice constant and spacing")
            << line("# Lattice Constant   : ", "5.5") + line("# Lattice Spacing    : ", "3.17543") + kRebuild;
        // The order within one crystal matters, since a turn about the front end also shifts the
        // centre. Crystal 4 is turned first and then placed, crystal 5 is placed first and then
        // turned by its energy. Crystals 7 and 8 get texts that are no numbers, and the comment
        // needs UTF-8 to survive.
        QTest::newRow("crystals moved by hand")
            << kRebuild + crystalLine("# Crystal Pos X      : ", 0, "10") + crystalLine("# Crystal Pos Y      : ", 0, "-2.5")
                   + crystalLine("# Crystal Deg        : ", 1, "20") + crystalLine("# Crystal Energy     : ", 2, "7500")
                   + crystalLine("# Crystal Length     : ", 3, "7.25") + crystalLine("# Crystal Deg        : ", 4, "30")
                   + crystalLine("# Crystal Pos X      : ", 4, "40") + crystalLine("# Crystal Pos Y      : ", 4, "1")
                   + crystalLine("# Crystal Pos X      : ", 5, "60") + crystalLine("# Crystal Energy     : ", 5, "9000")
                   + crystalLine("# Crystal Length     : ", 6, "3") + crystalLine("# Crystal Deg        : ", 6, "16.5")
                   + crystalLine("# Crystal Beam Width : ", 7, "n/a")
                   + crystalLine("# Crystal In Beam C  : ", 8, "   typed   ")
                   + line("# Comment            : ", QStringLiteral("手で動かした結晶 — moved by hand"));
        // Angles on and around the places where sine or direction turn over: 0, 90 and 180
        // degrees, with both signs. -179.999999 and 0.000001 lie one step of the sixth decimal
        // away from such a place.
        const struct {
            const char* name;
            const char* deg;
        } angles[] = {
            {"Deg 100", "100"},         {"Deg -100", "-100"},     {"Deg 179.5", "179.5"},
            {"Deg 180", "180"},         {"Deg 90", "90"},         {"Deg -90", "-90"},
            {"Deg 0, infinite energy", "0"}, {"Deg -179.999999", "-179.999999"}, {"Deg 135.123456", "135.123456"},
            {"Deg 1e-6", "0.000001"},
        };
        for (const auto& a : angles) {
            QTest::newRow(a.name) << kRebuild + crystalLine("# Crystal Deg        : ", 3, QString::fromLatin1(a.deg));
        }
        // Bragg's law has no angle once the wavelength exceeds twice the spacing. 1000 eV is about
        // 12.4 angstrom, while a spacing of 3.17543 allows no more than 6.35.
        QTest::newRow("an unreachable energy") << kRebuild + crystalLine("# Crystal Energy     : ", 1, "1000");
        QTest::newRow("a negative energy") << kRebuild + crystalLine("# Crystal Energy     : ", 1, "-8000");
        QTest::newRow("a negative length") << kRebuild + crystalLine("# Crystal Length     : ", 1, "-3");
        QTest::newRow("a zero length") << kRebuild + crystalLine("# Crystal Length     : ", 1, "0");
        QTest::newRow("unreachable start energy, type 1")
            << parameterLines(1, "4", "1000", "100") + kRebuild;
        QTest::newRow("no spacing: every angle -1, energies -inf")
            << line("# Lattice Spacing    : ", "") + kRebuild;
        QTest::newRow("infinite energies") << parameterLines(3, "4", "inf", "100") + kRebuild;
        QTest::newRow("type 6 without crystals") << parameterLines(6, "0", "8000", "-15") + kRebuild;
        QTest::newRow("an unreadable count") << parameterLines(2, "many", "8000", "-15") + kRebuild;
        QTest::newRow("the largest layout") << parameterLines(6, "1000", "8000", "-1") + kRebuild;
        // Texts that differ from the plain form of their number: 4e0 is 4 and -15.0 is -15. Blanks
        // at the ends must neither vanish nor pile up between the two saves.
        QTest::newRow("fields kept as typed")
            << line("# Start Energy       : ", " 8000 ") + line("# Delta Energy       : ", "-15.0")
                   + line("# Delta X            : ", "") + line("# Length             : ", "4e0") + kRebuild
                   + line("# Comment            : ", "  blanks at both ends  ");
        // The text after the comment key has to stay text. If it were read as a line of its own,
        // the count would become 3.
        QTest::newRow("a comment that looks like a key")
            << line("# Comment            : ", "# Number of Crystals : 3");
    }
    void everyLayoutComesBack()
    {
        QFETCH(QString, edits);
        CHECKED(checkRoundTrip(LayoutSupport::replayed(startLayout(), edits)));
    }

    // A loaded angle beyond 90 degrees stays where it was: the energy of 100
    // degrees is that of 80, and the arc sine gives only 80.
    void anAngleBeyond90ComesBack()
    {
        const LayoutState typed =
            LayoutSupport::replayed(startLayout(), kRebuild + crystalLine("# Crystal Deg        : ", 2, "100"));
        // The field is padded to eleven characters with six decimals, so 100 has one blank in
        // front and 14.307758 has two.
        QCOMPARE(typed.crystals[2].text(CrystalRow::Deg), QStringLiteral(" 100.000000"));
        const LayoutState loaded = LayoutSupport::replayed(startLayout(), QString::fromUtf8(LayoutWriter::write(typed)));
        QCOMPARE(loaded.crystals[2].text(CrystalRow::Deg), QStringLiteral(" 100.000000"));
        // QCOMPARE allows floating-point values a small relative tolerance, whereas the text
        // comparisons around it are exact.
        QCOMPARE(loaded.crystals[2].surface.angleDeg, 100.0);

        // Rotate All 80 turns crystal 0 from 14.307758 to 94.307758 degrees.
        const LayoutState rotated = LayoutSupport::replayed(startLayout(), rotateBy("80"));
        QCOMPARE(startLayout().crystals[0].text(CrystalRow::Deg), QStringLiteral("  14.307758"));
        QCOMPARE(rotated.crystals[0].text(CrystalRow::Deg), QStringLiteral("  94.307758"));
        const LayoutState back = LayoutSupport::replayed(startLayout(), QString::fromUtf8(LayoutWriter::write(rotated)));
        QCOMPARE(back.crystals[0].text(CrystalRow::Deg), QStringLiteral("  94.307758"));
    }

    // The angle a file shows is the angle it loads: not one unit of the last
    // digit more or less, however often the layout is saved and loaded.
    void theAngleNeverDriftsInItsLastDigit_data()
    {
        QTest::addColumn<QString>("edits");
        QTest::newRow("type 7, E0 7671, dE -33, dY 5, crystal 4 at 15.152056")
            << parameterLines(7, "10", "7671", "-33") + line("# Delta Y            : ", "5") + kRebuild;
        // Without the turn this crystal stands at 14.335210 degrees, and 33.3 more give 47.635210.
        // One unit of the last digit is 0.000001 degrees.
        QTest::newRow("type 1 turned by 33.3, crystal 1 at 47.635210") << parameterLines(1, "10", "8000", "-15")
                                                                            + rotateBy("33.3") + kRebuild;
    }
    void theAngleNeverDriftsInItsLastDigit()
    {
        QFETCH(QString, edits);
        LayoutState s = LayoutSupport::replayed(startLayout(), edits);
        const QString first = QString::fromUtf8(LayoutWriter::write(s));
        QString previous = first;
        // Each round loads what the round before has written, but compares with the very first
        // text, so that small changes cannot add up unnoticed.
        for (int round = 0; round < 5; ++round) {
            s = LayoutSupport::replayed(startLayout(), previous);
            const QString again = QString::fromUtf8(LayoutWriter::write(s));
            CHECKED(compareTexts(again, first));
            previous = again;
        }
    }

    // Random layouts of every type with random edits by hand, saved, loaded
    // and saved again. The edits go through the moves that typing into a
    // field makes, or through crystal lines that are replayed.
    void randomLayoutsComeBack_data()
    {
        QTest::addColumn<bool>("anyPrecision");
        QTest::addColumn<QList<int>>("types");
        QTest::newRow("types 1 to 4 and 6, values typed as the fields show them")
            << false << QList<int>{1, 2, 3, 4, 6};
        // Types 5 and 7 occur only in this row, and only here can Rotate All be switched on.
        QTest::newRow("all seven types turned, angles of any precision") << true << QList<int>{1, 2, 3, 4, 5, 6, 7};
    }
    void randomLayoutsComeBack()
    {
        QFETCH(bool, anyPrecision);
        QFETCH(QList<int>, types);
        // A fixed seed for each row, so a layout that fails comes back on the next run. All draws
        // share this one generator: adding or removing a draw changes every layout after it.
        QRandomGenerator random(anyPrecision ? 20240611u : 20240610u);
        const int presets = int(CrystalPresets::all().size());
        for (int n = 0; n < 250; ++n) {
            LayoutState s = startLayout();
            if (random.bounded(3) == 0) {
                // The upper bound of bounded is excluded, so h runs from 1 to 4 and k and l from 0
                // to 4. As h is at least 1, the indices are never 0 0 0, which name no plane.
                s.lattice.h = QString::number(random.bounded(1, 5));
                s.lattice.k = QString::number(random.bounded(0, 5));
                s.lattice.l = QString::number(random.bounded(0, 5));
                s.lattice.select(random.bounded(presets));
                // Read last, after the indices and the preset are set. The typed moves compute
                // with s.d, so a stale value would not fit the lattice that is saved.
                s.d = s.lattice.spacingValue();
            }
            ParamFields p = s.params;
            p.type = types[random.bounded(int(types.size()))];
            // From 0 to 24 crystals. With none, the loop of edits below is skipped, because there
            // is no index to draw.
            p.num = QString::number(random.bounded(0, 25));
            // The 'g' format drops trailing zeros, so 8000.50 is entered as 8000.5.
            p.startE = QString::number(typed(random, 4000, 20000, random.bounded(0, 3)), 'g', 12);
            p.dE = QString::number(typed(random, -300, 300, random.bounded(0, 2)), 'g', 12);
            p.dX = QString::number(typed(random, -5, 20, 2), 'g', 12);
            p.dY = QString::number(typed(random, 0.1, 10, 2), 'g', 12);
            p.length = QString::number(typed(random, 0.5, 20, 3), 'g', 12);
            if (anyPrecision && random.bounded(2)) {
                p.rotateAll = true;
                p.rotateAllDeg = QString::number(typed(random, -179.9, 180, 4), 'g', 12);
            }
            s = LayoutSupport::built(s, p);
            // Stays bound to s through the whole loop: the replay further down assigns to the same
            // object, so later moves see its result.
            Typist type{s};
            QString lines;
            const int count = int(s.crystals.size());
            for (int e = 0; count > 0 && e < 8; ++e) {
                const int i = random.bounded(count);
                const int decimals = anyPrecision ? 12 : -1;
                // With -1 as decimals a value gets as many as its field shows, otherwise twelve.
                // The extra digits reach the layout only through the direct moves, as the crystal
                // lines are formatted with the field's own number.
                const auto value = [&](double low, double high, int shown) {
                    return typed(random, low, high, decimals < 0 ? shown : decimals);
                };
                // Drawn for every edit, though the last two cases ignore it and always go through
                // a line.
                const bool asLine = random.bounded(2) == 0;
                switch (random.bounded(7)) {
                case 0: {
                    const double v = value(-100, 100, 5);
                    // The cast to void is needed because both branches of the conditional must
                    // have the same type, and the move returns nothing.
                    asLine ? void(lines += crystalLine("# Crystal Pos X      : ", i, QString::number(v, 'f', 5)))
                           : type.x(i, v);
                    break;
                }
                case 1: {
                    const double v = value(-100, 100, 5);
                    asLine ? void(lines += crystalLine("# Crystal Pos Y      : ", i, QString::number(v, 'f', 5)))
                           : type.y(i, v);
                    break;
                }
                case 2: {
                    double v = value(-180, 180, 6);
                    // Rounding to six decimals can turn -179.9999998 into -180. That is the same
                    // direction as 180, which is used in its place.
                    if (v <= -180)
                        v = 180;
                    asLine ? void(lines += crystalLine("# Crystal Deg        : ", i, QString::number(v, 'f', 6)))
                           : type.deg(i, v);
                    break;
                }
                case 3: {
                    // One energy in four is negative. The low end, with a narrow spacing, also
                    // yields energies that no angle can reach.
                    const double v = (random.bounded(4) == 0 ? -1 : 1) * value(1500, 25000, 4);
                    asLine ? void(lines += crystalLine("# Crystal Energy     : ", i, QString::number(v, 'f', 4)))
                           : type.energy(i, v);
                    break;
                }
                case 4: {
                    // The range includes negative lengths, and rounding can also give exactly
                    // zero.
                    const double v = value(-2, 20, 5);
                    asLine ? void(lines += crystalLine("# Crystal Length     : ", i, QString::number(v, 'f', 5)))
                           : type.length(i, v);
                    break;
                }
                case 5: lines += crystalLine("# Crystal In Beam C  : ", i, QStringLiteral(" note %1").arg(e)); break;
                default: lines += crystalLine("# Crystal Beam Width : ", i, QStringLiteral("%1").arg(random.bounded(99)));
                }
                // Lines and moves in their order of coming.
                if (!lines.isEmpty()) {
                    // Applied at once, so lines never holds more than one edit. Collected until
                    // the end, a line would come after moves drawn later, and a turn and a shift
                    // of the same crystal could change places.
                    s = LayoutSupport::replayed(s, lines);
                    lines.clear();
                }
            }
            s.comment = QStringLiteral("random layout %1, type %2 — 試験").arg(n).arg(p.type);
            checkRoundTrip(s);
            // A failed check inside checkRoundTrip leaves only that helper, not this function.
            // Without this test the loop would go on and bury the first failure under later
            // layouts.
            if (QTest::currentTestFailed()) {
                qWarning().noquote() << "layout" << n << "as first saved:\n" << QString::fromUtf8(LayoutWriter::write(s));
                return;
            }
        }
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file; without it the meta-object code would be missing when linking.
KIRONDEL_MODEL_TEST_MAIN(TstLayoutRoundTrip)
#include "tst_layoutroundtrip.moc"
