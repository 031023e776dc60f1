/*
 * Checks the bytes LayoutWriter::write makes of a LayoutState. A state comes from LayoutSupport,
 * is changed where a case needs it, and is written and split by linesOf, so that lines can be
 * compared by index. Those indexes rest on a fixed plan: 26 head lines, seven lines for each
 * crystal, then the comment. The line break test also goes the other way and replays the written
 * text into a fresh layout. The key table test checks the same key texts against the parser.
 */
#include <QStringList>

#include "model/config/LayoutKeys.h"
#include "model/config/LayoutWriter.h"
#include "model/optics/CrystalSurface.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

#include "LayoutLines.h"

using LayoutLines::crystalKeys;
using LayoutLines::keys;

namespace {

// One line feed is chopped before the split, which would otherwise add an empty string at the end.
// Text with 97 line feeds, the last at its end, thus gives 97 strings. A blank line at the end
// would still show as an extra string.
QStringList linesOf(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Ge (2 2 0) shown in the lattice fields, type 5 turned by 7.5 degrees, ten
// crystals, three of them changed by hand.
LayoutState tenCrystals()
{
    // The lattice fields are set here as texts, so they need not match a preset; the writer is
    // expected to put out the same texts.
    LayoutState s = LayoutSupport::startLayout();
    s.lattice.selected = 1;
    s.lattice.latticeC = QStringLiteral("5.6579");
    s.lattice.h = QStringLiteral("2");
    s.lattice.k = QStringLiteral("2");
    s.lattice.l = QStringLiteral("0");
    s.lattice.spacing = QStringLiteral("2.00036");
    // The texts are the number of crystals, the start energy and the energy step, as the expected
    // head lines below show.
    ParamFields p = LayoutSupport::params(5, QStringLiteral("10"), QStringLiteral("9000"), QStringLiteral("-20"));
    p.rotateAll = true;
    p.rotateAllDeg = QStringLiteral("7.5");
    p.dX = QStringLiteral("3.5");
    p.dY = QStringLiteral("1.25");
    p.length = QStringLiteral("6");
    // The built state replaces s, so the changes by hand have to come after this line or they
    // would be lost.
    s = LayoutSupport::built(s, p);
    // The index counts from zero: this is the crystal written with the number 3.
    CrystalRow& third = s.crystals[3];
    // Passing the present centre Y back in moves the crystal along X alone.
    CrystalSurface::setCentre(third.surface, 123.45678, CrystalSurface::centreY(third.surface));
    // The writer puts out the row's texts, so they have to be brought up to date after the surface
    // changes.
    third.refreshed(s.d);
    s.crystals[4].surface.length = 7.25;
    s.crystals[4].refreshed(s.d);
    // This text is set directly and not refreshed afterwards, so it stays at four characters,
    // shorter than its column.
    s.crystals[5].beamW = QStringLiteral(" n/a");
    s.comment = QStringLiteral("Ge 220, type 5");
    return s;
}

}

// Writing a layout: the keys and values of every line in the order of
// writing, the crystal lines, values that would break a line, check values.
class TstLayoutWriter : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void theKeyTable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // The key enumeration is in the order of writing.
        QCOMPARE(LayoutKeys::kKeyCount, int(keys().size()));
        // A failed count check above returns from this function, so the loop cannot run past the
        // end of keys().
        for (int k = 0; k < LayoutKeys::kKeyCount; ++k)
            QTest::addRow("%s", qPrintable(keys()[k].trimmed())) << k << keys()[k];
    }
    // Every key is 23 characters, "# ", the name filled to 19, ": ", and a
    // line that starts with it is read as that key with the rest as value.
    void theKeyTable()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        const auto k = static_cast<LayoutKeys::Key>(key);
        QCOMPARE(LayoutKeys::text(k), text);
        QCOMPARE(LayoutKeys::text(k).size(), 23);
        // A crystal key is followed by the index and " : " before the value. In "4 :  value " the
        // first blank after the colon belongs to the separator and the second to the value.
        const QString line = text + (LayoutKeys::isCrystalKey(k) ? QStringLiteral("4 :  value ") : QStringLiteral(" value "));
        const LayoutKeys::Line parsed = LayoutKeys::parse(line);
        QVERIFY(parsed.matched);
        QCOMPARE(int(parsed.key), key);
        // The blanks at both ends must survive parsing, because crystal texts are padded with
        // leading blanks.
        QCOMPARE(parsed.value.toString(), QStringLiteral(" value "));
        // A key that belongs to no crystal gives -1, which cannot be mistaken for crystal 0.
        QCOMPARE(parsed.crystal, LayoutKeys::isCrystalKey(k) ? 4 : -1);
    }

    // The 97 lines are 26 head lines, 7 x 10 crystal lines and the comment. Head and crystal lines
    // are compared one by one, so a line moved, missing or doubled fails here.
    void aTenCrystalLayoutIs97LinesInWritingOrder()
    {
        const LayoutState s = tenCrystals();
        QCOMPARE(s.crystals.size(), 10);
        const QByteArray bytes = LayoutWriter::write(s);
        // Counted in the raw bytes as well, since linesOf gives the same number of strings whether
        // or not the last line feed is there.
        QCOMPARE(bytes.count('\n'), 97);
        QVERIFY(bytes.endsWith('\n'));
        QVERIFY(!bytes.contains('\r'));

        const QStringList lines = linesOf(bytes);
        QCOMPARE(lines.size(), 97);
        const QStringList head{
            "# Selected Crystal   : 1",
            "# Lattice Constant   : 5.6579",
            "# Lattice Index h    : 2",
            "# Lattice Index k    : 2",
            "# Lattice Index l    : 0",
            "# Lattice Spacing    : 2.00036",
            "# Polarisation       : 0",
            "# Mosaic             : 0",
            "# Thickness          : 0",
            "# Block              : 0",
            "# Selected Type 1    : 0",
            "# Selected Type 2    : 0",
            "# Selected Type 3    : 0",
            "# Selected Type 4    : 0",
            "# Selected Type 5    : 1",
            "# Selected Type 6    : 0",
            "# Selected Type 7    : 0",
            "# Rotate All         : 1",
            "# Ratate All [deg]   : 7.5",
            "# Start Energy       : 9000",
            "# Delta Energy       : -20",
            "# Number of Crystals : 10",
            "# Delta X            : 3.5",
            "# Delta Y            : 1.25",
            "# Length             : 6",
            "# New Layout         : 0",
        };
        QCOMPARE(lines.mid(0, LayoutLines::kFirstCrystalLine), head);

        for (int i = 0; i < 10; ++i) {
            for (int f = 0; f < 7; ++f) {
                // Crystals follow one another in blocks of seven lines. The beam width of crystal
                // 5, for instance, is at 26 + 7 * 5 + 6 = 67.
                const QString& line = lines[LayoutLines::kFirstCrystalLine + 7 * i + f];
                const QString text = s.crystals[i].text(static_cast<CrystalRow::Field>(f));
                QCOMPARE(line, crystalKeys()[f] + QString::number(i) + QStringLiteral(" : ") + text);
                // The text " n/a" set by hand does not have the width of its column; the other 69
                // texts must have it.
                if (!(i == 5 && f == CrystalRow::BeamW))
                    QCOMPARE(text.size(), LayoutLines::kCrystalWidths[f]);
            }
        }
        // The field texts go out with the leading blanks of their formats.
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine + 7 * 3], QStringLiteral("# Crystal Pos X      : 3 :   123.45678"));
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine + 7 * 4 + 4], QStringLiteral("# Crystal Length     : 4 :    7.25000"));
        // Of the two blanks before n/a, one ends the separator and the other is the first
        // character of the value.
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine + 7 * 5 + 6], QStringLiteral("# Crystal Beam Width : 5 :  n/a"));
        // Type 5 aims from the third crystal on, and the row is turned by 7.5 degrees.
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine + 2], "# Crystal Deg        : 0 : "
                                    + QString::asprintf("%11.6f", s.crystals[0].surface.angleDeg));
        // An angle of zero turned by 7.5 degrees would be just 7.5, so a greater one shows that
        // the crystal has an angle of its own besides the common turn.
        QVERIFY(s.crystals[0].surface.angleDeg > 7.5);
        QCOMPARE(lines[96], QStringLiteral("# Comment            : Ge 220, type 5"));
    }

    // Crystal 12's lines carry "12 : " without padding, so that they are
    // never read as crystal 1's; an empty comment keeps its line.
    void crystalTwelveCarriesItsIndexWithoutPadding()
    {
        // Thirteen crystals are the fewest that have an index 12.
        LayoutState s = LayoutSupport::built(LayoutSupport::startLayout(), LayoutSupport::params(3, "13"));
        QCOMPARE(s.crystals.size(), 13);
        CrystalRow& last = s.crystals[12];
        CrystalSurface::setCentre(last.surface, 123.45678, CrystalSurface::centreY(last.surface));
        last.refreshed(s.d);

        const QStringList lines = linesOf(LayoutWriter::write(s));
        // Ten lines run from the selected crystal to the block, fifteen from the first type to the
        // length, and one is for the new layout. With 7 * 13 crystal lines and the comment that
        // makes 118.
        QCOMPARE(lines.size(), 10 + 15 + 1 + 7 * 13 + 1);
        QCOMPARE(lines[21], QStringLiteral("# Number of Crystals : 13"));
        // Crystal 1 starts at line index 33 and crystal 12 at 110, so both the place and the
        // written index tell them apart.
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine + 7 * 1], "# Crystal Pos X      : 1 : " + s.crystals[1].text(CrystalRow::X));
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine + 7 * 12], QStringLiteral("# Crystal Pos X      : 12 :   123.45678"));
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine + 7 * 12 + 6], "# Crystal Beam Width : 12 : " + last.text(CrystalRow::BeamW));
        QCOMPARE(lines.last(), QStringLiteral("# Comment            : "));
    }

    // With no crystals the comment follows the head at once, at index 26, where the first crystal
    // line would be, and 27 lines remain.
    void aLayoutWithoutCrystals()
    {
        const LayoutState s = LayoutSupport::built(LayoutSupport::startLayout(), LayoutSupport::params(6, "0"));
        QCOMPARE(s.crystals.size(), 0);
        const QStringList lines = linesOf(LayoutWriter::write(s));
        QCOMPARE(lines.size(), 27);
        QCOMPARE(lines[25], QStringLiteral("# New Layout         : 0"));
        QCOMPARE(lines[LayoutLines::kFirstCrystalLine], QStringLiteral("# Comment            : "));
    }

    // A text pasted into a field keeps its line breaks; written as they are
    // they would cut the value short and make lines of their own. They go
    // out as the blanks the field shows, and the value comes back in one piece.
    void aLineBreakInAValueIsWrittenAsABlank_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The text after the break looks like real layout lines. Written unchanged, it would be
        // read back as a number of crystals and a new layout.
        QTest::newRow("comment, LF") << "Comment" << "first\n# Number of Crystals : 3\n# New Layout         : 0";
        QTest::newRow("comment, CR") << "Comment" << "first\r# Comment            : other";
        // CR and LF are replaced one by one, so the pair becomes two blanks and the value keeps
        // its length: "first  second  ".
        QTest::newRow("comment, CR LF at the end") << "Comment" << "first\r\nsecond\r\n";
        QTest::newRow("start energy") << "StartE" << "9000\n# Comment            : injected";
        QTest::newRow("lattice constant") << "LatticeC" << "5.4\n# Selected Crystal   : 1";
        // The number in the field name is the crystal index. The test sends a name it does not
        // list to crystal 0, and LayoutLines::field takes the same name for reading back.
        QTest::newRow("crystal read-out") << "0 InBeamC" << "n/a\n# Crystal Pos X      : 0 : 500";
    }
    void aLineBreakInAValueIsWrittenAsABlank()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        LayoutState s = LayoutSupport::startLayout();
        if (field == QLatin1String("Comment"))
            s.comment = value;
        else if (field == QLatin1String("StartE"))
            s.params.startE = value;
        else if (field == QLatin1String("LatticeC"))
            s.lattice.latticeC = value;
        else
            s.crystals[0].inBeamC = value;
        QString oneLine = value;
        oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

        const QByteArray bytes = LayoutWriter::write(s);
        // The start layout has ten crystals, so the count stays at 26 + 70 + 1 whatever the value
        // holds.
        QCOMPARE(bytes.count('\n'), 97);
        QVERIFY(!bytes.contains('\r'));
        // The separator in front and the line feed behind pin the value to the rest of one line; a
        // value cut short or carried on would not match.
        QVERIFY2(QString::fromUtf8(bytes).contains(QStringLiteral(" : ") + oneLine + QLatin1Char('\n')), bytes.constData());

        // Replayed into a fresh start layout, so the value found there can come only from the
        // written text.
        const LayoutState loaded = LayoutSupport::replayed(LayoutSupport::startLayout(), QString::fromUtf8(bytes));
        QCOMPARE(LayoutLines::field(loaded, field), oneLine);
        // Expected is the written state with just the one field changed. Comparing all the fields
        // then shows that the text after the break did not reach another field.
        LayoutState expected = s;
        if (field == QLatin1String("Comment"))
            expected.comment = oneLine;
        else if (field == QLatin1String("StartE"))
            expected.params.startE = oneLine;
        else if (field == QLatin1String("LatticeC"))
            expected.lattice.latticeC = oneLine;
        else
            expected.crystals[0].inBeamC = oneLine;
        // The crystals come back through their texts, the same texts.
        QCOMPARE(LayoutSupport::fields(loaded), LayoutSupport::fields(expected));
    }

    // A check is written "1" or "0"; exactly one type line says "1".
    void checkValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rotate");
        // Seven types, with and without the common turn, give 14 rows.
        for (int t = 1; t <= 7; ++t) {
            QTest::addRow("type %d", t) << t << false;
            QTest::addRow("type %d, rotate all", t) << t << true;
        }
    }
    void checkValues()
    {
        QFETCH(int, type);
        QFETCH(bool, rotate);
        LayoutState s = LayoutSupport::startLayout();
        // The crystals are not built again for the new type, as the test looks at the head lines
        // alone.
        s.params.type = type;
        s.params.rotateAll = rotate;
        const QStringList lines = linesOf(LayoutWriter::write(s));
        // Type 1 is at index 10 and type 7 at index 16, which puts the common turn at 17.
        for (int t = 1; t <= 7; ++t)
            QCOMPARE(lines[9 + t], QStringLiteral("# Selected Type %1    : %2").arg(t).arg(t == type ? "1" : "0"));
        QCOMPARE(lines[17], QStringLiteral("# Rotate All         : ") + (rotate ? "1" : "0"));
    }

    void theSelectionIsItsIndex_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("Si") << 0;
        QTest::newRow("Ge") << 1;
        // Taken from the size of the list, so the row still means the last preset when presets are
        // added.
        QTest::newRow("the last preset") << int(CrystalPresets::all().size() - 1);
    }
    void theSelectionIsItsIndex()
    {
        QFETCH(int, selected);
        LayoutState s = LayoutSupport::startLayout();
        // Selecting comes before writing because the lattice constant and spacing compared below
        // are read from the state after it.
        s.lattice.select(selected);
        const QStringList lines = linesOf(LayoutWriter::write(s));
        QCOMPARE(lines[0], QStringLiteral("# Selected Crystal   : %1").arg(selected));
        QCOMPARE(lines[1], "# Lattice Constant   : " + s.lattice.latticeC);
        QCOMPARE(lines[5], "# Lattice Spacing    : " + s.lattice.spacing);
    }

    // The file is UTF-8 with a line feed after every line, the last one too.
    void theTextIsUtf8()
    {
        LayoutState s = LayoutSupport::startLayout();
        s.comment = QStringLiteral("分光結晶の配置 — Ge ⟨220⟩");
        const QByteArray bytes = LayoutWriter::write(s);
        QVERIFY(bytes.endsWith(QStringLiteral("# Comment            : 分光結晶の配置 — Ge ⟨220⟩\n").toUtf8()));
        // These three bytes are the UTF-8 byte order mark, which must not precede the first key.
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        // Bytes that are not valid UTF-8 would be decoded to replacement characters and come back
        // different.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TstLayoutWriter)
#include "tst_layoutwriter.moc"
