#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include "model/config/LayoutFileIO.h"
#include "model/config/LayoutReplay.h"
#include "model/config/LineReader.h"
#include "model/optics/CrystalPresets.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

#include "LayoutLines.h"

using LayoutLines::compareStates;
using LayoutSupport::startLayout;

namespace {

// What a replay may take, in milliseconds, in a build without sanitizers.
qint64 bound(qint64 ms)
{
    return TestSupport::sanitized() ? 10 * ms : ms;
}

struct Timed {
    LayoutLines::Replayed result;
    qint64 ms = 0;
};

Timed timedReplay(const LayoutState& start, const QString& text)
{
    QElapsedTimer timer;
    timer.start();
    Timed t;
    t.result = LayoutLines::replay(start, text);
    t.ms = timer.elapsed();
    return t;
}

// A file that toggles everything a rebuild depends on, between crystal
// lines of the last crystal of a 1000-crystal layout. While it is written
// it follows the panels as the lines set them, so that the layout it gives
// is known without replaying it: the crystals of the last rebuild with the
// crystal lines after that rebuild, and the fields as the last lines left them.
class Storm {
public:
    explicit Storm(quint32 seed) : random(seed)
    {
        start = startLayout();
        lattice = start.lattice;
        params = start.params;
        add(QStringLiteral("# Number of Crystals : 1000"));
        add(QStringLiteral("# New Layout         : 0"));
        rebuilt();
    }

    // Lines until the text is at least this long.
    void fill(qsizetype size)
    {
        const int presets = int(CrystalPresets::all().size());
        const QStringList energies{"8000", "8100", "7000", "9500"};
        const QStringList steps{"-15", "-5", "10", "0"};
        const QStringList angles{"0", "10", "80", "-35.5"};
        while (text.size() < size) {
            const int what = int(random.bounded(100));
            if (what < 25) {
                const int t = random.bounded(1, 8);
                const bool on = random.bounded(4) != 0;
                add(QStringLiteral("# Selected Type %1    : %2").arg(t).arg(on ? 1 : 0));
                if (on && t != params.type) {
                    params.type = t;
                    rebuilt();
                }
            } else if (what < 40) {
                const int v = int(random.bounded(3));
                add(QStringLiteral("# Rotate All         : %1").arg(v));
                if ((v == 1) != params.rotateAll) {
                    params.rotateAll = v == 1;
                    rebuilt();
                }
            } else if (what < 50) {
                const int i = random.bounded(-1, presets + 1);
                add(QStringLiteral("# Selected Crystal   : %1").arg(i));
                if (i >= 0 && i < presets && i != lattice.selected) {
                    lattice.select(i);
                    rebuilt();
                }
            } else if (what < 58) {
                add(QStringLiteral("# New Layout         : 0"));
                rebuilt();
            } else if (what < 70) {
                params.startE = energies[random.bounded(int(energies.size()))];
                add("# Start Energy       : " + params.startE);
            } else if (what < 78) {
                params.dE = steps[random.bounded(int(steps.size()))];
                add("# Delta Energy       : " + params.dE);
            } else if (what < 86) {
                params.rotateAllDeg = angles[random.bounded(int(angles.size()))];
                add("# Ratate All [deg]   : " + params.rotateAllDeg);
            } else if (what < 92) {
                // 999 crystals shown, but the rebuilds before keep their 1000.
                params.num = random.bounded(2) ? QStringLiteral("1000") : QStringLiteral("999");
                add("# Number of Crystals : " + params.num);
            } else if (what < 98) {
                // Shown only; the next preset selection computes the spacing with it.
                lattice.h = QString::number(random.bounded(1, 4));
                add("# Lattice Index h    : " + lattice.h);
            } else {
                crystal();
            }
        }
    }

    // A crystal line of crystal 999 (or 998, or of no crystal).
    void crystal()
    {
        static const char* const keys[] = {"# Crystal Pos X      : ", "# Crystal Pos Y      : ",
                                           "# Crystal Deg        : ", "# Crystal Energy     : ",
                                           "# Crystal Length     : ", "# Crystal In Beam C  : "};
        const int index = random.bounded(10) == 0 ? 1000 : 999 - int(random.bounded(2));
        const QString line = QString::fromLatin1(keys[random.bounded(6)]) + QString::number(index) + " : "
                             + QString::number(random.bounded(-500, 500) / 7.0, 'f', 5);
        add(line);
        ++crystalLines;
        sinceRebuild += line + QLatin1Char('\n');
    }

