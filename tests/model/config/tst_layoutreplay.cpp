/*
 * Feeds lines of layout text to the replay and compares the layout state that comes out with the
 * start layout or with one built directly from parameters. Qt Test runs the slots in pairs: a slot
 * ending in _data fills a table, and the slot of the same name runs once per row, fetching the
 * columns by name and type. The replay helper also returns a rebuild counter, so a test can tell a
 * line that did nothing from one that rebuilt the same crystals. The expected values are field
 * texts as printed, blanks included, so widths and decimals matter as much as the numbers. Each
 * test starts from its own startLayout() or typeOne(), and no state passes from one test to the
 * next.
 */
#include <QStringList>
#include <cmath>

#include "model/config/LayoutReplay.h"
#include "model/physics/CrystalCell.h"
#include "model/config/LayoutWriter.h"
#include "model/config/LineReader.h"
#include "model/optics/CrystalPresets.h"
#include "model/optics/CrystalSurface.h"
#include "model/geometry/BraggLaw.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

#include "LayoutLines.h"

using LayoutLines::compareStates;
using LayoutLines::crystalLine;
using LayoutLines::line;
using LayoutLines::replay;
using LayoutLines::withFields;
using LayoutSupport::fields;
using LayoutSupport::startLayout;

namespace {

// The same value that typeOne() loads through its Lattice Spacing line. Expected angles and
// energies are worked out with this constant while the replay uses the loaded text, so the two
// must be changed together.
constexpr double kD = 3.13553;

// Eleven characters wide with six decimals, the form the Deg text of a crystal has: 20 gives two
// blanks and then 20.000000. Comparisons are on whole strings, so a changed width fails them even
// where the number is right.
QString degText(double angle)
{
    return QString::asprintf("%11.6f", angle);
}
// Ten characters wide with four decimals: 8000 gives one leading blank and 8000.0000. A longer
// number widens the text rather than being cut, as with the twelve characters of -113284.4296.
QString energyText(double energy)
{
    return QString::asprintf("%10.4f", energy);
}

// Type 1 with E0 8000, dE 100, dY 1, three crystals, d = 3.13553: angles
// 14.308084, 14.127748, 13.951947, centres (0, 0), (3.94693, 1), (7.94602, 2).
LayoutState typeOne()
{
    // The New Layout line has to come last. The type line rebuilds as soon as it switches from
    // type 3 to 1, but with the energy step and count known by then; the final rebuild is what
    // takes in the step of 100 and the three crystals.
    return LayoutSupport::replayed(startLayout(), line("# Lattice Spacing    : ", "3.13553")
                                                      + line("# Selected Type 1    : ", "1")
                                                      + line("# Delta Energy       : ", "100")
                                                      + line("# Number of Crystals : ", "3")
                                                      + line("# New Layout         : ", "0"));
}

// A layout that differs from the start in every panel: Ge, type 5 turned
// by 7.5 degrees, seven crystals, one of them changed by hand, a comment.
QByteArray wellFormed()
{
    LayoutState s = startLayout();
    // Preset 1 is Ge, while the start layout has preset 0 selected, so a replay of these bytes has
    // to change the preset as well.
    s.lattice.select(1);
    s.lattice.h = QStringLiteral("2");
    s.lattice.k = QStringLiteral("2");
    s.lattice.l = QStringLiteral("0");
    // Has to follow the three indices, because the spacing depends on them; called earlier it
    // would belong to the old reflection.
    s.lattice.calcSpacing();
    ParamFields p = LayoutSupport::params(5, QStringLiteral("7"), QStringLiteral("9000"), QStringLiteral("-20"));
    p.rotateAll = true;
    p.rotateAllDeg = QStringLiteral("7.5");
    p.dX = QStringLiteral("3.5");
    p.length = QStringLiteral("6");
    s = LayoutSupport::built(s, p);
    // The edit goes to the surface, and refreshed() then derives the row's texts from it. It needs
    // the spacing in force because the energy text depends on it. Without the refresh the texts
    // would still show the length from before the edit.
    CrystalSurface::setLength(s.crystals[3].surface, 7.25);
    s.crystals[3].refreshed(s.d);
    s.comment = QStringLiteral("well formed, type 5");
    return LayoutWriter::write(s);
}

QByteArray withLineEnds(QByteArray bytes, const QByteArray& end)
{
    // The array is taken by value, so the caller's bytes stay as they were. The new line end may
    // itself contain line feeds, as in the row with blank lines between: replace() does not search
    // again in what it has just inserted.
    bytes.replace("\n", end);
    return bytes;
}

}

