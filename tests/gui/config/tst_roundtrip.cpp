#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cmath>

#include "gui/app/Body.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "model/optics/Units.h"
#include "support/TestSupport.h"

using TestSupport::fieldText;
using TestSupport::fileBytes;
using TestSupport::fileLines;
using TestSupport::typeInto;
using TestSupport::writeBytes;

namespace {

const char* const kCrystalFields[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};

// Two texts of the angle format "%11.6f" that differ by at most one unit of
// the last printed digit: an angle recomputed from a saved energy, which has
// four decimals, can round the other way.
bool sameAngle(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    return okA && okB && a.size() == b.size() && std::fabs(x - y) <= 1.5e-6;
}

// Two texts of one fixed format that show the same number. They can differ
// only in the sign of a zero: a coordinate a hair below zero shows as
// "-0.00000", reads back as zero and is then shown as "0.00000".
bool sameNumber(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    return okA && okB && a.size() == b.size() && x == y;
}

// The crystal texts shown by a window, crystal by crystal.
QList<QStringList> crystalTexts(const Body& body)
{
    QList<QStringList> all;
    for (const ACrystal* c : body.crystals) {
        QStringList texts;
        for (const char* f : kCrystalFields)
            texts << fieldText(c, f);
        all << texts;
    }
    return all;
}

}

