// Saving and loading through the main window: the dialogs reach save() and
// load(), a save writes what the window shows, a load shows exactly what the
// model gives for the file and traces once, and failures and files cut short
// tell the user. What each line of a file does is the model's
// (tests/model/config).

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "gui/optics/FieldColour.h"
#include "model/config/LayoutReplay.h"
#include "model/config/LayoutWriter.h"
#include "model/geometry/BraggLaw.h"
#include "support/GuiSupport.h"
#include "support/LayoutSupport.h"

using GuiSupport::chooseInDialog;
using GuiSupport::fieldText;
using GuiSupport::messageBoxes;
using GuiSupport::typeInto;
using TestSupport::fileBytes;
using TestSupport::writeBytes;

namespace {

void saveTo(Body& body, const QString& path)
{
    QVERIFY(QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, path)));
}

void loadFrom(Body& body, const QString& path)
{
    QVERIFY(QMetaObject::invokeMethod(&body, "load", Q_ARG(QString, path)));
}

// One warning is open, modal to the window and not blocking, and names the
// file; it is closed afterwards.
void checkOneWarning(const QString& mentions)
{
    const QList<QMessageBox*> boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QMessageBox* box = boxes.first();
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QVERIFY2(box->text().contains(mentions), qPrintable(box->text()));
    GuiSupport::closeMessageBoxes();
}

// A hand-edited layout of the given type, as text.
QByteArray layoutText(int type, const QString& num)
{
    LayoutState s = LayoutSupport::built(LayoutSupport::startLayout(), LayoutSupport::params(type, num));
    s.comment = QStringLiteral("type %1, 長さ").arg(type);
    return LayoutWriter::write(LayoutSupport::replayed(s, QStringLiteral("# Crystal Deg        : 1 :   20.000000\n")));
}

}