// Replaying the lines of a layout file onto a layout: each line to the state
// reached so far, with the effect that line has on the panels.
class TstLayoutReplay : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Each row is close to a line that would be accepted. Keys match character by character, with
    // their case, their padding and their closing blank, and a crystal index is plain decimal
    // digits without sign, padding or leading zero.
    void linesThatMatchNoKeyChangeNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown key") << "# Unknown Key        : 5";
        QTest::newRow("no key at all") << "Start Energy 7000";
        QTest::newRow("empty line") << "";
        QTest::newRow("blanks") << "     ";
        QTest::newRow("no blank after #") << "#Start Energy        : 7000";
        QTest::newRow("lower case") << "# start energy       : 7000";
        QTest::newRow("name padded one short") << "# Start Energy      : 7000";
        QTest::newRow("leading blank") << " # Start Energy       : 7000";
        QTest::newRow("tab for the last blank") << "# Start Energy       :\t7000";
        QTest::newRow("key without its last blank") << "# Comment            :";
        QTest::newRow("type 8") << "# Selected Type 8    : 1";
        // The start layout has ten crystals, numbered 0 to 9, so 10 is the first index without a
        // crystal.
        QTest::newRow("index equal to the count") << "# Crystal Pos X      : 10 : 5";
        QTest::newRow("index far beyond") << "# Crystal Pos X      : 999 : 5";
        QTest::newRow("largest int index") << "# Crystal Pos X      : 2147483647 : 5";
        // These values catch an index that wraps in 32 bits. 2147483648 would turn negative, and
        // 4294967297 is 2^32 + 1, which cut to 32 bits is 1 and would change crystal 1.
        QTest::newRow("index 2^31") << "# Crystal Pos X      : 2147483648 : 5";
        QTest::newRow("index 2^32 + 1") << "# Crystal Length     : 4294967297 : 5";
        QTest::newRow("index beyond 64 bits") << "# Crystal Pos X      : 99999999999999999999 : 5";
        // A lenient number parser would read these as 7, 1 and 0, and those crystals exist. The
        // layout would then change, so the rows show that the form of the index counts and not
        // just its value.
        QTest::newRow("leading zeros") << "# Crystal Pos X      : 007 : 5";
        QTest::newRow("leading zero") << "# Crystal Pos X      : 01 : 5";
        QTest::newRow("double zero") << "# Crystal Deg        : 00 : 5";
        QTest::newRow("negative index") << "# Crystal Pos X      : -1 : 5";
        QTest::newRow("minus zero") << "# Crystal Pos X      : -0 : 5";
        QTest::newRow("plus sign") << "# Crystal Energy     : +1 : 9000";
        QTest::newRow("blank before the index") << "# Crystal Pos X      :  1 : 5";
        QTest::newRow("blank after the index") << "# Crystal Pos X      : 1  : 5";
        QTest::newRow("no blank before the colon") << "# Crystal Pos X      : 1: 5";
        QTest::newRow("no blank after the colon") << "# Crystal Pos X      : 1 :5";
        QTest::newRow("no separator") << "# Crystal Pos X      : 1 5";
        QTest::newRow("index only") << "# Crystal Pos Y      : 1";
        QTest::newRow("no index") << "# Crystal Pos Y      :  : 5";
        QTest::newRow("index in hex") << "# Crystal Pos X      : 0x1 : 5";
        QTest::newRow("index as a float") << "# Crystal Pos X      : 1.0 : 5";
        // Both this digit and the one in the next row are decimal digits to Unicode, with the
        // value 1, so a check by QChar::isDigit would let them through to crystal 1. The index has
        // to be tested against 0 to 9 alone.
        QTest::newRow("full-width digit") << "# Crystal Pos X      : １ : 5";
        QTest::newRow("Arabic-Indic digit") << "# Crystal Pos X      : ١ : 5";
        QTest::newRow("unknown crystal key") << "# Crystal Pos Z      : 1 : 5";
    }
    void linesThatMatchNoKeyChangeNothing()
    {
        QFETCH(QString, line);
        LayoutState start = startLayout();
        // A comment that is not empty makes a wrong match visible: the row with the Comment key
        // short of its last blank would empty it if it were taken for the key.
        start.comment = QStringLiteral("kept");
        // The line feed is added here, so the row with the empty line is a text of one empty line
        // and not an empty text.
        const LayoutLines::Replayed r = replay(start, line + QLatin1Char('\n'));
        CHECKED(compareStates(r.state, start));
        // An unchanged state alone would not be enough, since a rebuild from the same parameters
        // gives the same crystals. The counters show that no such work was done.
        QCOMPARE(r.rebuilds, 0);
        QCOMPARE(r.placed, 0);
    }

    // A crystal line reaches only the crystal of its index: the line of
    // crystal 12 is not one of crystal 1's, nor crystal 1's one of 12's.
    void aCrystalLineReachesOnlyItsCrystal_data()
    {
        // 1 and 2 are the digits of 12, so an index compared by its beginning or its end would
        // confuse these crystals.
        QTest::addColumn<int>("index");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("12") << 12;
    }
    void aCrystalLineReachesOnlyItsCrystal()
    {
        QFETCH(int, index);
        // Thirteen crystals make 12 a valid index; with the ten of the start layout its line would
        // match nothing.
        const LayoutState start = LayoutSupport::built(startLayout(), LayoutSupport::params(3, "13"));
        QCOMPARE(start.crystals.size(), 13);
        const LayoutState after =
            LayoutSupport::replayed(start, crystalLine("# Crystal Pos X      : ", index, QStringLiteral("77")));
        const QString i = QString::number(index);
        // withFields() gives the start's texts with one entry replaced, so this covers the changed
        // text and the texts of the rest of the layout at once. The value is padded to eleven
        // characters.
        QCOMPARE(fields(after), withFields(fields(start), {i + " X=   77.00000"}));
        // Goes beyond the printed texts: the other rows themselves must be equal, so a change too
        // small to show in the printed decimals is not passed over where the row's comparison sees
        // it.
        for (qsizetype k = 0; k < after.crystals.size(); ++k) {
            if (k != index)
                QVERIFY2(after.crystals[k] == start.crystals[k], qPrintable(QString::number(k)));
        }
    }

    // Each line applies to the state reached so far: a rebuild replaces the
    // crystals with those of the parameters read before it, a crystal line
    // reaches the crystals that exist when it comes, and parameters read
    // after the last rebuild are only shown.
    void eachLineAppliesToTheStateReachedSoFar_data()
    {
        // An empty x11 column does not mean that crystal 11 is left unchecked. Where it exists,
        // the loop in the test then expects it exactly as the rebuild places it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shownNum");
        QTest::addColumn<QString>("x11");   // the X of crystal 11 afterwards, if it exists
        QTest::addColumn<bool>("firstMoved"); // crystal 0 keeps the edit to X 55
        // Crystal 11 is not among the ten crystals of the start layout. Its line takes effect only
        // after a rebuild with twelve, which makes the order of the lines visible in the result.
        const QString x11 = QStringLiteral("# Crystal Pos X      : 11 : 66\n");
        const QString x0 = QStringLiteral("# Crystal Pos X      : 0 : 55\n");
        const QString num12 = QStringLiteral("# Number of Crystals : 12\n");
        const QString num4 = QStringLiteral("# Number of Crystals : 4\n");
        const QString rebuild = QStringLiteral("# New Layout         : 0\n");
        QTest::newRow("rebuild, then the line") << num12 + rebuild + x11 << 12 << "12" << "   66.00000" << false;
        QTest::newRow("the line, then the rebuild") << x11 + num12 + rebuild << 12 << "12" << "" << false;
        QTest::newRow("count shown only, the line before the rebuild")
            << num12 + x11 + rebuild << 12 << "12" << "" << false;
        // The rebuild is made of the count read before it, not of the one shown at the crystal line.
        QTest::newRow("a count after the rebuild does not count")
            << num12 + rebuild + num4 + x11 << 12 << "4" << "   66.00000" << false;
        // Without a New Layout line the count field shows 4 while ten crystals remain. Crystal 0
        // exists and moves to 55; index 11 is beyond the ten and its line is passed over.
        QTest::newRow("no rebuild: the old crystals take the lines")
            << num4 + x0 + x11 << 10 << "4" << "" << true;
        // The rebuild uses the unchanged count of 10 and puts crystal 0 back where the parameters
        // place it. In the next row the same two lines come in reverse order and the edit to 55
        // stays.
        QTest::newRow("a crystal edit before a rebuild is lost") << x0 + rebuild << 10 << "10" << "" << false;
        QTest::newRow("a crystal edit after a rebuild stays") << rebuild + x0 << 10 << "10" << "" << true;
    }
    void eachLineAppliesToTheStateReachedSoFar()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, shownNum);
        QFETCH(QString, x11);
        QFETCH(bool, firstMoved);
        const LayoutState start = startLayout();
        const LayoutState after = LayoutSupport::replayed(start, text);
        QCOMPARE(after.crystals.size(), count);
        QCOMPARE(after.params.num, shownNum);
        if (!x11.isEmpty())
            QCOMPARE(after.crystals[11].text(CrystalRow::X), x11);
        // Every other crystal is as the rebuild of its count places it.
        const LayoutState rebuilt = LayoutSupport::built(start, LayoutSupport::params(3, QString::number(count)));
        // The reference is built directly from the count in the table, which is the number of
        // crystals and not the count shown. In the row with num4 after the rebuild that is 12,
        // although the field reads 4.
        for (int k = 0; k < count; ++k) {
            // Leaves out the crystals that a line has moved; their X is compared separately,
            // before the loop for crystal 11 and after it for crystal 0.
            if ((k == 11 && !x11.isEmpty()) || (k == 0 && firstMoved))
                continue;
            QVERIFY2(after.crystals[k] == rebuilt.crystals[k], qPrintable(QString::number(k)));
        }
        QCOMPARE(after.crystals[0].text(CrystalRow::X), firstMoved ? "   55.00000" : rebuilt.crystals[0].text(CrystalRow::X));
    }

    // No layout holds more than 1000 crystals: a rebuild of a larger count
    // builds 1000 and the count field shows what was built. A count that is
    // no 32-bit integer reads as 0 (and type 3 builds its one crystal).
    void theCountIsBoundedByTheLargestLayout_data()
    {
        // The bound acts at the rebuild and not when the line is read. That is why 1001 is
        // rewritten to 1000 in the row with a rebuild and stays 1001 in the row without one.
        QTest::addColumn<QString>("num");
        QTest::addColumn<bool>("rebuild");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1000") << "1000" << true << 1000 << "1000";
        QTest::newRow("1001") << "1001" << true << 1000 << "1000";
        QTest::newRow("the largest int") << "2147483647" << true << 1000 << "1000";
        // 4294967296 is 2^32. It does not fit an int and is read as 0, so one crystal is built,
        // but the text stays as it was. Only a text that reads as an integer is replaced by the
        // number built.
        QTest::newRow("beyond 32 bits") << "4294967296" << true << 1 << "4294967296";
        QTest::newRow("1001, no rebuild") << "1001" << false << 10 << "1001";
    }
    void theCountIsBoundedByTheLargestLayout()
    {
        QFETCH(QString, num);
        QFETCH(bool, rebuild);
        QFETCH(int, count);
        QFETCH(QString, shown);
        // The count has to come before the New Layout line, since a rebuild takes the parameters
        // read so far.
        const LayoutState s = LayoutSupport::replayed(startLayout(), "# Number of Crystals : " + num + "\n"
                                                                         + (rebuild ? "# New Layout         : 0\n" : ""));
        QCOMPARE(s.crystals.size(), count);
        QCOMPARE(s.params.num, shown);
    }

    // A file of the one Start Energy line sets the field's text and builds
    // nothing, whichever way its line ends.
    void theStartEnergyLineAloneOnlySetsTheText_data()
    {
        // The same line with four endings. A carriage return that was taken for part of the line
        // would end up in the field's text and fail the comparison with 7000.
        QTest::addColumn<QString>("text");
        QTest::newRow("line feed") << "# Start Energy       : 7000\n";
        QTest::newRow("carriage return and line feed") << "# Start Energy       : 7000\r\n";
        QTest::newRow("carriage return") << "# Start Energy       : 7000\r";
        QTest::newRow("no line end") << "# Start Energy       : 7000";
    }
    void theStartEnergyLineAloneOnlySetsTheText()
    {
        QFETCH(QString, text);
        const LayoutState start = startLayout();
        const LayoutLines::Replayed r = replay(start, text);
        // A copy of the start with one text changed, so the comparison also shows that the
        // crystals and the other fields stayed. Their energies still belong to the old start
        // energy, because no rebuild took place.
        LayoutState expected = start;
        expected.params.startE = QStringLiteral("7000");
        CHECKED(compareStates(r.state, expected));
        QCOMPARE(r.rebuilds, 0);
        QCOMPARE(r.placed, 0);
    }

    // Every field line sets its field's text as it stands, blanks included,
    // and nothing else.
    void aFieldLineSetsItsText_data()
    {
        // The Lattice Spacing key has no row here, because its line does more than set a text: it
        // also puts the spacing in force, as theLoadedSpacingConvertsTheEnergies() shows.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("lattice constant") << "# Lattice Constant   : " << "LatticeC";
        QTest::newRow("index h") << "# Lattice Index h    : " << "IndexH";
        QTest::newRow("index k") << "# Lattice Index k    : " << "IndexK";
        QTest::newRow("index l") << "# Lattice Index l    : " << "IndexL";
        // This key sets the degrees, while the check box has the key of theRotateAllLine(), which
        // is spelt differently. Both are matched as they stand, so changing the spelling of either
        // would turn its lines into unknown ones.
        QTest::newRow("rotate all degrees") << "# Ratate All [deg]   : " << "RotateAllDeg";
        QTest::newRow("start energy") << "# Start Energy       : " << "StartE";
        QTest::newRow("delta energy") << "# Delta Energy       : " << "DE";
        QTest::newRow("number of crystals") << "# Number of Crystals : " << "Num";
        QTest::newRow("delta x") << "# Delta X            : " << "DX";
        QTest::newRow("delta y") << "# Delta Y            : " << "DY";
        QTest::newRow("length") << "# Length             : " << "Length";
        QTest::newRow("comment") << "# Comment            : " << "Comment";
    }
    void aFieldLineSetsItsText()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        const LayoutState start = startLayout();
        // A number with blanks around it, a text that is no number, and nothing at all: the line
        // neither trims nor checks its value, and the text is interpreted only when it is used.
        for (const QString& value : {QStringLiteral("  12.5 "), QStringLiteral("many"), QString()}) {
            const LayoutLines::Replayed r = replay(start, key + value + QLatin1Char('\n'));
            QCOMPARE(fields(r.state), withFields(fields(start), {field + QLatin1Char('=') + value}));
            QCOMPARE(r.rebuilds, 0);
            // A new text in a parameter or lattice field leaves the crystals alone until a
            // rebuild.
            QCOMPARE(r.state.crystals, start.crystals);
        }
    }

    // The comment is whatever follows the key up to the line end, blanks included, and a later
    // comment line replaces an earlier one.
    void theCommentLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("comment");
        QTest::newRow("empty") << QByteArray("# Comment            : \n") << QString();
        QTest::newRow("Japanese") << QStringLiteral("# Comment            : 分光結晶の配置（試験）\n").toUtf8()
                                  << QStringLiteral("分光結晶の配置（試験）");
        // The first character lies outside the 16-bit range: four bytes in UTF-8 and two units in
        // a QString. Decoding has to keep the pair together for the text to come back equal.
        QTest::newRow("beyond the basic plane") << QStringLiteral("# Comment            : 𝛉 = 14.3°\n").toUtf8()
                                                << QStringLiteral("𝛉 = 14.3°");
        QTest::newRow("blanks kept") << QByteArray("# Comment            :   padded  \n") << QStringLiteral("  padded  ");
        // Keys are looked for at the start of a line, so one inside the comment is plain text and
        // the start energy keeps its value.
        QTest::newRow("looks like a key") << QByteArray("# Comment            : # Start Energy       : 1\n")
                                          << QStringLiteral("# Start Energy       : 1");
        QTest::newRow("the last of two") << QByteArray("# Comment            : one\n# Comment            : two\n")
                                         << QStringLiteral("two");
    }
    void theCommentLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, comment);
        LayoutState start = startLayout();
        // The old comment makes the row with the empty value meaningful: the line has to clear it,
        // not leave it.
        start.comment = QStringLiteral("old comment");
        // The rows are bytes, so they pass through decode() first, as the contents of a file
        // would.
        const LayoutLines::Replayed r = replay(start, LayoutReplay::decode(bytes));
        LayoutState expected = start;
        expected.comment = comment;
        CHECKED(compareStates(r.state, expected));
        // A comment line comes last in each row. theLastLine_data() has the rows in which the text
        // ends with something else.
        QVERIFY(r.endedWithComment);
        // It comes back written as it was read.
        QVERIFY(LayoutWriter::write(r.state).endsWith(bytes.mid(bytes.lastIndexOf("# Comment"))));
    }

    // Each of the seven type lines acts on the button of its own number and
    // the layout is rebuilt for that type (twice, once for the button that
    // goes off and once for the one that comes on).
    void eachTypeLineActsOnItsOwnButton_data()
    {
        // The start layout has type 3 checked, so the row for type 3 is the one in which no button
        // changes.
        QTest::addColumn<int>("type");
        for (int t = 1; t <= 7; ++t)
            QTest::addRow("type %d", t) << t;
    }
    void eachTypeLineActsOnItsOwnButton()
    {
        QFETCH(int, type);
        const LayoutState start = startLayout();
        QCOMPARE(start.params.type, 3);
        QString text;
        for (int t = 1; t <= 7; ++t)
            text += QStringLiteral("# Selected Type %1    : %2\n").arg(t).arg(t == type ? 1 : 0);
        const LayoutLines::Replayed r = replay(start, text);
        QCOMPARE(r.state.params.type, type);
        ParamFields p = start.params;
        p.type = type;
        // The two rebuilds on the way must leave no trace: the outcome has to equal one direct
        // build with the new type.
        CHECKED(compareStates(r.state, LayoutSupport::built(start, p)));
        // For type 3 its own line checks a button that is already on, so nothing is rebuilt.
        QCOMPARE(r.rebuilds, type == 3 ? 0 : 2);
    }

    // Only the value 1 checks a button, and the checked button cannot be
    // unchecked: nothing changes.
    void typeLinesThatCheckNothing_data()
    {
        // Type 3 is on at the start, so its rows try to switch it off or check it again. The rows
        // for types 6 and 7 would change the layout if their value were accepted.
        QTest::addColumn<QString>("text");
        QTest::newRow("checked type set to 0") << "# Selected Type 3    : 0\n";
        QString allZero;
        for (int t = 1; t <= 7; ++t)
            allZero += QStringLiteral("# Selected Type %1    : 0\n").arg(t);
        QTest::newRow("every type 0") << allZero;
        QTest::newRow("checked type again") << "# Selected Type 3    : 1\n";
        QTest::newRow("value 2") << "# Selected Type 6    : 2\n";
        // This value and the one with more text after it begin with 1, so a test of the first
        // character would take them. The row with 1.0 would pass if the value were read as a
        // floating-point number.
        QTest::newRow("value 11") << "# Selected Type 6    : 11\n";
        QTest::newRow("value 1.0") << "# Selected Type 6    : 1.0\n";
        QTest::newRow("value yes") << "# Selected Type 6    : yes\n";
        QTest::newRow("value 1 and more") << "# Selected Type 6    : 1 and more\n";
        QTest::newRow("empty value") << "# Selected Type 7    : \n";
    }
    void typeLinesThatCheckNothing()
    {
        QFETCH(QString, text);
        const LayoutState start = startLayout();
        const LayoutLines::Replayed r = replay(start, text);
        CHECKED(compareStates(r.state, start));
        QCOMPARE(r.rebuilds, 0);
    }

    // The number is read as the panel reads a number: blanks around it do not count.
    void aTypeValueWithBlanksStillChecks()
    {
        const LayoutState start = startLayout();
        // The key ends with one blank, so the value here is a 1 with a blank on each side. This
        // differs from the index of a crystal line, where an extra blank makes the line match
        // nothing.
        const LayoutLines::Replayed r = replay(start, QStringLiteral("# Selected Type 5    :  1 \n"));
        QCOMPARE(r.state.params.type, 5);
        QCOMPARE(r.rebuilds, 2);
    }

    // The line works as a check box: 1 checks it, other values uncheck it, and a rebuild follows
    // only when that changes its state.
    void theRotateAllLine_data()
    {
        QTest::addColumn<QString>("values"); // the Rotate All lines, one value each
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("rebuilds");
        QTest::newRow("1") << "1" << true << 1;
        QTest::newRow("0") << "0" << false << 0;
        QTest::newRow("2") << "2" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        // The second 1 finds the box already checked and causes no rebuild. In the two rows after
        // it the second line does switch the box off, which gives the second rebuild.
        QTest::newRow("1 twice") << "1,1" << true << 1;
        QTest::newRow("1, then 0") << "1,0" << false << 2;
        QTest::newRow("1, then 2") << "1,2" << false << 2;
    }
    void theRotateAllLine()
    {
        QFETCH(QString, values);
        QFETCH(bool, checked);
        QFETCH(int, rebuilds);
        const LayoutState start = startLayout();
        // The degrees have to be known before the box is checked, because the rebuild happens on
        // the line that checks it. Read after it, the 10 degrees would only be shown.
        QString text = QStringLiteral("# Ratate All [deg]   : 10\n");
        // Splitting an empty string gives one empty part, so the row with no value still sends one
        // Rotate All line.
        for (const QString& v : values.split(QLatin1Char(',')))
            text += "# Rotate All         : " + v + "\n";
        const LayoutLines::Replayed r = replay(start, text);
        ParamFields p = start.params;
        p.rotateAllDeg = QStringLiteral("10");
        p.rotateAll = checked;
        // With the box off at the end the crystals have to be back at their places in the start
        // layout, although the degrees field now reads 10. That is why the parameters are set
        // separately on the next line.
        LayoutState expected = checked ? LayoutSupport::built(start, p) : start;
        expected.params = p;
        CHECKED(compareStates(r.state, expected));
        QCOMPARE(r.rebuilds, rebuilds);
        // The rotation is added to the crystal's own angle; it does not replace it.
        if (checked)
            QCOMPARE(r.state.crystals[0].text(CrystalRow::Deg), degText(start.crystals[0].surface.angleDeg + 10));
    }

    // The Lattice Spacing line puts its spacing in force: the rebuild and the
    // energy lines after it convert with the loaded spacing.
    void theLoadedSpacingConvertsTheEnergies()
    {
        const LayoutState start = startLayout();
        // Indices and spacing are loaded without a rebuild, so the new spacing is in force while
        // the crystals are still the old ones.
        const LayoutState lattice = LayoutSupport::replayed(start,
            QStringLiteral("# Lattice Index h    : 3\n# Lattice Index k    : 3\n# Lattice Index l    : 3\n"
                           "# Lattice Spacing    : 1.04521\n"));
        QCOMPARE(lattice.d, 1.04521);
        QCOMPARE(lattice.lattice.spacing, QStringLiteral("1.04521"));
        QCOMPARE(lattice.crystals, start.crystals);

        // Crystal 0 is rebuilt and then set to 9000 by its own line, while crystal 1 shows what
        // the rebuild alone did. Both have to be converted with 1.04521.
        const LayoutState after = LayoutSupport::replayed(lattice,
            QStringLiteral("# New Layout         : 0\n# Crystal Energy     : 0 : 9000\n"));
        QCOMPARE(after.d, 1.04521);
        QCOMPARE(after.crystals[0].text(CrystalRow::Deg), degText(braggAngle(9000, 1.04521)));
        QCOMPARE(after.crystals[0].text(CrystalRow::Energy), QStringLiteral(" 9000.0000"));
        // One step of 15 below the start energy of 8000. A rebuild fixes the energies from the
        // parameters and derives the angles, so this energy is the same for both spacings and only
        // the angle tells which one was used.
        QCOMPARE(after.crystals[1].text(CrystalRow::Energy), QStringLiteral(" 7985.0000"));
        QCOMPARE(after.crystals[1].text(CrystalRow::Deg), degText(braggAngle(7985, 1.04521)));
    }

    // The spacing of a rebuild is the one in force at the rebuild, and a
    // crystal line converts with the one in force at that line.
    void aSpacingLoadedAfterTheRebuild()
    {
        const LayoutState start = startLayout();
        // The reverse order of the test before. The rebuild still uses the old spacing, so crystal
        // 1 comes out exactly as in the start layout, and only crystal 0, whose line comes after
        // the spacing, is converted with 1.04521.
        const LayoutState after = LayoutSupport::replayed(start,
            QStringLiteral("# New Layout         : 0\n# Lattice Spacing    : 1.04521\n"
                           "# Crystal Energy     : 0 : 9000\n"));
        QCOMPARE(after.crystals[1], start.crystals[1]);
        QCOMPARE(after.crystals[1].text(CrystalRow::Energy), QStringLiteral(" 7985.0000"));
        QCOMPARE(after.crystals[0].text(CrystalRow::Deg), degText(braggAngle(9000, 1.04521)));
        QCOMPARE(after.crystals[0].text(CrystalRow::Energy), QStringLiteral(" 9000.0000"));
    }

    // Selecting another preset fills in its constant and the spacing of the
    // indices shown, puts that spacing in force and rebuilds; an index that
    // names no preset, or the one already selected, changes nothing.
    void theSelectedCrystalLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("selected"); // -1: nothing changes
        // Taken from the preset table, so the rows for the last preset and for the first index
        // beyond it keep their meaning when presets are added.
        const int count = int(CrystalPresets::all().size());
        QTest::newRow("Ge") << "1" << 1;
        QTest::newRow("Ge, blanks around") << " 1 " << 1;
        QTest::newRow("the last preset") << QString::number(count - 1) << count - 1;
        QTest::newRow("the one selected") << "0" << -1;
        QTest::newRow("the preset count") << QString::number(count) << -1;
        QTest::newRow("far beyond") << "99" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("not a number") << "Ge" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void theSelectedCrystalLine()
    {
        QFETCH(QString, value);
        QFETCH(int, selected);
        LayoutState start = startLayout();
        // Only the three texts change here; the spacing and d keep their values. A spacing that
        // fits 2 2 0 afterwards can therefore only come from the replayed line.
        start.lattice.h = QStringLiteral("2");
        start.lattice.k = QStringLiteral("2");
        start.lattice.l = QStringLiteral("0");
        const LayoutLines::Replayed r = replay(start, "# Selected Crystal   : " + value + "\n");
        if (selected < 0) {
            CHECKED(compareStates(r.state, start));
            QCOMPARE(r.rebuilds, 0);
            return;
        }
        const CrystalPresets::Preset& preset = CrystalPresets::all()[selected];
        QCOMPARE(r.state.lattice.selected, selected);
        // The field shows six significant digits, and the expected text is formatted the same way
        // from the preset's full value.
        QCOMPARE(r.state.lattice.latticeC, QString::number(preset.latticeConstant, 'g', 6));
        QCOMPARE(r.state.lattice.spacing,
                 QString::number(Physics::spacing(preset.xraylibName, preset.cell, preset.latticeConstant, 2, 2, 0),
                                 'g', 6));
        // The spacing in force is the number read back from the shown text and not the unrounded
        // result. A saved file, which holds the text, thus gives the same value when it is loaded.
        QCOMPARE(r.state.d, r.state.lattice.spacing.toDouble());
        QCOMPARE(r.rebuilds, 1);
        LayoutState expected = start;
        // The lattice part was checked field by field above, so it can be taken over here. What
        // remains to be shown is that the crystals are those of the start parameters built on this
        // lattice.
        expected.lattice = r.state.lattice;
        CHECKED(compareStates(r.state, LayoutSupport::built(expected, start.params)));
    }

    // Every key followed by nothing: each field it names is emptied, the
    // empty count gives the one crystal that type 3 always has, and the
    // empty spacing reads as 0, so that no energy can be reflected.
    void keysWithoutValuesEmptyTheirFields()
    {
        QString text;
        for (const QString& key : LayoutLines::keys())
            text += key + QLatin1Char('\n');
        LayoutState start = startLayout();
        start.comment = QStringLiteral("to be emptied");
        const LayoutState s = LayoutSupport::replayed(start, text);
        // An empty value names no preset, so the selection stays at 0 and the lattice fields are
        // not filled in again from a preset.
        QCOMPARE(s.lattice.selected, 0);
        for (const char* f : {"LatticeC", "IndexH", "IndexK", "IndexL", "Spacing", "RotateAllDeg", "StartE", "DE",
                                 "Num", "DX", "DY", "Length", "Comment"})
            QVERIFY2(LayoutLines::field(s, f).isEmpty(), qPrintable(f));
        // A type line without a value checks nothing, and the checked button stays on, so type 3
        // survives its own empty line.
        QCOMPARE(s.params.type, 3);
        QVERIFY(!s.params.rotateAll);
        // QCOMPARE scales its tolerance with the smaller of two doubles, so a comparison with 0.0
        // leaves none: the spacing has to be exactly zero.
        QCOMPARE(s.d, 0.0);
        QCOMPARE(s.crystals.size(), 1);
        // An angle of -1 marks an energy that cannot be reflected, the same as for 1000 eV in
        // whatACrystalLineDoes_data().
        QCOMPARE(s.crystals[0].text(CrystalRow::Deg), QStringLiteral("  -1.000000"));
        QCOMPARE(s.crystals[0].text(CrystalRow::Length), QStringLiteral("   0.00000"));
    }

    // A line longer than a field gives the field what it holds, the first
    // 32767 characters, as a shorter line of the same start does; the
    // comment holds any line.
    void aLongLineGivesWhatTheFieldHolds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        // The local array named fields hides the imported function fields() within this slot. In
        // the last two entries the number in the field name is the crystal's index, so it has to
        // agree with the one in the key.
        const struct {
            const char* name;
            const char* key;
            const char* field;
        } fields[] = {
            {"comment", "# Comment            : ", "Comment"},
            {"start energy", "# Start Energy       : ", "StartE"},
            {"lattice constant", "# Lattice Constant   : ", "LatticeC"},
            {"lattice spacing", "# Lattice Spacing    : ", "Spacing"},
            {"crystal in beam", "# Crystal In Beam C  : 2 : ", "2 InBeamC"},
            {"crystal beam width", "# Crystal Beam Width : 9 : ", "9 BeamW"},
        };
        for (const auto& f : fields) {
            // The lengths are exactly the limit, one character beyond it, and 2097152 characters.
            // The last is also beyond LineReader::kMaxLength, so there the comment is shortened
            // too.
            for (int length : {32767, 32768, 2 << 20})
                QTest::addRow("%s, %d", f.name, length) << f.key << f.field << length;
        }
    }
    void aLongLineGivesWhatTheFieldHolds()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(int, length);
        // Running digits show a cut at the wrong place or a shifted start, which a repeated single
        // character would hide. For 32767 the ten digits are repeated 3277 times, giving 32770
        // characters, and three are cut off.
        const QString value = QStringLiteral("0123456789").repeated(length / 10 + 1).left(length);
        const LayoutState s = LayoutSupport::replayed(startLayout(), key + value + QLatin1Char('\n'));
        // The comment keeps the whole line, as far as a line goes.
        const qsizetype kept = field == QLatin1String("Comment") ? LineReader::kMaxLength - key.size() : 32767;
        // The limit for the comment applies to the whole line, so its key counts: 1048576 less 23
        // leaves 1048553 characters. left() returns the full value when that is shorter than the
        // limit.
        QCOMPARE(LayoutLines::field(s, field), value.left(kept));
    }

    // A line ends at LF, at CR LF, or at a CR alone; the line end is no part
    // of the line, and a last line without one is a line all the same.
    void theLinesOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // An empty text has no lines, while a single line feed is one empty line, as the row
        // further down shows.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one line without end") << "a" << QStringList{"a"};
        QTest::newRow("one line") << "a\n" << QStringList{"a"};
        QTest::newRow("an empty line") << "\n" << QStringList{""};
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("CR") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("CR CR") << "\r\r" << QStringList{"", ""};
        // Line feed and carriage return form one line end only in the order CR LF. Here the line
        // feed ends the first line and the carriage return ends an empty second one.
        QTest::newRow("LF CR") << "a\n\rb" << QStringList{"a", "", "b"};
        // The first carriage return ends the line and the CR LF after it ends an empty one. Such
        // files thus have an empty line after each real one, and an empty line matches no key.
        QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("blanks stay") << " a \n\t\n" << QStringList{" a ", "\t"};
    }
    void theLinesOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        LineReader reader(text);
        QStringList read;
        // next() both moves on and reports whether there was a line, so the loop needs no step of
        // its own. The view does not own its characters, which is why toString() copies them into
        // the list.
        for (QStringView line; reader.next(line);)
            read << line.toString();
        QCOMPARE(read, lines);
    }

    // Only the first MiB of a line is kept, and the rest of it is skipped:
    // it never becomes a line of its own.
    void theRestOfAnOverlongLineIsNoLine()
    {
        const QString key = QStringLiteral("# Comment            : ");
        // A complete and valid line. If the reader went on after the cut as if a new line had
        // begun, the start energy would become 666.
        const QString injected = QStringLiteral("# Start Energy       : 666");
        // Key and filling together are exactly kMaxLength characters, so the cut falls right in
        // front of the injected text.
        const QString text = key + QString(LineReader::kMaxLength - key.size(), QLatin1Char('x')) + injected
                             + QStringLiteral("\n# Delta Energy       : 7\n");
        LineReader reader(text);
        QStringList read;
        // Printing 30 characters and the length keeps a failure message readable. The 30
        // characters are the 23 of the key and seven of the filling; the second line is shorter
        // than 30 and appears whole, with its length of 24.
        for (QStringView line; reader.next(line);)
            read << line.left(30).toString() + QStringLiteral(" (%1)").arg(line.size());
        QCOMPARE(read, (QStringList{key + "xxxxxxx (1048576)", "# Delta Energy       : 7 (24)"}));
        const LayoutState s = LayoutSupport::replayed(startLayout(), text);
        // The start energy is still the start layout's 8000, while the Delta Energy line after the
        // long one is read as usual: skipping ends at the next line end.
        QCOMPARE(s.params.startE, QStringLiteral("8000"));
        QCOMPARE(s.params.dE, QStringLiteral("7"));
        QCOMPARE(s.comment, QString(LineReader::kMaxLength - key.size(), QLatin1Char('x')));
    }

    // The line ends of every system, and any mixture of them, give the
    // same layout: line feeds, carriage return and line feed, carriage
    // returns alone, blank lines between, no line end after the last line.
    void everyKindOfLineEndGivesTheSameLayout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray lf = wellFormed();
        QTest::newRow("LF") << lf;
        QTest::newRow("CR LF") << withLineEnds(lf, "\r\n");
        QTest::newRow("CR") << withLineEnds(lf, "\r");
        // For the reader, this and the row after it put an empty line behind each line. The empty
        // lines match no key, so the layout stays the same.
        QTest::newRow("CR CR LF") << withLineEnds(lf, "\r\r\n");
        QTest::newRow("LF CR") << withLineEnds(lf, "\n\r");
        QByteArray mixed;
        int k = 0;
        // The text ends with a line feed, so the last part of the split is empty and is left out.
        // The counter is raised before it is compared: the first line gets CR LF, the second LF,
        // the third CR, and so on.
        for (const QByteArray& line : lf.split('\n')) {
            if (!line.isEmpty())
                mixed += line + (++k % 3 == 0 ? "\r" : k % 3 == 1 ? "\r\n" : "\n");
        }
        QTest::newRow("mixed") << mixed;
        // Takes off the closing line feed, so that the comment, the last line written, ends with
        // the text itself.
        QTest::newRow("no line end at the end") << lf.chopped(1);
        QTest::newRow("CR, none at the end") << withLineEnds(lf.chopped(1), "\r");
        // After each line come an empty one and one of three blanks; neither matches a key.
        QTest::newRow("blank lines between") << withLineEnds(lf, "\n\n   \n");
        QTest::newRow("UTF-8 byte order mark") << "\xef\xbb\xbf" + lf;
        QTest::newRow("UTF-8 byte order mark, CR") << "\xef\xbb\xbf" + withLineEnds(lf, "\r");
        const QString text = QString::fromUtf8(lf);
        QByteArray le("\xff\xfe", 2);
        QByteArray be("\xfe\xff", 2);
        // Splits each 16-bit unit into its two bytes. For # (0x0023) the little-endian array gets
        // 23 00 and the big-endian one 00 23. The bytes are appended as single chars because a
        // zero byte would end a C string.
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xff);
            const char hi = char(c.unicode() >> 8);
            le += lo;
            le += hi;
            be += hi;
            be += lo;
        }
        QTest::newRow("UTF-16 LE with its byte order mark") << le;
        QTest::newRow("UTF-16 BE with its byte order mark") << be;
    }
    void everyKindOfLineEndGivesTheSameLayout()
    {
        QFETCH(QByteArray, bytes);
        const QString lf = QString::fromUtf8(wellFormed());
        const LayoutLines::Replayed expected = replay(startLayout(), lf);
        // Shows that the reference took in the file at all. Without these two checks, two replays
        // that both left the start layout unchanged would compare as equal.
        QCOMPARE(expected.state.crystals.size(), 7);
        QCOMPARE(expected.state.comment, QStringLiteral("well formed, type 5"));

        // The bytes go through decode(), which has to recognise the encoding and drop the byte
        // order mark. A mark left in front of the first key would stop that line from matching.
        const LayoutLines::Replayed r = replay(startLayout(), LayoutReplay::decode(bytes));
        CHECKED(compareStates(r.state, expected.state));
    }

    // What one crystal line does to its crystal (crystal 1 of the type 1
    // layout, centred on (3.94693, 1) at 14.127748 degrees, 4.09694 long).
    // X and Y move the centre, Deg and Energy turn about it, Length keeps
    // it; the read-outs only take their text, and the next change of the
    // crystal shows them derived again.
    void whatACrystalLineDoes_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("changes"); // of crystal 1's fields
        // Crystal 1 stands one step of 100 above the start energy of 8000.
        const double theta1 = braggAngle(8100, kD);
        // The length at which the crystal's height across the beam is 1, the dY of this layout: 1
        // / sin(14.127748 degrees) is 4.09694. It is kept unrounded, because the row works with
        // its full length and not with the printed one.
        const double length1 = 1 / std::sin(theta1 / 180 * M_PI);
        // The beam width is the length times the sine of the angle. For crystal 1 that is 1.00000
        // at the start and about 1.40 after a turn to 20 degrees.
        const auto beamW = [](double length, double angle) {
            return QString::asprintf("%11.5f", length * std::sin(angle / 180 * M_PI));
        };
        // Only X is listed: a move along X leaves the angle and both read-outs as they were.
        // Fields not named in a row are expected to keep their start text.
        QTest::newRow("X") << "# Crystal Pos X      : 1 : 10" << QStringList{"1 X=   10.00000"};
        QTest::newRow("X with blanks") << "# Crystal Pos X      : 1 :    -3.25000" << QStringList{"1 X=   -3.25000"};
        // A value that is no number is read as 0 and shown as such; the line is not passed over.
        QTest::newRow("X unreadable") << "# Crystal Pos X      : 1 : ten" << QStringList{"1 X=    0.00000"};
        // The In Beam C. read-out follows the Y of the centre, so it changes with this line,
        // unlike with X.
        QTest::newRow("Y") << "# Crystal Pos Y      : 1 : -2.5"
                           << QStringList{"1 Y=   -2.50000", "1 InBeamC=   -2.50000"};
        QTest::newRow("Deg") << "# Crystal Deg        : 1 : 20"
                             << QStringList{"1 Deg=  20.000000", "1 Energy=" + energyText(braggEnergy(20, kD)),
                                            "1 BeamW=" + beamW(length1, 20)};
        QTest::newRow("Deg beyond 90") << "# Crystal Deg        : 1 : 100"
                                       << QStringList{"1 Deg= 100.000000",
                                                      "1 Energy=" + energyText(braggEnergy(100, kD)),
                                                      "1 BeamW=" + beamW(length1, 100)};
        QTest::newRow("Energy") << "# Crystal Energy     : 1 : 8000"
                                << QStringList{"1 Deg=  14.308084", "1 Energy= 8000.0000",
                                               "1 BeamW=" + beamW(length1, braggAngle(8000, kD))};
        // At 3.13553 the lowest energy that can be reflected is about 1977 eV, reached at 90
        // degrees. For 1000 the angle becomes -1, and the energy is then derived from that angle:
        // 1977.09 / sin(-1 degree) gives -113284.4296, not the 1000 of the line.
        QTest::newRow("Energy that cannot be reflected")
            << "# Crystal Energy     : 1 : 1000"
            << QStringList{"1 Deg=  -1.000000", "1 Energy=-113284.4296", "1 BeamW=" + beamW(length1, -1)};
        QTest::newRow("Energy, then Deg") << "# Crystal Energy     : 1 : 8000\n# Crystal Deg        : 1 : 20"
                                          << QStringList{"1 Deg=  20.000000",
                                                         "1 Energy=" + energyText(braggEnergy(20, kD)),
                                                         "1 BeamW=" + beamW(length1, 20)};
        // Length leaves angle, energy and centre alone; the beam width becomes 8 times the sine of
        // the unchanged angle.
        QTest::newRow("Length") << "# Crystal Length     : 1 : 8"
                                << QStringList{"1 Length=   8.00000", "1 BeamW=" + beamW(8, theta1)};
        QTest::newRow("In Beam C.") << "# Crystal In Beam C  : 1 : typed" << QStringList{"1 InBeamC=typed"};
        QTest::newRow("Beam W.") << "# Crystal Beam Width : 1 :  12.34" << QStringList{"1 BeamW= 12.34"};
        QTest::newRow("Beam W. empty") << "# Crystal Beam Width : 1 : " << QStringList{"1 BeamW="};
        // The move derives both read-outs again, so the typed texts disappear. X does not alter
        // their values, and only X differs from the start.
        QTest::newRow("read-outs, then a move")
            << "# Crystal In Beam C  : 1 : typed\n# Crystal Beam Width : 1 : n/a\n# Crystal Pos X      : 1 : 10"
            << QStringList{"1 X=   10.00000"};
        // The same lines with the move first: nothing derives the read-outs afterwards, so the
        // typed texts stay.
        QTest::newRow("a move, then read-outs")
            << "# Crystal Pos X      : 1 : 10\n# Crystal In Beam C  : 1 : typed\n# Crystal Beam Width : 1 : n/a"
            << QStringList{"1 X=   10.00000", "1 InBeamC=typed", "1 BeamW=n/a"};
        // The Energy line does not agree with the 14 degrees loaded before it, so it turns the
        // crystal to 13.951947, the angle of 8200 eV. The length comes last, and the beam width is
        // worked out from 5 and that angle.
        QTest::newRow("all five in the order of writing")
            << "# Crystal Pos X      : 1 :    12.00000\n# Crystal Pos Y      : 1 :    -1.50000\n"
               "# Crystal Deg        : 1 :   14.000000\n# Crystal Energy     : 1 :  8200.0000\n"
               "# Crystal Length     : 1 :    5.00000"
            << QStringList{"1 X=   12.00000",      "1 Y=   -1.50000",   "1 Deg=  13.951947",
                           "1 Energy= 8200.0000",  "1 Length=   5.00000", "1 InBeamC=   -1.50000",
                           "1 BeamW=" + beamW(5, braggAngle(8200, kD))};
    }
    void whatACrystalLineDoes()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, changes);
        const LayoutState start = typeOne();
        // The changes in the table are relative to this layout, so its numbers are checked first.
        // If a build moved crystal 1, the failure would show up here and not as a puzzling
        // difference further down.
        QCOMPARE(start.d, kD);
        QCOMPARE(start.crystals.size(), 3);
        QCOMPARE(start.crystals[1].text(CrystalRow::X), QStringLiteral("    3.94693"));
        QCOMPARE(start.crystals[1].text(CrystalRow::Y), QStringLiteral("    1.00000"));
        QCOMPARE(start.crystals[1].text(CrystalRow::Deg), QStringLiteral("  14.127748"));
        QCOMPARE(start.crystals[1].text(CrystalRow::Length), QStringLiteral("   4.09694"));
        const LayoutLines::Replayed r = replay(start, lines + QLatin1Char('\n'));
        QCOMPARE(fields(r.state), withFields(fields(start), changes));
        // An edit of the middle crystal does not shift its neighbours, although a rebuild would
        // lay them out as one row.
        QCOMPARE(r.state.crystals[0], start.crystals[0]);
        QCOMPARE(r.state.crystals[2], start.crystals[2]);
        QCOMPARE(r.rebuilds, 0);
    }

    // X and Y each set the centre, taking the other coordinate from the
    // text its field shows, not from the crystal underneath.
    void aPositionLineReadsTheOtherCoordinateFromItsText()
    {
        LayoutState start = typeOne();
        CrystalRow& row = start.crystals[1];
        // The centre is put slightly off its printed text: 3.9469349 prints as 3.94693 and
        // 1.0000049 as 1.00000. Text and surface now differ by about 5e-6, which tells which of
        // them a position line reads.
        CrystalSurface::setCentre(row.surface, 3.9469349, 1.0000049);
        row.refreshed(start.d);
        QCOMPARE(row.text(CrystalRow::X), QStringLiteral("    3.94693"));
        QCOMPARE(row.text(CrystalRow::Y), QStringLiteral("    1.00000"));
        const LayoutState x = LayoutSupport::replayed(start, QStringLiteral("# Crystal Pos X      : 1 : 10\n"));
        // A Y taken from the surface would miss 1 by 4.9e-6, far above the tolerance of 1e-12. The
        // check of X further down works the same way, with 3.94693 as the printed value.
        QVERIFY2(std::fabs(CrystalSurface::centreY(x.crystals[1].surface) - 1) < 1e-12,
                 qPrintable(QString::number(CrystalSurface::centreY(x.crystals[1].surface), 'g', 17)));
        const LayoutState y = LayoutSupport::replayed(start, QStringLiteral("# Crystal Pos Y      : 1 : 3\n"));
        QVERIFY2(std::fabs(CrystalSurface::centreX(y.crystals[1].surface) - 3.94693) < 1e-12,
                 qPrintable(QString::number(CrystalSurface::centreX(y.crystals[1].surface), 'g', 17)));
    }

    // A loaded angle stands when the Energy line after it agrees with its
    // energy to the printed precision, also where the arc sine could not give
    // it back (beyond 90 degrees), at 90 degrees and at 0 (an infinite energy).
    void aLoadedAngleStandsWhenItsEnergyAgrees_data()
    {
        QTest::addColumn<double>("angle");
        // Beyond 90 degrees, below -90 and close to both limits, the arc sine gives another angle
        // for the same energy: for 100 degrees it would return 80. 14.3080841 has one digit more
        // than is printed.
        for (double a : {20.5, 14.3080841, 89.999999, 90.0, 90.000001, 100.0, 135.123456, 179.999999, 180.0, -0.5,
                         -100.0, -179.999999, 0.0, 1e-6})
            QTest::addRow("%.6f", a) << a;
    }
    void aLoadedAngleStandsWhenItsEnergyAgrees()
    {
        QFETCH(double, angle);
        const LayoutState start = typeOne();
        const QString deg = crystalLine("# Crystal Deg        : ", 1, degText(angle));
        const LayoutState turned = LayoutSupport::replayed(start, deg);
        // The replay sees the printed text, so the angle to expect is that text read back:
        // 14.3080841 becomes 14.308084.
        const double shown = degText(angle).toDouble();
        QCOMPARE(turned.crystals[1].surface.angleDeg, shown);
        const QString energy = turned.crystals[1].text(CrystalRow::Energy);
        QCOMPARE(energy, energyText(braggEnergy(shown, kD)));

        // The Energy line carries exactly the text the turned crystal shows, as a saved file
        // would. Converting it anyway would replace 100 degrees by 80, so the line has to be
        // compared with the energy in place before it acts.
        const LayoutState both =
            LayoutSupport::replayed(start, deg + crystalLine("# Crystal Energy     : ", 1, energy));
        QCOMPARE(both.crystals[1].surface.angleDeg, shown);
        CHECKED(compareStates(both, turned));
    }

    // An Energy line that disagrees with the loaded angle (a file edited by
    // hand) turns the crystal about its centre to the angle of that energy.
    void anEnergyThatDisagreesTurnsTheCrystal_data()
    {
        QTest::addColumn<QString>("deg");
        QTest::addColumn<QString>("energy");
        QTest::newRow("100 degrees, 8000 eV") << "100" << "8000";
        QTest::newRow("20 degrees, 8000 eV") << "20" << " 8000.0000";
        // An energy off by 0.0001, the smallest step the text can show, already counts as a
        // disagreement and is converted.
        QTest::newRow("20 degrees, one unit of the last digit off") << "20" << energyText(braggEnergy(20, kD) + 1e-4);
        // Below the lowest energy that can be reflected, so braggAngle() gives -1 and the crystal
        // is expected to take that angle.
        QTest::newRow("20 degrees, an unreachable energy") << "20" << "1000";
    }
    void anEnergyThatDisagreesTurnsTheCrystal()
    {
        QFETCH(QString, deg);
        QFETCH(QString, energy);
        const LayoutState start = typeOne();
        const LayoutState s = LayoutSupport::replayed(start, crystalLine("# Crystal Deg        : ", 1, deg)
                                                                 + crystalLine("# Crystal Energy     : ", 1, energy));
        QCOMPARE(s.crystals[1].surface.angleDeg, braggAngle(energy.toDouble(), kD));
        // The crystal turns about its centre, so the position texts are those from before the two
        // lines.
        QCOMPARE(s.crystals[1].text(CrystalRow::X), QStringLiteral("    3.94693"));
        QCOMPARE(s.crystals[1].text(CrystalRow::Y), QStringLiteral("    1.00000"));
    }

    // The replay reports the last line it read and whether that was a comment. The writer puts the
    // comment at the end, so a layout that was cut short can be told from a complete one.
    void theLastLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("endedWithComment");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("a saved layout") << QString::fromUtf8(wellFormed()) << true
                                        << "# Comment            : well formed, type 5";
        // Sections 0 to 40 are the first 41 lines, without a line end after the last. Section 40
        // is that last line and therefore the one to be reported.
        QTest::newRow("cut short") << QString::fromUtf8(wellFormed()).section(QLatin1Char('\n'), 0, 40) << false
                                   << QString::fromUtf8(wellFormed()).section(QLatin1Char('\n'), 40, 40);
        // The last line is reported even if it matches no key, and it takes away the mark of a
        // finished file that the comment before it had set.
        QTest::newRow("a comment, then junk") << "# Comment            : x\njunk\n" << false << "junk";
        QTest::newRow("a comment without line end") << "# Comment            : x" << true
                                                    << "# Comment            : x";
    }
    void theLastLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, endedWithComment);
        QFETCH(QString, lastLine);
        const LayoutLines::Replayed r = replay(startLayout(), text);
        QCOMPARE(r.endedWithComment, endedWithComment);
        QCOMPARE(r.lastLine, lastLine);
    }

    // How the curves are worked out: a file's four lines restore it, and a
    // file written before they existed gets the defaults, whatever the
    // window held: sigma, and the preset's own mosaic spread, thickness and
    // blocks.
    void theCurveSettingsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<QString>("mosaic");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QString>("block");
        // Preset 13 is graphite. Its own values are 0.4 for the mosaic spread, 1000 for the
        // thickness and 0.2 for the blocks, the numbers expected wherever a row gives no line for
        // them after the crystal.
        const QString graphite = line("# Selected Crystal   : ", "13");
        const QString settings = line("# Polarisation       : ", "2") + line("# Mosaic             : ", "0.1")
                                 + line("# Thickness          : ", "250") + line("# Block              : ", "0.5");
        QTest::newRow("all four") << graphite + settings << 2 << "0.1" << "250" << "0.5";
        // Selecting a preset fills in its own three values, so settings read before it are
        // overwritten. The polarisation does not belong to a preset and stays at 2, so the lines
        // must be written with the crystal first.
        QTest::newRow("before the crystal: the preset's own") << settings + graphite << 2 << "0.4" << "1000"
                                                               << "0.2";
        QTest::newRow("an old graphite file") << graphite + line("# Comment            : ", "old") << 0 << "0.4"
                                              << "1000" << "0.2";
        QTest::newRow("a graphite file before the blocks")
            << graphite + line("# Mosaic             : ", "0.1") + line("# Thickness          : ", "250") << 0
            << "0.1" << "250" << "0.2";
        // Silicon is already selected and its line changes nothing, yet the three settings have to
        // be reset. The defaults thus do not depend on a change of preset.
        QTest::newRow("an old silicon file") << line("# Selected Crystal   : ", "0") << 0 << "0" << "0" << "0";
        QTest::newRow("only the mosaic") << graphite + line("# Mosaic             : ", " 0.25") << 0 << " 0.25"
                                         << "1000" << "0.2";
        QTest::newRow("only the blocks") << graphite + line("# Block              : ", "3") << 0 << "0.4"
                                         << "1000" << "3";
        QTest::newRow("pi") << line("# Polarisation       : ", "1") << 1 << "0" << "0" << "0";
        // Entries run from 0 to 2. A number outside them, or a text that is no number, gives 0
        // (sigma) and does not keep the 1 that was set before.
        QTest::newRow("beyond the list") << line("# Polarisation       : ", "3") << 0 << "0" << "0" << "0";
        QTest::newRow("negative") << line("# Polarisation       : ", "-1") << 0 << "0" << "0" << "0";
        QTest::newRow("no number") << line("# Polarisation       : ", "pi") << 0 << "0" << "0" << "0";
        // An empty value is a value: the field becomes empty and does not fall back to the
        // default.
        QTest::newRow("no value") << line("# Mosaic             : ", "") << 0 << "" << "0" << "0";
    }
    void theCurveSettingsLines()
    {
        QFETCH(QString, text);
        QFETCH(int, polarisation);
        QFETCH(QString, mosaic);
        QFETCH(QString, thickness);
        QFETCH(QString, block);
        // The window held other settings than any of the files.
        LayoutState start = startLayout();
        start.lattice.polarisation = 1;
        // 7, 8 and 9 are expected in no row, so a setting left over from the window cannot pass
        // for the right result.
        start.lattice.mosaic = QStringLiteral("7");
        start.lattice.thickness = QStringLiteral("8");
        start.lattice.block = QStringLiteral("9");
        const LayoutLines::Replayed r = replay(start, text);
        QCOMPARE(r.state.lattice.polarisation, polarisation);
        QCOMPARE(r.state.lattice.mosaic, mosaic);
        QCOMPARE(r.state.lattice.thickness, thickness);
        QCOMPARE(r.state.lattice.block, block);
        // No crystal moves for them.
        QCOMPARE(r.rebuilds, r.state.lattice.selected == start.lattice.selected ? 0 : 1);
    }

    // Writing a layout and replaying it onto a fresh start layout gives the same lattice, and
    // writing that again gives the same bytes. What is compared are the texts, so 1e3 must not
    // come back as 1000.
    void theCurveSettingsComeBack()
    {
        LayoutState s = typeOne();
        s.lattice.polarisation = 2;
        s.lattice.mosaic = QStringLiteral("0.125");
        s.lattice.thickness = QStringLiteral("1e3");
        const QByteArray bytes = LayoutWriter::write(s);
        const LayoutLines::Replayed back = replay(startLayout(), QString::fromUtf8(bytes));
        QCOMPARE(back.state.lattice, s.lattice);
        QCOMPARE(LayoutWriter::write(back.state), bytes);
        // The numbers are read from the texts only here: entry 2 of the list is the unpolarised
        // case, and the thickness 1e3 becomes 1000.
        const Physics::CurveSettings c = back.state.lattice.curveSettings();
        QCOMPARE(c.polarisation, Physics::Polarisation::Unpolarised);
        QCOMPARE(c.mosaicDeg, 0.125);
        QCOMPARE(c.thicknessUm, 1000.0);
    }

    // A value of the file that is not used as it stands is told when loading:
    // a polarisation that names no entry of the list (sigma is used), a
    // count outside 1 to 1000 (the number built is shown where the text
    // reads as a count; one that does not stays, read as 0).
    void valuesNotUsedAsTheyStandAreTold_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("num");
        QTest::addColumn<int>("count");
        const QString rebuild = QStringLiteral("# New Layout         : 0\n");
        // One number beyond the list, one below it, one too large for an int, and one that is not
        // a number at all. Each has to be told with its text exactly as the file has it.
        for (const char* p : {"3", "-1", "1e308", "nan"})
            QTest::newRow(qPrintable(QStringLiteral("polarisation ") + p))
                << QStringLiteral("# Polarisation       : %1\n").arg(QLatin1String(p))
                << QStringLiteral("Polarisation “%1” is none of the list").arg(QLatin1String(p)) << "10" << 10;
        // 1e9 does not read as an integer. It counts as 0, one crystal is built and the text
        // stays, whereas 5000 and -3 do read as integers and are replaced by the number built,
        // 1000 and 1.
        QTest::newRow("1e9 crystals") << "# Number of Crystals : 1e9\n" + rebuild
                                      << "Number of Crystals “1e9” is no count from 1 to 1000: 1 crystal(s) built"
                                      << "1e9" << 1;
        QTest::newRow("5000 crystals") << "# Number of Crystals : 5000\n" + rebuild
                                       << "Number of Crystals “5000” is no count from 1 to 1000: 1000 crystal(s) built"
                                       << "1000" << 1000;
        QTest::newRow("-3 crystals") << "# Number of Crystals : -3\n" + rebuild
                                     << "Number of Crystals “-3” is no count from 1 to 1000: 1 crystal(s) built"
                                     << "1" << 1;
    }
    void valuesNotUsedAsTheyStandAreTold()
    {
        QFETCH(QString, lines);
        QFETCH(QString, said);
        QFETCH(QString, num);
        QFETCH(int, count);
        LayoutState s = startLayout();
        // Set to 1 so that the 0 expected for the polarisation rows is a change made by the line.
        s.lattice.polarisation = 1;
        // This object, used here directly to reach its notes, works on the layout it is given: the
        // results are read from s afterwards. Its name hides the imported function replay() in
        // this slot.
        LayoutReplay replay(s);
        replay.applyText(lines + QStringLiteral("# Comment            : \n"));
        // Exactly one note, so a row fails if its value is told twice or if another value is told
        // as well. Only the beginning of the note is compared.
        QCOMPARE(replay.notes().size(), 1);
        QVERIFY2(replay.notes().first().startsWith(said), qPrintable(replay.notes().first()));
        QCOMPARE(s.params.num, num);
        QCOMPARE(s.crystals.size(), count);
        if (lines.startsWith(QLatin1String("# Polarisation")))
            QCOMPARE(s.lattice.polarisation, 0);
        // A count and a polarisation in range say nothing.
        LayoutState fine = startLayout();
        LayoutReplay quiet(fine);
        // The highest values allowed, entry 2 and 1000 crystals, with the rebuild that would
        // report a count out of range.
        quiet.applyText(QStringLiteral("# Polarisation       : 2\n# Number of Crystals : 1000\n# New Layout         : 0\n"));
        QVERIFY2(quiet.notes().isEmpty(), qPrintable(quiet.notes().join(QLatin1Char('|'))));
    }

    // The older keys with nan, inf and huge numbers: the file keeps what it
    // held, byte for byte.
    void hostileNumbersComeBackAsTheyStood()
    {
        ParamFields f = LayoutSupport::params(1, QStringLiteral("5"), QStringLiteral("1e308"), QStringLiteral("nan"));
        f.dX = QStringLiteral("inf");
        LayoutState s = LayoutSupport::built(startLayout(), f);
        s.lattice.mosaic = QStringLiteral("-0.4");
        s.lattice.thickness = QStringLiteral("nan");
        const QByteArray bytes = LayoutWriter::write(s);
        const LayoutLines::Replayed back = replay(startLayout(), QString::fromUtf8(bytes));
        // Bytes are compared here and not states, because NaN is unequal to itself: a layout
        // holding it could differ from an exact copy.
        QCOMPARE(LayoutWriter::write(back.state), bytes);
        const Physics::CurveSettings c = back.state.lattice.curveSettings();
        // The texts keep the negative and the unreadable number, while the settings handed to the
        // calculation hold 0 for both.
        QCOMPARE(c.mosaicDeg, 0.0);
        QCOMPARE(c.thicknessUm, 0.0);
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header. It has to come after the class, whose full definition the generated code
// needs.
KIRONDEL_MODEL_TEST_MAIN(TstLayoutReplay)
#include "tst_layoutreplay.moc"