    // The layout the storm must leave.
    LayoutState expected() const
    {
        LayoutState s = start;
        s.lattice = latticeAtRebuild;
        s.params = paramsAtRebuild;
        s.d = latticeAtRebuild.spacingValue();
        s = LayoutSupport::replayed(s, QStringLiteral("# New Layout         : 0\n") + sinceRebuild);
        s.lattice = lattice;
        s.params = params;
        return s;
    }

    LayoutState start;
    QString text;
    int crystalLines = 0;

private:
    void add(const QString& line) { text += line + QLatin1Char('\n'); }
    void rebuilt()
    {
        latticeAtRebuild = lattice;
        paramsAtRebuild = params;
        sinceRebuild.clear();
    }

    QRandomGenerator random;
    LatticeFields lattice;
    ParamFields params;
    LatticeFields latticeAtRebuild;
    ParamFields paramsAtRebuild;
    QString sinceRebuild;
};

}

// What replaying a file costs: time linear in its length, whatever it toggles.
// (A file of 128 bytes once kept the program busy for minutes: every toggle of
// a type rebuilt 1000 crystals at once.)
class TstLayoutCost : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void fourTogglesOfAThousandCrystals()
    {
        const QString text = QStringLiteral("# Number of Crystals : 1000\n# Selected Type 1    : 1\n"
                                            "# Selected Type 2    : 1\n# Selected Type 1    : 1\n"
                                            "# Selected Type 2    : 1\n");
        QCOMPARE(text.size(), 128);
        const LayoutState start = startLayout();
        const Timed t = timedReplay(start, text);
        QVERIFY2(t.ms < bound(2000), qPrintable(QStringLiteral("%1 ms").arg(t.ms)));
        QCOMPARE(t.result.rebuilds, 8);
        // No crystal line asks for the crystals in between: one placement at the end.
        QVERIFY2(t.result.placed <= 1000, qPrintable(QString::number(t.result.placed)));
        ParamFields p = start.params;
        p.type = 2;
        p.num = QStringLiteral("1000");
        CHECKED(compareStates(t.result.state, LayoutSupport::built(start, p)));
        QCOMPARE(t.result.state.crystals.size(), 1000);
    }

    // Rebuilds that no crystal line looks at place nothing; rebuilds of the
    // same numbers between crystal lines place their crystals only once.
    void placementsFollowTheCrystalLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rebuilds");
        QTest::addColumn<qint64>("placed");
        const QString rebuild = QStringLiteral("# New Layout         : 0\n");
        const QString edit = QStringLiteral("# Crystal Pos X      : 0 : 5\n");
        const QString type1 = QStringLiteral("# Selected Type 1    : 1\n");
        const QString type2 = QStringLiteral("# Selected Type 2    : 1\n");
        QTest::newRow("three rebuilds") << rebuild.repeated(3) << 3 << qint64(10);
        QTest::newRow("rebuild, edit, rebuild, edit") << (rebuild + edit).repeated(2) << 2 << qint64(10);
        QTest::newRow("two layouts in turn, edits between") << (type1 + edit + type2 + edit).repeated(50) << 200
                                                            << qint64(20);
        QTest::newRow("an edit of no crystal still wants the crystals")
            << rebuild + QStringLiteral("# Crystal Pos X      : 99 : 5\n") << 1 << qint64(10);
        QTest::newRow("crystal lines without a rebuild") << edit.repeated(100) << 0 << qint64(0);
    }
    void placementsFollowTheCrystalLines()
    {
        QFETCH(QString, text);
        QFETCH(int, rebuilds);
        QFETCH(qint64, placed);
        const LayoutLines::Replayed r = LayoutLines::replay(startLayout(), text);
        QCOMPARE(r.rebuilds, rebuilds);
        QCOMPARE(r.placed, placed);
    }

    // A placement kept from before serves only a rebuild of the very same
    // numbers: another start energy or another spacing places anew.
    void aKeptPlacementServesOnlyItsOwnNumbers_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<qint64>("placed"); // each of the two once
        QTest::newRow("start energy") << "# Start Energy       : 9000\n" << "# Start Energy       : 8000\n" << qint64(20);
        QTest::newRow("spacing") << "# Lattice Spacing    : 3\n" << "# Lattice Spacing    : 3.1356\n" << qint64(20);
        QTest::newRow("count") << "# Number of Crystals : 11\n" << "# Number of Crystals : 10\n" << qint64(21);
        QTest::newRow("rotation") << "# Ratate All [deg]   : 5\n" << "# Ratate All [deg]   : 0\n" << qint64(20);
    }
    void aKeptPlacementServesOnlyItsOwnNumbers()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(qint64, placed);
        const QString rebuild = QStringLiteral("# New Layout         : 0\n");
        const QString edit = QStringLiteral("# Crystal Pos X      : 0 : 5\n");
        LayoutState start = startLayout();
        start.params.rotateAll = true;
        const QString text = (first + rebuild + edit + second + rebuild + edit).repeated(3) + second + rebuild;
        const LayoutLines::Replayed r = LayoutLines::replay(start, text);
        QCOMPARE(r.placed, placed);
        CHECKED(compareStates(r.state, LayoutSupport::replayed(start, second + rebuild)));
    }

    // 64 KB of toggles of types, Rotate All, the preset and New Layout, with
    // parameter changes and crystal lines of crystal 999 among them.
    void aStormOfToggles_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void aStormOfToggles()
    {
        QFETCH(quint32, seed);
        Storm storm(seed);
        storm.fill(64 * 1024);
        const Timed t = timedReplay(storm.start, storm.text);
        qInfo("%d lines, %d rebuilds, %d crystal lines, %lld crystals placed, %lld ms",
              int(storm.text.count(QLatin1Char('\n'))), t.result.rebuilds, storm.crystalLines, t.result.placed, t.ms);
        QVERIFY2(t.result.rebuilds > 10 * storm.crystalLines, "the storm toggles too little to tell");
        // At most one placement of 1000 crystals per crystal line, and one at the end.
        QVERIFY2(t.result.placed <= qint64(1000) * (storm.crystalLines + 1),
                 qPrintable(QString::number(t.result.placed)));
        QVERIFY2(t.ms < bound(2000), qPrintable(QStringLiteral("%1 ms").arg(t.ms)));
        CHECKED(compareStates(t.result.state, storm.expected()));
    }

    // A million lines that match no key cost about what reading them costs.
    void aMillionLinesOfJunk()
    {
        const QStringList junk{
            QStringLiteral("junk"),
            QString(),
            QStringLiteral("# Not a key at all   : 1"),
            QStringLiteral("# Start Energy      : 7000 (one blank short)"),
            QStringLiteral("#Selected Type 1     : 1"),
            QStringLiteral("                        "),
            QStringLiteral("# New layout         : 0"),
            QStringLiteral("Crystal Pos X      : 0 : 5"),
        };
        QByteArray bytes;
        for (int i = 0; i < 1000000; ++i)
            bytes += junk[i % junk.size()].toUtf8() + '\n';

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("junk.cfg"));
        TestSupport::writeBytes(path, bytes);

        QElapsedTimer timer;
        timer.start();
        QByteArray read;
        QString error;
        QVERIFY2(LayoutFileIO::read(path, read, error), qPrintable(error));
        const QString text = LayoutReplay::decode(read);
        qsizetype lines = 0;
        LineReader reader(text);
        for (QStringView line; reader.next(line);)
            ++lines;
        const qint64 reading = timer.elapsed();
        QCOMPARE(lines, 1000000);

        const LayoutState start = startLayout();
        const Timed t = timedReplay(start, text);
        qInfo("reading %lld ms, replaying %lld ms", reading, t.ms);
        QVERIFY2(t.ms < 3 * reading + bound(300), qPrintable(QStringLiteral("%1 ms").arg(t.ms)));
        QCOMPARE(t.result.rebuilds, 0);
        QCOMPARE(t.result.placed, 0);
        CHECKED(compareStates(t.result.state, start));
    }
};

KIRONDEL_MODEL_TEST_MAIN(TstLayoutCost)
#include "tst_layoutcost.moc"