class TestLayoutFile : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        GuiSupport::closeMessageBoxes();
    }

    // The Save and Load buttons open the two dialogs; the file chosen in them
    // goes to the window's save and load.
    void theDialogsSaveAndLoadTheChosenFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString workDir = QDir::currentPath();
        {
            Body body;
            body.show();
            QVERIFY(QTest::qWaitForWindowExposed(&body));
            const QStringList filters{"Configuration File (*.cfg)", "Any File (* *.*)"};

            typeInto(&body, "Comment", "from the dialog");
            QTest::mouseClick(body.Save, Qt::LeftButton);
            QVERIFY(body.document->saveDialog.isVisible());
            QCOMPARE(body.document->saveDialog.acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(body.document->saveDialog.nameFilters(), filters);
            QCOMPARE(body.document->saveDialog.directory().absolutePath(), workDir);
            // The window's own: nothing typed reaches the layout while it is open.
            QCOMPARE(body.document->saveDialog.windowModality(), Qt::WindowModal);
            QCOMPARE(body.document->saveDialog.parentWidget(), &body);
            chooseInDialog(body.document->saveDialog, QStringLiteral("chosen.cfg"));
            QVERIFY(!body.document->saveDialog.isVisible());
            const QString path = QDir(workDir).filePath(QStringLiteral("chosen.cfg"));
            QCOMPARE(TestSupport::fileLines(path).last(), QStringLiteral("# Comment            : from the dialog"));

            typeInto(&body, "Comment", "changed");
            typeInto(body.CA, "StartE", "7000");
            QTest::mouseClick(body.Load, Qt::LeftButton);
            QVERIFY(body.document->loadDialog.isVisible());
            QCOMPARE(body.document->loadDialog.acceptMode(), QFileDialog::AcceptOpen);
            QCOMPARE(body.document->loadDialog.nameFilters(), filters);
            QCOMPARE(body.document->loadDialog.directory().absolutePath(), workDir);
            QCOMPARE(body.document->loadDialog.windowModality(), Qt::WindowModal);
            QCOMPARE(body.document->loadDialog.parentWidget(), &body);
            chooseInDialog(body.document->loadDialog, path);
            QVERIFY(!body.document->loadDialog.isVisible());
            QCOMPARE(body.Comment->text(), QStringLiteral("from the dialog"));
            QCOMPARE(fieldText(body.CA, "StartE"), QStringLiteral("8000"));
            QVERIFY(messageBoxes().isEmpty());
        }
        QVERIFY(QDir::setCurrent(previous));
    }

    // A save writes the layout as the window shows it, hand edits included.
    void aSaveWritesWhatTheWindowShows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layout.cfg"));
        auto body = GuiSupport::makeBody(GuiSupport::layout(5, QStringLiteral("4")));
        GuiSupport::typeIntoCell(*body, 2, "Energy", QStringLiteral("7800"));
        typeInto(body.get(), "Comment", QStringLiteral("saved"));
        saveTo(*body, path);
        QCOMPARE(fileBytes(path), LayoutWriter::write(body->layoutState()));
        QCOMPARE(TestSupport::fileLines(path).size(), 10 + 15 + 1 + 7 * 4 + 1);
        QVERIFY(fileBytes(path).contains("# Crystal Energy     : 2 :  7800.0000\n"));
        QVERIFY(fileBytes(path).endsWith("# Comment            : saved\n"));
        QVERIFY(messageBoxes().isEmpty());
    }

    // A load shows exactly what the model gives for the file, every field and
    // every crystal, the spacing in force and the hints of the loaded
    // reflection; it counts as one rebuild when the file rebuilds, and adds
    // one point to each trail, for the loaded layout.
    void aLoadShowsWhatTheModelGives_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("rebuilds");
        for (int t = 1; t <= 7; ++t)
            QTest::addRow("type %d", t) << layoutText(t, QString::number(2 + t)) << true;
        QTest::newRow("Ge (2 0 0): forbidden, another spacing")
            << QByteArray("# Selected Crystal   : 1\n# Lattice Index h    : 2\n# Lattice Index k    : 0\n"
                          "# Lattice Index l    : 0\n# Lattice Spacing    : 2.82895\n# Number of Crystals : 3\n"
                          "# New Layout         : 0\n# Comment            : ge\n")
            << true;
        QTest::newRow("no rebuild: fields and a crystal only")
            << QByteArray("# Start Energy       : 7000\n# Crystal Length     : 0 : 3\n# Comment            : \n")
            << false;
    }
    void aLoadShowsWhatTheModelGives()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, rebuilds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layout.cfg"));
        writeBytes(path, text);
        auto body = GuiSupport::makeBody(GuiSupport::layout(2, QStringLiteral("6")));
        const LayoutState expected = LayoutSupport::replayed(body->layoutState(), QString::fromUtf8(text));
        const qsizetype trail = body->avgCrossTrail.points.size();
        const int generation = body->layoutGeneration();

        loadFrom(*body, path);
        QVERIFY(messageBoxes().isEmpty());
        QCOMPARE(LayoutSupport::fields(body->layoutState()), LayoutSupport::fields(expected));
        QVERIFY(body->layoutState() == expected);
        QCOMPARE(body->spacing(), expected.d);
        QCOMPARE(body->layoutGeneration(), rebuilds ? generation + 1 : generation);
        QCOMPARE(body->avgCrossTrail.points.size(), trail + 1);
        QCOMPARE(body->imagePointTrail.points.size(), trail + 1);
        QCOMPARE(body->shapes.size(), 10 * body->crystalList.size());
        // The lattice panel's hint and every energy's harmonics follow the
        // loaded reflection.
        const Reflections::Reflection r = expected.lattice.reflection();
        const QString why = r.known ? Reflections::reason(r.structure, r.indices) : QString();
        QCOMPARE(body->MC->IndexH->toolTip(), why);
        QCOMPARE(FieldColour::background(body->MC->IndexH) == FieldColour::hint(), !why.isEmpty());
        for (qsizetype i = 0; i < body->crystalList.size(); ++i) {
            QCOMPARE(GuiSupport::cellToolTip(*body, i, "Energy"),
                     Reflections::harmonicsText(r, braggEnergy(body->crystalList.row(i).surface.angleDeg, expected.d),
                                                expected.lattice.curveSettings()));
        }
    }

    // Save, load and save again give the same bytes through the window.
    void aSavedLayoutComesBackByteForByte()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.cfg"));
        const QString second = dir.filePath(QStringLiteral("second.cfg"));
        auto body = GuiSupport::makeBody(GuiSupport::layout(4, QStringLiteral("5")));
        GuiSupport::typeIntoCell(*body, 0, "Deg", QStringLiteral("100"));
        GuiSupport::typeIntoCell(*body, 3, "X", QStringLiteral("-12.5"));
        saveTo(*body, first);
        Body other;
        loadFrom(other, first);
        saveTo(other, second);
        QCOMPARE(fileBytes(second), fileBytes(first));
        QCOMPARE(GuiSupport::cellText(other, 0, "Deg"), QStringLiteral(" 100.000000"));
    }

    // A file without its closing Comment line was cut short: what it holds
    // is loaded, and the user is told, with the last line read.
    void aFileCutShortIsLoadedAndSaysSo_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("lastLine");
        const QByteArray whole = layoutText(3, QStringLiteral("3"));
        const qsizetype cut = whole.indexOf("# Crystal Deg        : 1");
        const qsizetype lineStart = whole.lastIndexOf('\n', cut - 2) + 1;
        QTest::newRow("cut after a line") << whole.left(cut)
                                          << QString::fromUtf8(whole.mid(lineStart, cut - 1 - lineStart));
        QTest::newRow("cut inside a line") << whole.left(cut + 10) << "# Crystal";
    }
    void aFileCutShortIsLoadedAndSaysSo()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, lastLine);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.cfg"));
        writeBytes(path, text);
        Body body;
        const LayoutState expected = LayoutSupport::replayed(body.layoutState(), QString::fromUtf8(text));
        loadFrom(body, path);
        QVERIFY(body.layoutState() == expected);
        const QList<QMessageBox*> boxes = messageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first()->text().contains(path), qPrintable(boxes.first()->text()));
        QVERIFY2(boxes.first()->text().contains(lastLine), qPrintable(boxes.first()->text()));
    }

    // A save or load that fails writes the debug line, tells the user in a
    // window-modal box that does not block, and changes nothing.
    void failuresTellTheUser_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("name"); // relative to a temporary folder holding old.cfg
        QTest::newRow("save into a missing folder") << true << "missing/deeper/new.cfg";
        QTest::newRow("save below a regular file") << true << "old.cfg/new.cfg";
        QTest::newRow("save onto a folder") << true << "folder";
        QTest::newRow("load a missing file") << false << "missing.cfg";
        QTest::newRow("load a folder") << false << "folder";
    }
    void failuresTellTheUser()
    {
        QFETCH(bool, save);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath(QStringLiteral("old.cfg"));
        const QByteArray oldBytes("# Comment            : the old layout\n");
        writeBytes(oldPath, oldBytes);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = dir.filePath(name);

        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        const QStringList before = GuiSupport::snapshot(body);
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QStringLiteral("Can't open \"%1\" to %2.")
                                            .arg(path, save ? QStringLiteral("save") : QStringLiteral("load"))));
        if (save)
            saveTo(body, path);
        else
            loadFrom(body, path);
        QCOMPARE(fileBytes(oldPath), oldBytes);
        QCOMPARE(GuiSupport::snapshot(body), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"folder", "old.cfg"}));
        checkOneWarning(path);
    }

    // The file of a hundred and twenty-eight bytes that used to freeze the
    // program for 23 s, and a 64 KB storm of such rebuilds: a load stays
    // linear in the file, and leaves no replaced panels behind.
    void rebuildStormsLoadQuickly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("128 bytes")
            << QByteArray("# Number of Crystals : 1000\n# Selected Type 1    : 1\n# Selected Type 2    : 1\n"
                          "# Selected Type 1    : 1\n# Selected Type 2    : 1\n");
        QByteArray storm = "# Number of Crystals : 1000\n";
        while (storm.size() < 64 * 1024) {
            storm += "# Selected Type 1    : 1\n# Selected Type 2    : 1\n# Rotate All         : 1\n"
                     "# Rotate All         : 0\n# Selected Crystal   : 1\n# Selected Crystal   : 0\n"
                     "# New Layout         : 0\n";
        }
        QTest::newRow("64 KB of rebuilds") << storm;
    }
    void rebuildStormsLoadQuickly()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("storm.cfg"));
        writeBytes(path, text + "# Comment            : \n");
        Body body;
        QElapsedTimer timer;
        timer.start();
        loadFrom(body, path);
        const qint64 ms = timer.elapsed();
        QVERIFY2(ms < (TestSupport::sanitized() ? 20000 : 2000), qPrintable(QString::number(ms)));
        QCOMPARE(body.crystalList.size(), 1000);
        // One table of the rows, no widget per crystal.
        QCOMPARE(GuiSupport::crystalTable(body)->model()->rowCount(), 1000);
        QVERIFY(body.findChildren<QLineEdit*>().size() < 100);
    }
};

KIRONDEL_GUI_TEST_MAIN(TestLayoutFile)
#include "tst_layoutfile.moc"
