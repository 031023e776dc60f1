/*
 * Checks which settings keys count as the program's own, and how a settings file is cut down to
 * them. ownKeys asks about single key names, with the group in front of a slash. lines passes
 * whole files through a QBuffer to SettingsFiles::ownLines and compares the text kept, the number
 * of keys dropped and the mark for content that is not text.
 */
#include <QBuffer>

#include "model/config/SettingsFiles.h"
#include "support/TestSupport.h"

// The lines of a settings file the program keeps: its own keys under their
// groups, as the settings would read them, and nothing of the others.
class TestSettingsFiles : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void ownKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("own");
        QTest::newRow("recent files") << "recentFiles" << true;
        QTest::newRow("the export scale") << "plotExportScale" << true;
        QTest::newRow("the main window") << "windows/main" << true;
        QTest::newRow("the main window sized by the user") << "windows/mainSizedByUser" << true;
        QTest::newRow("a plot window") << "windows/plot4" << true;
        QTest::newRow("a plot frame") << "windows/frame12" << true;
        // The number is part of the key: without digits after it, the window name is not enough.
        QTest::newRow("a plot window without its number") << "windows/plot" << false;
        QTest::newRow("a plot window of letters") << "windows/plotx" << false;
        QTest::newRow("another window key") << "windows/other" << false;
        QTest::newRow("recent files in a group") << "other/recentFiles" << false;
        // Key names are compared with their case.
        QTest::newRow("another case") << "RecentFiles" << false;
    }
    void ownKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, own);
        QCOMPARE(SettingsFiles::ownKey(key), own);
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<bool>("notText");
        // The two dropped are other and foo. The blank line is left out too, but is not counted.
        QTest::newRow("own keys stay, in their groups")
            << QByteArray("[General]\nrecentFiles=/a.cfg\nother=1\n\n[windows]\nmain=@ByteArray(x)\nfoo=2\n")
            << QByteArray("[General]\nrecentFiles=/a.cfg\n[windows]\nmain=@ByteArray(x)\n") << qint64(2) << false;
        QTest::newRow("keys before any group are of the general group")
            << QByteArray("plotExportScale=3\n") << QByteArray("[General]\nplotExportScale=3\n") << qint64(0)
            << false;
        // The second [windows] joins the first, so plot1 follows plot0 under one header. The group
        // x loses its only key and its header goes with it; the count is 1, for the key.
        QTest::newRow("a group given twice")
            << QByteArray("[windows]\nplot0=a\n[x]\ny=1\n[windows]\nplot1=b\n")
            << QByteArray("[windows]\nplot0=a\nplot1=b\n") << qint64(1) << false;
        // The backslash stands for the group separator, so this is windows/main although it is in
        // the general group. The line is kept as it was written.
        QTest::newRow("a backslash for the slash")
            << QByteArray("[General]\nwindows\\main=m\n") << QByteArray("[General]\nwindows\\main=m\n") << qint64(0)
            << false;
        // A backslash at the end of the line carries the value on, so both lines are kept as one
        // entry.
        QTest::newRow("a value going on in the next line")
            << QByteArray("[General]\nrecentFiles=/a.cfg, \\\n/b.cfg\nx=1\n")
            << QByteArray("[General]\nrecentFiles=/a.cfg, \\\n/b.cfg\n") << qint64(1) << false;
        // The file has two backslashes here, an escaped one and no continuation. Taken for a
        // continuation, the line would swallow recentFiles into the dropped x.
        QTest::newRow("a backslash that ends a value")
            << QByteArray("[General]\nx=a\\\\\nrecentFiles=/a.cfg\n")
            << QByteArray("[General]\nrecentFiles=/a.cfg\n") << qint64(1) << false;
        QTest::newRow("comments and lines without a key")
            << QByteArray("; note\n# note\n[General]\njunk\nrecentFiles=/a\n")
            << QByteArray("[General]\nrecentFiles=/a\n") << qint64(0) << false;
        // The NUL is added on its own because a QByteArray made from a literal ends at the first
        // NUL. The own key in front of it is not kept either: such a file gives no text at all.
        QTest::newRow("a NUL byte") << QByteArray("recentFiles=/a\n") + '\0' << QByteArray() << qint64(0) << true;
        // The byte c3 opens a two-byte sequence, and "(" cannot continue it.
        QTest::newRow("no UTF-8") << QByteArray("recentFiles=/a\xc3(\n") << QByteArray() << qint64(0) << true;
        QTest::newRow("UTF-8 of other scripts") << QByteArray("recentFiles=/結晶.cfg\n")
                                                << QByteArray("[General]\nrecentFiles=/結晶.cfg\n") << qint64(0)
                                                << false;
    }
    void lines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, kept);
        QFETCH(qint64, dropped);
        QFETCH(bool, notText);
        // The buffer works on the bytes of file, which therefore have to outlive it.
        QBuffer in(&file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const SettingsFiles::OwnLines own = SettingsFiles::ownLines(in);
        QCOMPARE(own.text, kept);
        QCOMPARE(own.dropped, dropped);
        QCOMPARE(own.notText, notText);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"
