#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include "model/config/LayoutReplay.h"
#include "model/config/LayoutWriter.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

#include "LayoutLines.h"

using LayoutLines::compareTexts;
using LayoutSupport::startLayout;

namespace {

// The lines of a file up to and including its New Layout line.
QString head(const QString& text)
{
    const QString rebuild = QStringLiteral("# New Layout         : 0\n");
    const qsizetype at = text.indexOf(rebuild);
    return at < 0 ? QString() : text.left(at + rebuild.size());
}

// One crystal as its row shows it and where its front end lies:
// X|Y|Deg|Energy|Length|BeamW|front end to five decimals.
QString rowOf(const CrystalRow& row)
{
    return QStringList{row.text(CrystalRow::X),      row.text(CrystalRow::Y),      row.text(CrystalRow::Deg),
                       row.text(CrystalRow::Energy), row.text(CrystalRow::Length), row.text(CrystalRow::BeamW),
                       QString::asprintf("%.5f, %.5f", row.surface.x + 0.0, row.surface.y + 0.0)}
        .join(QLatin1Char('|'));
}

}

// Saved layouts that must load and write back unchanged: the layouts of the
// fuzzing corpus, and one hand-written file per setup type whose crystals
// are the worked figures of that type for d = 3.13553.
class TstGolden : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void everySavedLayoutOfTheCorpusComesBack_data()
    {
        QTest::addColumn<QString>("path");
        const QString folder = qEnvironmentVariable("KIRONDEL_CORPUS");
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name);
        if (folder.isEmpty() || names.isEmpty())
            QTest::newRow("no corpus") << QString();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
    }
    void everySavedLayoutOfTheCorpusComesBack()
    {
        QFETCH(QString, path);
        if (path.isEmpty())
            QFAIL("KIRONDEL_CORPUS names no folder of saved layouts (run the test through ctest)");
        const QByteArray bytes = TestSupport::fileBytes(path);
        const QString text = LayoutReplay::decode(bytes);
        const LayoutLines::Replayed r = LayoutLines::replay(startLayout(), text);
        QVERIFY(r.endedWithComment);
        QCOMPARE(qsizetype(text.count(QLatin1String("# Crystal Pos X      : "))), r.state.crystals.size());
        const QString& expected = text;
        CHECKED(compareTexts(QString::fromUtf8(LayoutWriter::write(r.state)), expected));
        QCOMPARE(LayoutWriter::write(r.state), expected.toUtf8());
    }

    void everySetupTypeHasItsGoldenFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("rows");
        // E0 8000, dE 100. Types 1 to 4: three crystals, 5 to 7: four. A
        // field the type ignores holds an odd value (dX 55, type 1 length 99,
        // type 2 dY 7).
        QTest::newRow("type 1, dY 1") << 1 << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|   4.04636|    1.00000|-1.96042, -0.50000",
            "    3.94693|    1.00000|  14.127748| 8100.0000|   4.09694|    1.00000|1.96042, 0.50000",
            "    7.94602|    2.00000|  13.951947| 8200.0000|   4.14752|    1.00000|5.93344, 1.50000"};
        QTest::newRow("type 2, L 10") << 2 << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "    9.69367|    2.45610|  14.127748| 8100.0000|  10.00000|    2.44085|4.84490, 1.23568",
            "   19.39493|    4.88207|  13.951947| 8200.0000|  10.00000|    2.41108|14.54244, 3.67653"};
        QTest::newRow("type 3, dY 3, L 10") << 3 << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "   10.69058|    3.00000|  14.127748| 8100.0000|  10.00000|    2.44085|5.84181, 1.77958",
            "   21.45993|    6.00000|  13.951947| 8200.0000|  10.00000|    2.41108|16.60744, 4.79446"};
        QTest::newRow("type 4, dY 3, L 10") << 4 << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "    0.30681|    3.00000|  14.127748| 8100.0000|  10.00000|    2.44085|-4.54196, 1.77958",
            "    0.70144|    6.00000|  13.951947| 8200.0000|  10.00000|    2.41108|-4.15106, 4.79446"};
        // The first two reflect E0 and E0 + dE, their central beams diverge
        // from a focus near (-291.67, -159.13); the other two are aimed at it.
        QTest::newRow("type 5, dX 10, dY 3, L 10") << 5 << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "   10.00000|    3.00000|  14.127748| 8100.0000|  10.00000|    2.44085|5.15123, 1.77958",
            "   20.00000|    6.00000|  13.957870| 8196.5891|  10.00000|    2.41208|15.14763, 4.79396",
            "   30.00000|    9.00000|  13.797579| 8289.9316|  10.00000|    2.38492|25.14428, 7.80754"};
        QTest::newRow("type 6, dY 3, L 10") << 6 << QStringList{
            "    4.84490|    1.23568|  14.308084| 8000.0000|  10.00000|    2.47136|0.00000, 0.00000",
            "    7.75571|    1.96183|  14.127748| 8100.0000|  10.00000|    2.44085|2.90694, 0.74141",
            "   10.66638|    2.68835|  13.951947| 8200.0000|  10.00000|    2.41108|5.81389, 1.48281",
            "   13.57690|    3.41524|  13.780511| 8300.0000|  10.00000|    2.38203|8.72083, 2.22422"};
        QTest::newRow("type 7, dY 3, L 10") << 7 << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "    7.75571|    1.96183|  14.127748| 8100.0000|  10.00000|    2.44085|2.90694, 0.74141",
            "   10.66239|    2.70428|  14.140057| 8093.0924|  10.00000|    2.44293|5.81389, 1.48281",
            "   13.57072|    3.44018|  14.074992| 8129.7435|  10.00000|    2.43192|8.72083, 2.22422"};
    }
    void everySetupTypeHasItsGoldenFile()
    {
        QFETCH(int, type);
        QFETCH(QStringList, rows);
        const QString path = TestSupport::dataFile(QStringLiteral("golden/type%1.cfg").arg(type));
        const QByteArray bytes = TestSupport::fileBytes(path);
        QVERIFY2(bytes.startsWith("# Selected Crystal   : "), qPrintable(path));
        const QString text = QString::fromUtf8(bytes);

        // The parameters alone place the crystals of the figures, which are
        // the crystal lines of the file.
        const LayoutLines::Replayed built = LayoutLines::replay(startLayout(), head(text));
        QCOMPARE(built.state.d, 3.13553);
        QCOMPARE(built.state.params.type, type);
        QStringList actual;
        for (const CrystalRow& row : built.state.crystals)
            actual << rowOf(row);
        QCOMPARE(actual, rows);
        for (const CrystalRow& row : built.state.crystals)
            QCOMPARE(row.text(CrystalRow::InBeamC), row.text(CrystalRow::Y));
        CHECKED(compareTexts(QString::fromUtf8(LayoutWriter::write(built.state)).section(QLatin1Char('\n'), 0, -3),
                             text.section(QLatin1Char('\n'), 0, -3)));

        // The whole file loads and writes back byte for byte, its comment too.
        const LayoutLines::Replayed loaded = LayoutLines::replay(startLayout(), text);
        QVERIFY(loaded.endedWithComment);
        QVERIFY(loaded.state.comment.startsWith(QStringLiteral("type %1: ").arg(type)));
        CHECKED(compareTexts(QString::fromUtf8(LayoutWriter::write(loaded.state)), text));
        QCOMPARE(LayoutWriter::write(loaded.state), bytes);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TstGolden)
#include "tst_golden.moc"