// Save, load into a fresh window, save again: the window comes back with the
// saved texts and the second file is the first one.
class TestRoundTrip : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void everySetupTypeComesBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rotate");
        for (int t = 1; t <= 7; ++t) {
            QTest::addRow("type %d", t) << t << false;
            QTest::addRow("type %d, rotate all", t) << t << true;
        }
    }
    void everySetupTypeComesBack()
    {
        QFETCH(int, type);
        QFETCH(bool, rotate);
        const QString first = newPath();
        const QString second = newPath();
        {
            Body original;
            original.show();
            QVERIFY(QTest::qWaitForWindowExposed(&original));
            const QList<QAbstractButton*> types{original.CA->Type1, original.CA->Type2, original.CA->Type3,
                                                original.CA->Type4, original.CA->Type5, original.CA->Type6,
                                                original.CA->Type7};
            QTest::mouseClick(types[type - 1], Qt::LeftButton);
            QCOMPARE(original.CA->setupType(), type);
            if (rotate) {
                typeInto(original.CA, "RotateAllDeg", "12.5");
                QTest::mouseClick(original.CA->RotateAll, Qt::LeftButton);
                QVERIFY(original.CA->RotateAll->isChecked());
            }
            typeInto(&original, "Comment", QStringLiteral("type %1").arg(type));
            save(original, first);
        }
        Body copy;
        load(copy, first);
        QCOMPARE(copy.CA->setupType(), type);
        QCOMPARE(copy.CA->RotateAll->isChecked(), rotate);
        save(copy, second);
        compareFiles(second, first);
    }

    // Crystals edited by hand after the layout come back with every saved
    // text: the loaded angle turns a crystal about its saved centre.
    void handEditedCrystalsComeBack()
    {
        const QString first = newPath();
        const QString second = newPath();
        QList<QStringList> edited;
        {
            Body original;
            editByHand(original);
            edited = crystalTexts(original);
            save(original, first);
        }
        Body copy;
        load(copy, first);
        compareCrystals(copy, edited);
        QCOMPARE(copy.Comment->text(), QStringLiteral("手で動かした結晶 — moved by hand"));
        save(copy, second);
        compareFiles(second, first);
    }

    // A file written with carriage return and line feed loads as the same file
    // with line feeds does.
    void carriageReturnsChangeNothing()
    {
        const QString lf = newPath();
        const QString crlf = newPath();
        QList<QStringList> edited;
        {
            Body original;
            editByHand(original);
            edited = crystalTexts(original);
            save(original, lf);
        }
        QByteArray bytes = fileBytes(lf);
        bytes.replace("\n", "\r\n");
        QFile out(crlf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
        out.close();

        Body copy;
        load(copy, crlf);
        compareCrystals(copy, edited);
        QCOMPARE(copy.Comment->text(), QStringLiteral("手で動かした結晶 — moved by hand"));
    }

    // A Ge (3 3 3) layout loaded into a window set to Si (1 1 1): the lattice
    // fields, the spacing of every conversion and all crystal texts come back.
    void anotherCrystalMaterialComesBack()
    {
        const QString first = newPath();
        const QString second = newPath();
        QStringList lattice;
        QList<QStringList> crystals;
        {
            Body original;
            original.show();
            QVERIFY(QTest::qWaitForWindowExposed(&original));
            QTest::keyClick(original.MC->SelCrystal, Qt::Key_Down);
            QCOMPARE(original.MC->SelCrystal->currentText(), QStringLiteral("Ge"));
            typeInto(original.MC, "IndexH", "3");
            typeInto(original.MC, "IndexK", "3");
            typeInto(original.MC, "IndexL", "3");
            typeInto(original.CA, "StartE", "9500");
            typeInto(original.crystals[2], "Energy", "9400");
            lattice = latticeTexts(original);
            crystals = crystalTexts(original);
            save(original, first);
        }
        Body copy;
        QCOMPARE(copy.MC->SelCrystal->currentText(), QStringLiteral("Si"));
        QVERIFY(latticeTexts(copy) != lattice);
        load(copy, first);
        QCOMPARE(latticeTexts(copy), lattice);
        QCOMPARE(units.d, copy.MC->Spacing->text().toDouble());
        compareCrystals(copy, crystals);
        save(copy, second);
        compareFiles(second, first);
    }

private:
    // Moves, turns and resizes crystals through their own fields, types into a
    // read-out, and writes a comment with non-ASCII text.
    static void editByHand(Body& body)
    {
        QCOMPARE(body.crystals.size(), 10);
        const QList<QPointer<ACrystal>> before(body.crystals.begin(), body.crystals.end());
        typeInto(body.crystals[0], "X", "10");
        typeInto(body.crystals[0], "Y", "-2.5");
        typeInto(body.crystals[1], "Deg", "20");
        typeInto(body.crystals[2], "Energy", "7500");
        typeInto(body.crystals[3], "Length", "7.25");
        typeInto(body.crystals[4], "Deg", "30");
        typeInto(body.crystals[4], "X", "40");
        typeInto(body.crystals[4], "Y", "1");
        typeInto(body.crystals[5], "X", "60");
        typeInto(body.crystals[5], "Energy", "9000");
        typeInto(body.crystals[6], "Length", "3");
        typeInto(body.crystals[6], "Deg", "16.5");
        typeInto(body.crystals[7], "BeamW", "n/a");
        commitThroughInputMethod(body.Comment, QStringLiteral("手で動かした結晶 — moved by hand"));
        // Edits of the crystals themselves rebuild nothing.
        const QList<QPointer<ACrystal>> after(body.crystals.begin(), body.crystals.end());
        QCOMPARE(after, before);
        QCOMPARE(fieldText(body.crystals[1], "Deg"), QStringLiteral("  20.000000"));
        QCOMPARE(fieldText(body.crystals[7], "BeamW"), QStringLiteral("n/a"));
    }

    // Japanese reaches a field through an input method, which commits the
    // composed text in one event; Return then ends the edit.
    static void commitThroughInputMethod(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), text);
    }

    static QStringList latticeTexts(const Body& body)
    {
        QStringList texts{body.MC->SelCrystal->currentText()};
        for (const char* f : {"LatticeC", "IndexH", "IndexK", "IndexL", "Spacing"})
            texts << fieldText(body.MC, f);
        return texts;
    }

    static void compareCrystals(const Body& body, const QList<QStringList>& expected)
    {
        const QList<QStringList> actual = crystalTexts(body);
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype i = 0; i < actual.size(); ++i) {
            for (qsizetype f = 0; f < actual[i].size(); ++f) {
                const QString what = QStringLiteral("crystal %1 %2: %3 instead of %4")
                                         .arg(i).arg(QLatin1String(kCrystalFields[f]), actual[i][f], expected[i][f]);
                if (QLatin1String(kCrystalFields[f]) == QLatin1String("Deg"))
                    QVERIFY2(sameAngle(actual[i][f], expected[i][f]), qPrintable(what));
                else
                    QVERIFY2(sameNumber(actual[i][f], expected[i][f]), qPrintable(what));
            }
        }
    }

    // Line by line; a Deg line may differ in its last printed digit, and a
    // crystal's zero coordinate in the sign of that zero.
    static void compareFiles(const QString& actualPath, const QString& expectedPath)
    {
        const QStringList actual = fileLines(actualPath);
        const QStringList expected = fileLines(expectedPath);
        QCOMPARE(actual.size(), expected.size());
        const QString crystalKey = QStringLiteral("# Crystal ");
        const QString degKey = QStringLiteral("# Crystal Deg        : ");
        for (qsizetype i = 0; i < actual.size(); ++i) {
            if (actual[i] == expected[i])
                continue;
            const QString what = QStringLiteral("line %1: \"%2\" instead of \"%3\"").arg(i + 1).arg(actual[i], expected[i]);
            QVERIFY2(expected[i].startsWith(crystalKey), qPrintable(what));
            // The key and the crystal's index stay as they are.
            const qsizetype cut = expected[i].indexOf(QLatin1String(" : "), 23) + 3;
            QVERIFY2(cut > 23 && actual[i].left(cut) == expected[i].left(cut), qPrintable(what));
            const QString a = actual[i].mid(cut);
            const QString e = expected[i].mid(cut);
            QVERIFY2(expected[i].startsWith(degKey) ? sameAngle(a, e) : sameNumber(a, e), qPrintable(what));
        }
    }

    static void save(Body& body, const QString& path)
    {
        QVERIFY(QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, path)));
        QVERIFY(QFile::exists(path));
    }

    static void load(Body& body, const QString& path)
    {
        QVERIFY(QMetaObject::invokeMethod(&body, "load", Q_ARG(QString, path)));
        QVERIFY(body.findChildren<QMessageBox*>().isEmpty());
    }

    QString newPath() { return dir.filePath(QStringLiteral("layout%1.cfg").arg(++files)); }

    QTemporaryDir dir;
    int files = 0;
};

KIRONDEL_TEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
