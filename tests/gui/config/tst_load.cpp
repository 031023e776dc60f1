/*
 * Runs small layout files through a real Body window and checks the texts, buttons, crystal panels
 * and focus trail that result. A typical test takes a snapshot, lets the load() helper write bytes
 * to a fresh temporary file and call the window's own load, then compares a new snapshot with the
 * old one in which just the expected entries are rewritten. Snapshots hold text alone, so many
 * tests pair them with pointers to the crystal panels, which tell a rebuild from an edit in place.
 * Several data rows rely on a new Body having ten crystals and type 3. The temporary folder and
 * file counter are shared by the tests; windows are made anew in each.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include "gui/app/Body.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "model/optics/Units.h"
#include "support/TestSupport.h"

using TestSupport::fieldText;
using TestSupport::typeInto;

namespace {

// Serves both as lookup names for fieldText() and as part of the snapshot entries, so a renamed
// field must be changed in the tests' patterns too.
const char* const kCrystalFields[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};

// Everything a load can change, as the user sees it.
QStringList snapshot(const Body& body)
{
    // Entries read name=text, and a crystal's entries start with its index, as in "12 X=
    // 77.00000". Tests rewrite single entries with patterns anchored at the start, so the form
    // here and those patterns must change together.
    QStringList s;
    s << "SelCrystal=" + QString::number(body.MC->SelCrystal->currentIndex());
    for (const char* f : {"LatticeC", "IndexH", "IndexK", "IndexL", "Spacing"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.MC, f);
    const QRadioButton* types[] = {body.CA->Type1, body.CA->Type2, body.CA->Type3, body.CA->Type4,
                                   body.CA->Type5, body.CA->Type6, body.CA->Type7};
    // The array counts from 0 and the buttons from 1, so types[2] is written as Type3.
    for (int t = 0; t < 7; ++t)
        s << QStringLiteral("Type%1=%2").arg(t + 1).arg(types[t]->isChecked());
    s << QStringLiteral("RotateAll=%1").arg(body.CA->RotateAll->isChecked());
    for (const char* f : {"RotateAllDeg", "StartE", "DE", "Num", "DX", "DY", "Length"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.CA, f);
    s << "Comment=" + body.Comment->text();
    // Each crystal adds seven entries, so a changed number of crystals makes the lists differ in
    // length even if no parameter text changed.
    for (qsizetype i = 0; i < body.crystals.size(); ++i) {
        for (const char* f : kCrystalFields)
            s << QStringLiteral("%1 %2=").arg(i).arg(QLatin1String(f)) + fieldText(body.crystals[i], f);
    }
    return s;
}

// QPointer turns null when its panel is deleted. A raw pointer could compare equal by chance if a
// new panel were allocated at the address of a deleted one.
QList<QPointer<ACrystal>> crystalPointers(const Body& body)
{
    QList<QPointer<ACrystal>> list;
    for (ACrystal* c : body.crystals)
        list.append(c);
    return list;
}

// True only if the same panel objects stand in the same order. A rebuild that happens to show
// identical texts passes a snapshot comparison but fails this one.
bool sameCrystals(const Body& body, const QList<QPointer<ACrystal>>& before)
{
    return crystalPointers(body) == before;
}

// Pads to the width the crystal fields show: 20 becomes "  20.000000", eleven characters with two
// leading blanks. The comparisons are on exact text, so the padding counts.
QString deg(double angle) { return QString::asprintf("%11.6f", angle); }
// Ten characters with four decimals: 7000 becomes " 7000.0000".
QString energy(double e) { return QString::asprintf("%10.4f", e); }

}

// Reading a layout: each line applies to the state reached so far, lines that
// match no key (or no existing crystal) change nothing, and a file that cannot
// be opened changes nothing and tells the user.
class TestLoad : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Every load writes into this folder. When initTestCase fails, Qt Test runs none of the test
    // functions, so a missing folder is reported once and not as a string of failed loads.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void linesThatMatchNoKeyChangeNothing_data()
    {
        QTest::addColumn<QString>("line");
        // The rows vary one thing at a time from a line that would match: the key's case, its
        // padding and blanks, then the form and range of the crystal index.
        QTest::newRow("unknown key") << "# Unknown Key        : 5";
        QTest::newRow("no key at all") << "Start Energy 7000";
        QTest::newRow("empty line") << "";
        QTest::newRow("no blank after #") << "#Start Energy        : 7000";
        QTest::newRow("lower case") << "# start energy       : 7000";
        QTest::newRow("name padded one short") << "# Start Energy      : 7000";
        QTest::newRow("leading blank") << " # Start Energy       : 7000";
        // The blank after the colon belongs to the key. An empty comment is therefore written with
        // that blank, as the "empty" row of theCommentLine_data() has it.
        QTest::newRow("key without its last blank") << "# Comment            :";
        // A new window has ten crystals, indices 0 to 9, so 10 is the first index past the end.
        QTest::newRow("index equal to the count") << "# Crystal Pos X      : 10 : 5";
        QTest::newRow("largest int index") << "# Crystal Pos X      : 2147483647 : 5";
        // An index has a single spelling. If 01 or 00 were converted to a number first, they would
        // reach crystals 1 and 0, which exist.
        QTest::newRow("leading zero") << "# Crystal Pos X      : 01 : 5";
        QTest::newRow("double zero") << "# Crystal Deg        : 00 : 5";
        QTest::newRow("negative index") << "# Crystal Pos X      : -1 : 5";
        QTest::newRow("plus sign") << "# Crystal Energy     : +1 : 9000";
        QTest::newRow("index beyond 64 bits") << "# Crystal Pos X      : 99999999999999999999 : 5";
        // Cut to 32 bits, 4294967296 becomes 0, and the line would then change the length of
        // crystal 0.
        QTest::newRow("index 2^32") << "# Crystal Length     : 4294967296 : 5";
        QTest::newRow("blank before the index") << "# Crystal Pos X      :  1 : 5";
        QTest::newRow("no blank before the colon") << "# Crystal Pos X      : 1: 5";
        QTest::newRow("no separator") << "# Crystal Pos X      : 1 5";
        QTest::newRow("index only") << "# Crystal Pos Y      : 1";
        QTest::newRow("unknown crystal key") << "# Crystal Pos Z      : 1 : 5";
        QTest::newRow("index in hex") << "# Crystal Pos X      : 0x1 : 5";
    }
    void linesThatMatchNoKeyChangeNothing()
    {
        QFETCH(QString, line);
        Body body;
        // The "index equal to the count" row means what it says only while a new window has ten
        // crystals.
        QCOMPARE(body.crystals.size(), 10);
        // Gives the comment a known text that is not empty, so a line that wrongly cleared it
        // would show up in the snapshot.
        typeInto(&body, "Comment", "kept");
        const QStringList before = snapshot(body);
        const auto crystals = crystalPointers(body);
        load(body, line.toUtf8() + "\n");
        QCOMPARE(snapshot(body), before);
        QVERIFY(sameCrystals(body, crystals));
        QVERIFY(body.findChildren<QMessageBox*>().isEmpty());
    }

    // A crystal line reaches only the crystal of its index: the line of
    // crystal 12 is not one of crystal 1's.
    void aCrystalLineReachesOnlyItsCrystal()
    {
        Body body;
        // Thirteen crystals give indices 0 to 12, so both 1 and 12 exist and a match on the first
        // digit alone would be noticed.
        typeInto(body.CA, "Num", "13");
        QCOMPARE(body.crystals.size(), 13);
        const QStringList before = snapshot(body);
        const auto crystals = crystalPointers(body);

        load(body, "# Crystal Pos X      : 12 : 77\n");
        QVERIFY(sameCrystals(body, crystals));
        QCOMPARE(fieldText(body.crystals[12], "X"), QStringLiteral("   77.00000"));
        QStringList expected = before;
        expected.replaceInStrings(QRegularExpression("^12 X=.*$"), "12 X=   77.00000");
        // Moving X also refreshes the InBeamC read-out, which then shows the same text as Y. The
        // expected text is taken from the loaded crystal's Y field.
        expected.replaceInStrings(QRegularExpression("^12 InBeamC=.*$"), "12 InBeamC=" + fieldText(body.crystals[12], "Y"));
        QCOMPARE(snapshot(body), expected);

        load(body, "# Crystal Pos X      : 1 : 66\n");
        QVERIFY(sameCrystals(body, crystals));
        // The pattern "^1 X=" cannot match "12 X=", because the blank must follow the 1. The list
        // still carries the 77 of crystal 12, so the comparison also proves that the second load
        // left that crystal alone.
        expected.replaceInStrings(QRegularExpression("^1 X=.*$"), "1 X=   66.00000");
        expected.replaceInStrings(QRegularExpression("^1 InBeamC=.*$"), "1 InBeamC=" + fieldText(body.crystals[1], "Y"));
        QCOMPARE(snapshot(body), expected);
    }

    // Each line applies to the state reached so far: a crystal line before the
    // New Layout line changes a crystal that the rebuild then replaces, and a
    // parameter after it is only shown.
    void eachLineAppliesToTheStateReachedSoFar()
    {
        Body body;
        const QStringList fresh = snapshot(body);
        QPointer<ACrystal> oldFirst = body.crystals[0];
        // Traced line by line: 55 goes to the first panel, New Layout replaces all panels while
        // Num still reads 10, then Num becomes 4 as text only. Crystal 9 therefore still exists
        // and takes the 66.
        load(body,
             "# Crystal Pos X      : 0 : 55\n"
             "# New Layout         : 0\n"
             "# Number of Crystals : 4\n"
             "# Crystal Pos X      : 9 : 66\n");
        QCOMPARE(body.crystals.size(), 10);
        QVERIFY(!body.crystals.contains(oldFirst.data()));
        // The old panel goes by deferred deletion, after it took the line.
        QVERIFY(oldFirst);
        // Readable only because the replaced panel is still waiting for its deletion. It shows
        // that the first line was applied at once and not held back until after the rebuild.
        QCOMPARE(fieldText(oldFirst, "X"), QStringLiteral("   55.00000"));
        QCOMPARE(fieldText(body.CA, "Num"), QStringLiteral("4"));
        QCOMPARE(fieldText(body.crystals[9], "X"), QStringLiteral("   66.00000"));

        // Starts from the fresh window and not from the 55: the rebuild puts crystal 0 back where
        // a new layout has it.
        QStringList expected = fresh;
        expected.replaceInStrings(QRegularExpression("^Num=.*$"), "Num=4");
        expected.replaceInStrings(QRegularExpression("^9 X=.*$"), "9 X=   66.00000");
        QCOMPARE(snapshot(body), expected);
        // The test runs no event loop after the load, so the pending deletions have to be
        // delivered by hand before the pointer can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldFirst);
    }

    // The lines of one crystal in another order than a save writes them still
    // apply one by one; a loaded energy turns the crystal about its centre and
    // a loaded length keeps the centre too, so X stays where it was.
    void oneCrystalsLinesInAnotherOrder()
    {
        Body body;
        // Neither the length, the energy nor the Y line may move X, so the text from before the
        // load is the expected one.
        const QString x = fieldText(body.crystals[2], "X");
        load(body,
             "# Crystal Length     : 2 : 8\n"
             "# Crystal Energy     : 2 : 7000\n"
             "# Crystal Pos Y      : 2 : 3.5\n");
        // Still valid after the second load below, since crystal lines edit the panel in place and
        // nothing there rebuilds.
        ACrystal* c = body.crystals[2];
        QCOMPARE(fieldText(c, "X"), x);
        QCOMPARE(fieldText(c, "Y"), QStringLiteral("    3.50000"));
        QCOMPARE(fieldText(c, "Length"), QStringLiteral("   8.00000"));
        QCOMPARE(fieldText(c, "Energy"), QStringLiteral(" 7000.0000"));
        QCOMPARE(fieldText(c, "Deg"), deg(braggAngle(7000)));
        QCOMPARE(fieldText(c, "InBeamC"), QStringLiteral("    3.50000"));
        // The beam width is the length times the sine of the angle. Length was loaded before
        // Energy, so the width has to be computed again when the energy turns the crystal.
        QCOMPARE(fieldText(c, "BeamW"), QString::asprintf("%11.5f", 8 * std::sin(Optics::degToRad(braggAngle(7000)))));

        // A Deg line after the position keeps the loaded centre as well.
        load(body,
             "# Crystal Pos X      : 2 : 150\n"
             "# Crystal Deg        : 2 :   20.000000\n");
        QCOMPARE(fieldText(c, "X"), QStringLiteral("  150.00000"));
        QCOMPARE(fieldText(c, "Y"), QStringLiteral("    3.50000"));
        QCOMPARE(fieldText(c, "Deg"), QStringLiteral("  20.000000"));
        // The Deg line replaces the energy loaded before: the field now shows the energy that
        // belongs to 20 degrees, no longer 7000.
        QCOMPARE(fieldText(c, "Energy"), energy(braggEnergy(20)));
        QCOMPARE(fieldText(c, "Length"), QStringLiteral("   8.00000"));
    }

    // The five input lines of a crystal each run its recomputation and announce
    // it once; the two read-out lines only set their texts.
    void everyInputLineAnnouncesTheChangeOnce()
    {
        Body body;
        ACrystal* c = body.crystals[0];
        // The spy is tied to this one panel; none of the loaded lines rebuilds, so it stays
        // connected through both loads.
        QSignalSpy spy(c, SIGNAL(updated()));
        const qsizetype trail = body.avgCrossTrail.points.size();
        load(body,
             "# Crystal Pos X      : 0 :    10.00000\n"
             "# Crystal Pos Y      : 0 :    -1.50000\n"
             "# Crystal Deg        : 0 :   14.000000\n"
             "# Crystal Energy     : 0 :  8100.0000\n"
             "# Crystal Length     : 0 :    5.00000\n");
        // One announcement per input line. Deg and Energy set each other's field, so a count above
        // five would mean that such a derived update was announced as well.
        QCOMPARE(spy.count(), 5);
        // Every announcement retraced the scene and extended the focus trail.
        QCOMPARE(body.avgCrossTrail.points.size(), trail + 5);
        load(body,
             "# Crystal In Beam C  : 0 : typed\n"
             "# Crystal Beam Width : 0 :  12.34\n");
        QCOMPARE(spy.count(), 5);
        QCOMPARE(fieldText(c, "InBeamC"), QStringLiteral("typed"));
        // Two blanks follow the colon in the file: the first belongs to the separator, the second
        // stays in the value. Read-out texts are shown as they came, without being formatted to
        // the field's width.
        QCOMPARE(fieldText(c, "BeamW"), QStringLiteral(" 12.34"));
        QCOMPARE(fieldText(c, "X"), QStringLiteral("   10.00000"));
        QCOMPARE(fieldText(c, "Y"), QStringLiteral("   -1.50000"));
        // The Energy line came after the Deg line and so decides: the field shows 8100, not the
        // energy for 14 degrees.
        QCOMPARE(fieldText(c, "Energy"), QStringLiteral(" 8100.0000"));
        QCOMPARE(fieldText(c, "Length"), QStringLiteral("   5.00000"));
    }

    // A file of the one Start Energy line sets the field's text and does not
    // rebuild, whichever way its line ends.
    void theStartEnergyLineAloneOnlySetsTheText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("line feed") << QByteArray("# Start Energy       : 7000\n");
        QTest::newRow("carriage return and line feed") << QByteArray("# Start Energy       : 7000\r\n");
        QTest::newRow("no line end") << QByteArray("# Start Energy       : 7000");
    }
    void theStartEnergyLineAloneOnlySetsTheText()
    {
        QFETCH(QByteArray, bytes);
        Body body;
        QStringList expected = snapshot(body);
        const auto crystals = crystalPointers(body);
        const qsizetype trail = body.avgCrossTrail.points.size();
        load(body, bytes);
        QCOMPARE(fieldText(body.CA, "StartE"), QStringLiteral("7000"));
        QVERIFY(sameCrystals(body, crystals));
        // An unchanged trail shows that the line did not even retrace the scene, which the panel
        // pointers alone could not tell.
        QCOMPARE(body.avgCrossTrail.points.size(), trail);
        expected.replaceInStrings(QRegularExpression("^StartE=.*$"), "StartE=7000");
        QCOMPARE(snapshot(body), expected);
    }

    void theCommentLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("comment");
        QTest::newRow("empty") << QByteArray("# Comment            : \n") << QString();
        QTest::newRow("Japanese") << QStringLiteral("# Comment            : 分光結晶の配置（試験）\n").toUtf8()
                                  << QStringLiteral("分光結晶の配置（試験）");
        // Three blanks stand after the colon. The key takes one, and the other two, like the two
        // at the end, belong to the comment.
        QTest::newRow("blanks kept") << QByteArray("# Comment            :   padded  \n")
                                     << QStringLiteral("  padded  ");
        // The key is looked for at the start of the line only, so the rest is plain text. The
        // snapshot comparison confirms that StartE did not become 1.
        QTest::newRow("looks like a key") << QByteArray("# Comment            : # Start Energy       : 1\n")
                                          << QStringLiteral("# Start Energy       : 1");
        QTest::newRow("carriage return and line feed") << QByteArray("# Comment            : crlf\r\n")
                                                       << QStringLiteral("crlf");
    }
    void theCommentLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, comment);
        Body body;
        // Without an old text, the "empty" row would pass even if its line were ignored.
        typeInto(&body, "Comment", "old comment");
        QStringList expected = snapshot(body);
        const auto crystals = crystalPointers(body);
        load(body, bytes);
        QCOMPARE(body.Comment->text(), comment);
        QVERIFY(sameCrystals(body, crystals));
        expected.replaceInStrings(QRegularExpression("^Comment=.*$"), "Comment=" + comment);
        QCOMPARE(snapshot(body), expected);
    }

    // Carriage returns never reach a value, so numbers still read as numbers.
    void linesEndedByCarriageReturnAndLineFeed()
    {
        Body body;
        // The count comes before New Layout, so the rebuild makes four crystals and index 3 is the
        // last one that the later lines can reach.
        load(body,
             "# Number of Crystals : 4\r\n"
             "# New Layout         : 0\r\n"
             "# Crystal Length     : 3 : 7.25\r\n"
             "# Crystal Pos X      : 0 : 12.5\r\n"
             "# Crystal In Beam C  : 1 : read-out\r\n"
             "# Comment            : two line ends\r\n");
        QCOMPARE(fieldText(body.CA, "Num"), QStringLiteral("4"));
        QCOMPARE(body.crystals.size(), 4);
        QCOMPARE(fieldText(body.crystals[3], "Length"), QStringLiteral("   7.25000"));
        QCOMPARE(fieldText(body.crystals[0], "X"), QStringLiteral("   12.50000"));
        QCOMPARE(fieldText(body.crystals[1], "InBeamC"), QStringLiteral("read-out"));
        QCOMPARE(body.Comment->text(), QStringLiteral("two line ends"));
    }

    // Each of the seven type lines acts on the button of its own number, and
    // the layout is rebuilt for that type, as a click on the button would.
    void eachTypeLineActsOnItsOwnButton_data()
    {
        QTest::addColumn<int>("type");
        for (int t = 1; t <= 7; ++t)
            QTest::addRow("type %d", t) << t;
    }
    void eachTypeLineActsOnItsOwnButton()
    {
        QFETCH(int, type);
        QStringList clicked;
        {
            // The reference window is destroyed at the end of this block, so it and the loading
            // window never exist at the same time.
            Body reference;
            QTest::mouseClick(typeButtons(reference)[type - 1], Qt::LeftButton);
            QCOMPARE(reference.CA->setupType(), type);
            clicked = snapshot(reference);
        }
        Body body;
        QByteArray bytes;
        // All seven lines are written, as a full file would have them, with 1 for the wanted type
        // only. For type 5, the 0 for type 3 meets the checked button and changes nothing; the 1
        // for type 5 then moves the check.
        for (int t = 1; t <= 7; ++t)
            bytes += QStringLiteral("# Selected Type %1    : %2\n").arg(t).arg(t == type ? 1 : 0).toLatin1();
        load(body, bytes);
        QCOMPARE(body.CA->setupType(), type);
        QCOMPARE(snapshot(body), clicked);
    }

    // The checked button of the exclusive group cannot be unchecked, and only
    // the value 1 checks a button.
    void typeLinesThatCheckNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("checked type set to 0") << QByteArray("# Selected Type 3    : 0\n");
        QTest::newRow("every type 0") << QByteArray("# Selected Type 1    : 0\n# Selected Type 2    : 0\n"
                                                     "# Selected Type 3    : 0\n# Selected Type 4    : 0\n"
                                                     "# Selected Type 5    : 0\n# Selected Type 6    : 0\n"
                                                     "# Selected Type 7    : 0\n");
        QTest::newRow("value 2") << QByteArray("# Selected Type 6    : 2\n");
        QTest::newRow("value yes") << QByteArray("# Selected Type 6    : yes\n");
        QTest::newRow("empty value") << QByteArray("# Selected Type 7    : \n");
        // There is no eighth button, so this line has to be skipped like an unknown key.
        QTest::newRow("type 8") << QByteArray("# Selected Type 8    : 1\n");
    }
    void typeLinesThatCheckNothing()
    {
        QFETCH(QByteArray, bytes);
        Body body;
        const QStringList before = snapshot(body);
        const auto crystals = crystalPointers(body);
        load(body, bytes);
        // Type 3 is checked in a new window. The rows never set it to 1, so any other result means
        // that a 0 or an odd value was taken as a check.
        QCOMPARE(body.CA->setupType(), 3);
        QCOMPARE(snapshot(body), before);
        QVERIFY(sameCrystals(body, crystals));
    }

    void theRotateAllLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("checked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theRotateAllLine()
    {
        QFETCH(QString, value);
        QFETCH(bool, checked);
        QStringList expected;
        {
            Body reference;
            TestSupport::typeInto(reference.CA, "RotateAllDeg", "10");
            // For an unchecked row the reference only has the angle typed in, which by itself
            // turns no crystal.
            if (checked)
                QTest::mouseClick(reference.CA->RotateAll, Qt::LeftButton);
            expected = snapshot(reference);
        }
        Body body;
        const auto crystals = crystalPointers(body);
        // The angle line comes first, so that the rebuild started by the check box already uses 10
        // degrees, in the same order as the typing and the click on the reference window.
        load(body, ("# Ratate All [deg]   : 10\n# Rotate All         : " + value + "\n").toUtf8());
        QCOMPARE(body.CA->RotateAll->isChecked(), checked);
        QCOMPARE(snapshot(body), expected);
        // Only a change of the check box rebuilds.
        QCOMPARE(sameCrystals(body, crystals), !checked);
    }

    // The lattice lines bring the spacing of every conversion in line with the
    // loaded Spacing field, so the rebuild and the energy lines after it use
    // the loaded spacing.
    void theLoadedSpacingConvertsTheEnergies()
    {
        Body body;
        // Loaded apart from the rebuild, so that the check on units.d shows the lattice lines
        // alone are enough to change the spacing.
        load(body,
             "# Lattice Index h    : 3\n"
             "# Lattice Index k    : 3\n"
             "# Lattice Index l    : 3\n"
             "# Lattice Spacing    : 1.04521\n");
        QCOMPARE(units.d, 1.04521);
        load(body,
             "# New Layout         : 0\n"
             "# Crystal Energy     : 0 : 9000\n");
        QCOMPARE(units.d, 1.04521);
        QCOMPARE(fieldText(body.MC, "Spacing"), QStringLiteral("1.04521"));
        // braggAngle() is called after the load, so the expected angle rests on the loaded
        // spacing, which the lines above have confirmed by its exact value.
        QCOMPARE(fieldText(body.crystals[0], "Deg"), deg(braggAngle(9000)));
        QCOMPARE(fieldText(body.crystals[0], "Energy"), QStringLiteral(" 9000.0000"));
        // The rebuild placed every other crystal for its energy with that spacing too.
        QCOMPARE(fieldText(body.crystals[1], "Energy"), QStringLiteral(" 7985.0000"));
        // Crystal 1 had no energy line of its own, so its energy and angle come from the rebuild
        // alone.
        QCOMPARE(fieldText(body.crystals[1], "Deg"), deg(braggAngle(7985)));
    }

    // A file that cannot be opened writes the debug line, tells the user in a
    // window-modal box that does not block, and changes nothing.
    void aFileThatCannotBeOpenedChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << QStringLiteral("missing.cfg");
        QTest::newRow("missing folder") << QStringLiteral("missing/layout.cfg");
        QTest::newRow("a folder") << QStringLiteral("folder.cfg");
    }
    void aFileThatCannotBeOpenedChangesNothing()
    {
        QFETCH(QString, name);
        // The folder outlives a single data row, so from the second row on mkdir finds it there
        // and returns false; the result is left unchecked for that reason.
        QDir(dir.path()).mkdir(QStringLiteral("folder.cfg"));
        const QString path = dir.filePath(name);
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        typeInto(&body, "Comment", "unchanged");
        const QStringList before = snapshot(body);
        const auto crystals = crystalPointers(body);
        const qsizetype trail = body.avgCrossTrail.points.size();

        // Has to be registered before the load. Qt Test also fails the test if the message never
        // comes, so this checks the debug line and its exact wording.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Can't open \"%1\" to load.").arg(path)));
        // Calls the window directly because the load() helper would create the file first and then
        // require that no message box is open.
        QVERIFY(QMetaObject::invokeMethod(&body, "load", Q_ARG(QString, path)));

        QCOMPARE(snapshot(body), before);
        QVERIFY(sameCrystals(body, crystals));
        QCOMPARE(body.avgCrossTrail.points.size(), trail);
        const QList<QMessageBox*> boxes = body.findChildren<QMessageBox*>();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first()->isVisible());
        QCOMPARE(boxes.first()->windowModality(), Qt::WindowModal);
        QVERIFY2(boxes.first()->text().contains(path), qPrintable(boxes.first()->text()));
        boxes.first()->close();
    }

private:
    static QList<QAbstractButton*> typeButtons(Body& body)
    {
        // In the order of the type numbers, so the button of a type is at index type - 1.
        return {body.CA->Type1, body.CA->Type2, body.CA->Type3, body.CA->Type4,
                body.CA->Type5, body.CA->Type6, body.CA->Type7};
    }

    void load(Body& body, const QByteArray& bytes)
    {
        // The counter goes up before use and is never reset, so each load in the run gets its own
        // file: layout1.cfg, layout2.cfg and so on.
        const QString path = dir.filePath(QStringLiteral("layout%1.cfg").arg(++files));
        QFile file(path);
        // Opened without QIODevice::Text, so line ends reach the disk exactly as the test gives
        // them. The CR LF and missing line end rows depend on this.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        // The check covers only that a method load(QString) was found and called. A failing check
        // in this helper is recorded but returns from the helper alone; the calling test goes on.
        QVERIFY(QMetaObject::invokeMethod(&body, "load", Q_ARG(QString, path)));
        // Catches a load that failed with a warning, which tests expecting no change would
        // otherwise take for success.
        QVERIFY(body.findChildren<QMessageBox*>().isEmpty());
    }

    // Belongs to the test object, so the files stay until the whole run is over and are then
    // removed with the folder.
    QTemporaryDir dir;
    int files = 0;
};

KIRONDEL_TEST_MAIN(TestLoad)
#include "tst_load.moc"
