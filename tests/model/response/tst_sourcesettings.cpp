/*
 * Checks that a flux table read from text or a file yields either a spectrum or an error naming
 * the place, and that source and detector settings survive being written as keyed lines and read
 * back. Each read returns both outcomes in one value, so the tests check the spectrum before using
 * it. The settings tests go through ResponseKeys, which turns a key into a fixed-width label plus
 * value, and recovers the key and applies the value on the way back. Tests with a _data partner
 * run once per row of its table.
 */
#include <QTemporaryDir>
#include <sys/stat.h>

#include "model/response/ResponseKeys.h"
#include "model/response/FluxTable.h"
#include "support/TestSupport.h"

// The source's spectrum file and the layout keys of the source and the
// detector.
class TestSourceSettings : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void aSpectrumInterpolatesLinearlyAndIsZeroOutside()
    {
        // The text mixes a comment, a blank line and space, comma and tab separators. Halfway
        // between rows the flux is the mean: 3 at 1500 (between 2 and 4), and 2 at 3000 (between 4
        // and 0).
        const FluxTable::Read r = FluxTable::read(QStringLiteral("# E flux\n1000 2\n\n2000, 4\n4000\t0\n"));
        QVERIFY2(r.spectrum, qPrintable(r.error));
        const FluxTable& s = *r.spectrum;
        QCOMPARE(s.at(1000), 2.0);
        QCOMPARE(s.at(1500), 3.0);
        QCOMPARE(s.at(3000), 2.0);
        QCOMPARE(s.at(4000), 0.0);
        // The first row's flux is 2, so 0 just below it shows that the edge value is not held
        // outward.
        QCOMPARE(s.at(999.999), 0.0);
        QCOMPARE(s.at(4000.001), 0.0);
    }

    void aBadSpectrumIsRefusedNamingItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("a word") << "1000 1\n2000 x\n" << "Line 2 ";
        QTest::newRow("three columns") << "1000 1\n2000 1\n3000 1 5\n" << "Line 3 ";
        QTest::newRow("one column") << "# head\n1000\n" << "Line 2 ";
        QTest::newRow("one row") << "# head\n1000 1\n" << "Line 2:";
        QTest::newRow("no rows") << "" << "Line 1:";
        QTest::newRow("energy repeated") << "1000 1\n2000 1\n2000 2\n" << "Line 3:";
        QTest::newRow("energy falls") << "1000 1\n\n900 1\n" << "Line 3:";
        QTest::newRow("negative flux") << "1000 1\n2000 -0.5\n" << "Line 2:";
    }
    void aBadSpectrumIsRefusedNamingItsLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        const FluxTable::Read r = FluxTable::read(text);
        QVERIFY(!r.spectrum);
        QVERIFY2(r.error.startsWith(line), qPrintable(r.error));
    }

    void aSpectrumFileIsReadAndAMissingOneRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flux.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("5000 1e9\n9000 3e9\n");
        // Closing flushes the buffered text, so that readFile finds both rows on disk.
        f.close();
        const FluxTable::Read good = FluxTable::readFile(path);
        QVERIFY(good.spectrum);
        QCOMPARE(good.spectrum->at(7000), 2e9);
        const FluxTable::Read missing = FluxTable::readFile(dir.filePath(QStringLiteral("none.txt")));
        QVERIFY(!missing.spectrum);
        QVERIFY(missing.error.contains(QStringLiteral("none.txt")));
        // A pipe is refused at once rather than waited on.
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        // Nothing ever opens this pipe for writing, so a plain blocking open for reading would
        // hang the test.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const FluxTable::Read pipe = FluxTable::readFile(QFile::decodeName(fifo));
        QVERIFY(!pipe.spectrum);
        QVERIFY2(pipe.error.endsWith(QStringLiteral("is not a file")), qPrintable(pipe.error));
    }

    void defaultsAreTodaysBeamAndAFollowingDetector()
    {
        const SourceSettings s;
        const DetectorSettings d;
        QCOMPARE(s.kind, SourceSettings::Kind::Parallel);
        QCOMPARE(s.sizeUm, 0.0);
        QCOMPARE(s.divergenceUrad, 0.0);
        QCOMPARE(s.flux, 1e10);
        QCOMPARE(s.widthMm, 10.0);
        QVERIFY(d.followFocus);
        QCOMPARE(d.lengthMm, 50.0);
        QCOMPARE(d.pixelUm, 50.0);
    }

    void everyKeyRoundTrips()
    {
        SourceSettings s;
        // Where the defaults are checked above, the values here differ from them, so a key that
        // applied nothing would show up in rs or rd.
        s.kind = SourceSettings::Kind::Point;
        s.distanceMm = 512.25;
        s.heightMm = -3.5;
        s.sizeUm = 100;
        s.divergenceUrad = 0.1 + 0.2;
        s.flux = 3.3e11;
        s.spectrumPath = QStringLiteral("/data/bm flux.txt");
        s.widthMm = 12;
        DetectorSettings d;
        d.followFocus = false;
        d.x = 812.125;
        d.y = 1e-7;
        d.angleDeg = 123.456789012345;
        d.lengthMm = 60;
        d.pixelUm = 172;
        SourceSettings rs;
        DetectorSettings rd;
        QSet<QString> names;
        for (int k = 0; k < ResponseKeys::kKeyCount; ++k) {
            const auto key = static_cast<ResponseKeys::Key>(k);
            const QString line = ResponseKeys::text(key) + ResponseKeys::value(key, s, d);
            // The value is cut off below at this same width, so a label of another length would
            // shift it.
            QCOMPARE(ResponseKeys::text(key).size(), 23);
            names.insert(ResponseKeys::name(key));
            ResponseKeys::Key read = ResponseKeys::Key::Kind;
            QVERIFY(ResponseKeys::keyOf(line, read));
            QCOMPARE(read, key);
            QVERIFY(ResponseKeys::apply(read, QStringView(line).mid(23), rs, rd));
        }
        // A set drops duplicates, so the sizes agree only if no two keys share a name.
        QCOMPARE(names.size(), ResponseKeys::kKeyCount);
        QCOMPARE(rs.kind, s.kind);
        QCOMPARE(rs.distanceMm, s.distanceMm);
        QCOMPARE(rs.heightMm, s.heightMm);
        QCOMPARE(rs.sizeUm, s.sizeUm);
        QCOMPARE(rs.divergenceUrad, s.divergenceUrad);
        QCOMPARE(rs.flux, s.flux);
        QCOMPARE(rs.spectrumPath, s.spectrumPath);
        QCOMPARE(rs.widthMm, s.widthMm);
        QCOMPARE(rd.followFocus, d.followFocus);
        QCOMPARE(rd.x, d.x);
        QCOMPARE(rd.y, d.y);
        QCOMPARE(rd.angleDeg, d.angleDeg);
        QCOMPARE(rd.lengthMm, d.lengthMm);
        QCOMPARE(rd.pixelUm, d.pixelUm);
    }

    void anUnreadableValueChangesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("kind 2") << int(ResponseKeys::Key::Kind) << "2";
        QTest::newRow("follow x") << int(ResponseKeys::Key::FollowFocus) << "x";
        QTest::newRow("size word") << int(ResponseKeys::Key::Size) << "wide";
        // Qt's own number parsing accepts "inf", so a successful parse is not enough for a value
        // to be applied.
        QTest::newRow("pixel inf") << int(ResponseKeys::Key::Pixel) << "inf";
    }
    void anUnreadableValueChangesNothing()
    {
        QFETCH(int, key);
        QFETCH(QString, value);
        SourceSettings s;
        DetectorSettings d;
        QVERIFY(!ResponseKeys::apply(static_cast<ResponseKeys::Key>(key), value, s, d));
        QCOMPARE(s.kind, SourceSettings::Kind::Parallel);
        QVERIFY(d.followFocus);
        QCOMPARE(s.sizeUm, 0.0);
        QCOMPARE(d.pixelUm, 50.0);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestSourceSettings)
#include "tst_sourcesettings.moc"
