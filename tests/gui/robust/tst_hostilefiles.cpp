// Layout files that no save ever wrote: empty, binary, not UTF-8, a line of
// ten megabytes, keys without values, crystal indices out of every range,
// foreign line ends and one line repeated ten thousand times. None of them
// may crash the program, hang it or leave it unusable: each load ends in
// bounded time, the four plot windows still paint, and a well-formed layout
// loaded afterwards comes back exactly as it does in a fresh window.

#include <QApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <memory>

#include "gui/app/Body.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "scene/SceneFixture.h"
#include "support/TestSupport.h"

using SceneFixture::finiteView;
using SceneFixture::paintWindow;
using TestSupport::fieldText;
using TestSupport::typeInto;

namespace {

const char* const kCrystalFields[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};

// Every key of the format, in the order of writing; the crystal keys once.
const char* const kKeys[] = {
    "# Selected Crystal   : ", "# Lattice Constant   : ", "# Lattice Index h    : ", "# Lattice Index k    : ",
    "# Lattice Index l    : ", "# Lattice Spacing    : ", "# Selected Type 1    : ", "# Selected Type 2    : ",
    "# Selected Type 3    : ", "# Selected Type 4    : ", "# Selected Type 5    : ", "# Selected Type 6    : ",
    "# Selected Type 7    : ", "# Rotate All         : ", "# Ratate All [deg]   : ", "# Start Energy       : ",
    "# Delta Energy       : ", "# Number of Crystals : ", "# Delta X            : ", "# Delta Y            : ",
    "# Length             : ", "# New Layout         : ", "# Crystal Pos X      : ", "# Crystal Pos Y      : ",
    "# Crystal Deg        : ", "# Crystal Energy     : ", "# Crystal Length     : ", "# Crystal In Beam C  : ",
    "# Crystal Beam Width : ", "# Comment            : ",
};
const char* const kCrystalKeys[] = {
    "# Crystal Pos X      : ", "# Crystal Pos Y      : ", "# Crystal Deg        : ", "# Crystal Energy     : ",
    "# Crystal Length     : ", "# Crystal In Beam C  : ", "# Crystal Beam Width : ",
};

// A load of any of these files must end well within this time, sanitizers included.
constexpr qint64 kLoadBoundMs = 60000;
// And a paint of one window within this.
constexpr qint64 kPaintBoundMs = 10000;

// Everything a load can change, as the user sees it.
QStringList snapshot(const Body& body)
{
    QStringList s;
    s << "SelCrystal=" + QString::number(body.MC->SelCrystal->currentIndex());
    for (const char* f : {"LatticeC", "IndexH", "IndexK", "IndexL", "Spacing"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.MC, f);
    const QRadioButton* types[] = {body.CA->Type1, body.CA->Type2, body.CA->Type3, body.CA->Type4,
                                   body.CA->Type5, body.CA->Type6, body.CA->Type7};
    for (int t = 0; t < 7; ++t)
        s << QStringLiteral("Type%1=%2").arg(t + 1).arg(types[t]->isChecked());
    s << QStringLiteral("RotateAll=%1").arg(body.CA->RotateAll->isChecked());
    for (const char* f : {"RotateAllDeg", "StartE", "DE", "Num", "DX", "DY", "Length"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.CA, f);
    s << "Comment=" + body.Comment->text();
    s << QStringLiteral("crystals=%1").arg(body.crystals.size());
    for (qsizetype i = 0; i < body.crystals.size(); ++i) {
        for (const char* f : kCrystalFields)
            s << QStringLiteral("%1 %2=").arg(i).arg(QLatin1String(f)) + fieldText(body.crystals[i], f);
    }
    s << "AvrCps=" + body.AvrCps->text() << "AvrIps=" + body.AvrIps->text();
    return s;
}

// The message boxes that the window has opened.
QList<QMessageBox*> messageBoxes(Body& body)
{
    QList<QMessageBox*> boxes = body.findChildren<QMessageBox*>();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && !boxes.contains(box))
            boxes.append(box);
    }
    return boxes;
}

QByteArray randomBytes(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(random.bounded(256));
    return bytes;
}

// A saved layout with some of its bytes replaced by random ones.
QByteArray mutated(const QByteArray& layout, quint32 seed, int changes)
{
    QRandomGenerator random(seed);
    QByteArray bytes = layout;
    for (int i = 0; i < changes; ++i)
        bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
    return bytes;
}

QByteArray withLineEnds(QByteArray layout, const QByteArray& end)
{
    layout.replace("\n", end);
    return layout;
}

QtMessageHandler platformHandler = nullptr;

// The offscreen platform cannot size a window to its hints and says so on
// every resize of the main window, that is on every rebuild.
void dropSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    platformHandler(type, context, message);
}

int livePanels()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<ACrystal*>(w) != nullptr;
    return n;
}

// Deferred deletions of replaced crystal panels, as the event loop runs them.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}

class HostileFilesTest : public KirondelTest {
    Q_OBJECT
private:
    QTemporaryDir dir;
    int files = 0;
    // A layout that differs from the start-up one in every panel.
    QByteArray wellFormed;
    QString wellFormedPath;
    // What loading it gives in a fresh window.
    QStringList wellFormedLoaded;

    QString writeFile(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("hostile%1.cfg").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    static bool load(Body& body, const QString& path)
    {
        return QMetaObject::invokeMethod(&body, "load", Q_ARG(QString, path));
    }

    // Each window paints in bounded time and keeps finite views.
    static void checkWindows(Body& body)
    {
        settle();
        for (DispABase* w : body.plotWindows()) {
            QVERIFY2(finiteView(w->realC), qPrintable(w->windowTitle()));
            QVERIFY2(finiteView(w->realC0), qPrintable(w->windowTitle()));
            QElapsedTimer timer;
            timer.start();
            const QImage image = paintWindow(*w, w->canvas.size());
            QVERIFY(!image.isNull());
            QVERIFY2(timer.elapsed() < kPaintBoundMs, qPrintable(QString::number(timer.elapsed())));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        platformHandler = qInstallMessageHandler(dropSizeHintNotes);
        QVERIFY(dir.isValid());
        {
            Body body;
            QTest::keyClick(body.MC->SelCrystal, Qt::Key_Down);
            typeInto(body.MC, "IndexH", "2");
            typeInto(body.MC, "IndexK", "2");
            typeInto(body.MC, "IndexL", "0");
            body.CA->Type5->click();
            typeInto(body.CA, "RotateAllDeg", "7.5");
            body.CA->RotateAll->click();
            typeInto(body.CA, "StartE", "9000");
            typeInto(body.CA, "DE", "-20");
            typeInto(body.CA, "DX", "3.5");
            typeInto(body.CA, "Length", "6");
            typeInto(body.CA, "Num", "7");
            typeInto(body.crystals[3], "Length", "7.25");
            typeInto(&body, "Comment", QStringLiteral("well formed, type 5"));
            wellFormedPath = dir.filePath(QStringLiteral("wellformed.cfg"));
            QVERIFY(QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, wellFormedPath)));
        }
        QFile file(wellFormedPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        wellFormed = file.readAll();
        QCOMPARE(wellFormed.count('\n'), 6 + 15 + 1 + 7 * 7 + 1);

        Body fresh;
        QVERIFY(load(fresh, wellFormedPath));
        CHECKED(checkWindows(fresh));
        wellFormedLoaded = snapshot(fresh);
        QVERIFY(wellFormedLoaded.contains(QStringLiteral("Comment=well formed, type 5")));
        QVERIFY(wellFormedLoaded.contains(QStringLiteral("Num=7")));
        QVERIFY(wellFormedLoaded.contains(QStringLiteral("crystals=7")));
    }

    // The file is loaded into a window on screen; afterwards the window paints,
    // keeps finite views, opened no message box, and loads a good layout as a
    // fresh window does.
    void aHostileFileLeavesTheProgramUsable_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line end") << QByteArray("\n");
        QTest::newRow("random bytes") << randomBytes(1, 64 * 1024);
        QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
        for (quint32 seed : {11u, 12u, 13u, 14u})
            QTest::addRow("saved layout with 40 random bytes, seed %u", seed) << mutated(wellFormed, seed, 40);

        QByteArray notUtf8;
        notUtf8 += "# Comment            : caf\xe9 cr\xe8me\n";          // Latin-1
        notUtf8 += "# Start Energy       : \xff\xfe" "8000\n";           // bytes never in UTF-8
        notUtf8 += "# Delta Energy       : \xc0\xaf-15\n";               // overlong '/'
        notUtf8 += "# Number of Crystals : \xed\xa0\x80" "4\n";          // an encoded surrogate
        notUtf8 += "# Crystal\xa0Pos X      : 0 : 1\n";                  // a broken key
        notUtf8 += "# Crystal Pos X      : 0 : \xe2\x82\n";              // cut in a sequence
        notUtf8 += "# New Layout         : \xf8\x88\x80\x80\x80\n";      // a five-byte form
        notUtf8 += "# Crystal Pos Y      : 1 : \xf4\x90\x80\x80\n";      // beyond U+10FFFF
        QTest::newRow("not UTF-8") << notUtf8;

        static const char16_t wide[] = u"# Comment            : wide\n";
        QTest::newRow("UTF-16 with its byte order mark")
            << QByteArray("\xff\xfe", 2)
                   + QByteArray(reinterpret_cast<const char*>(wide), sizeof(wide) - sizeof(char16_t));

        const QByteArray tenMegabytes(10 * 1024 * 1024, '7');
        QTest::newRow("10 MB line matching no key") << tenMegabytes + "\n";
        QTest::newRow("10 MB start energy, then a rebuild")
            << "# Start Energy       : " + tenMegabytes + "\n# New Layout         : 0\n";
        QTest::newRow("10 MB comment without line end") << "# Comment            : " + tenMegabytes;
        QTest::newRow("10 MB crystal position") << "# Crystal Pos X      : 0 : " + tenMegabytes + "\n";
        QTest::newRow("10 MB selected crystal") << "# Selected Crystal   : " + tenMegabytes + "\n";
        QTest::newRow("10 MB of blanks in the crystal index")
            << "# Crystal Deg        : " + QByteArray(10 * 1024 * 1024, ' ') + "0 : 45\n";

        QByteArray bareKeys;
        for (const char* key : kKeys)
            bareKeys += QByteArray(key) + "\n";
        QTest::newRow("every key without a value") << bareKeys;
        QByteArray cutKeys;
        for (const char* key : kKeys)
            cutKeys += QByteArray(key).chopped(1) + "\n" + QByteArray(key).chopped(2) + "\n";
        cutKeys += "# New Layout         : 0\n";
        for (const char* key : kCrystalKeys)
            cutKeys += QByteArray(key) + "0 : \n" + QByteArray(key) + "1 :\n";
        QTest::newRow("keys cut short, crystal lines without text") << cutKeys;

        QTest::newRow("New Layout 10,000 times") << QByteArray("# New Layout         : 0\n").repeated(10000);
        QTest::newRow("New Layout 10,000 times between blank lines")
            << QByteArray("# New Layout         : 0\n\n  \n").repeated(10000);
        QTest::newRow("New Layout 10,000 times, no line ends") << QByteArray("# New Layout         : 0").repeated(10000);
        QTest::newRow("the crystal cap, then ten again")
            << QByteArray("# Number of Crystals : 1001\n# New Layout         : 0\n"
                          "# Number of Crystals : 10\n# New Layout         : 0\n");
    }
    void aHostileFileLeavesTheProgramUsable()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(bytes);
        QVERIFY(!path.isEmpty());

        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(load(body, path));
        settle();
        const qint64 took = timer.elapsed();
        QVERIFY2(took < kLoadBoundMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
        QVERIFY(messageBoxes(body).isEmpty());
        CHECKED(checkWindows(body));

        QVERIFY(load(body, wellFormedPath));
        CHECKED(checkWindows(body));
        QCOMPARE(snapshot(body), wellFormedLoaded);
    }

    // A file written on any system loads as the same layout: line feeds,
    // carriage return and line feed, carriage returns alone (which a text
    // stream by itself would read as one single line), any mixture of them,
    // a byte order mark, no line end after the last line.
    void everyKindOfLineEndLoadsTheSameLayout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("LF") << wellFormed;
        QTest::newRow("CR LF") << withLineEnds(wellFormed, "\r\n");
        QTest::newRow("CR") << withLineEnds(wellFormed, "\r");
        QTest::newRow("CR CR LF") << withLineEnds(wellFormed, "\r\r\n");
        QTest::newRow("LF CR") << withLineEnds(wellFormed, "\n\r");
        QByteArray mixed;
        int k = 0;
        for (const QByteArray& line : wellFormed.split('\n')) {
            if (!line.isEmpty())
                mixed += line + (++k % 3 == 0 ? "\r" : k % 3 == 1 ? "\r\n" : "\n");
        }
        QTest::newRow("mixed") << mixed;
        QTest::newRow("no line end at the end") << wellFormed.chopped(1);
        QTest::newRow("CR, none at the end") << withLineEnds(wellFormed.chopped(1), "\r");
        QTest::newRow("UTF-8 byte order mark") << "\xef\xbb\xbf" + wellFormed;
        QTest::newRow("blank lines between") << withLineEnds(wellFormed, "\n\n   \n");
    }
    void everyKindOfLineEndLoadsTheSameLayout()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(bytes);
        QVERIFY(!path.isEmpty());
        Body body;
        QVERIFY(load(body, path));
        CHECKED(checkWindows(body));
        QCOMPARE(snapshot(body), wellFormedLoaded);
    }

    // Devices and pipes are not layouts: /dev/zero would give one endless
    // line, /dev/urandom endless lines, and opening a pipe that no one writes
    // would block. They are refused as files that cannot be opened.
    void devicesAndPipesAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
        QTest::newRow("/dev/urandom") << QStringLiteral("/dev/urandom");
        QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
        QTest::newRow("a pipe without writer") << dir.filePath(QStringLiteral("pipe.cfg"));
    }
    void devicesAndPipesAreRefusedAtOnce()
    {
        QFETCH(QString, path);
#ifdef Q_OS_UNIX
        if (path.endsWith(QLatin1String("pipe.cfg")) && !QFile::exists(path))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        if (!QFile::exists(path))
            QSKIP("no such device here");
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        typeInto(&body, "Comment", "unchanged");
        const QStringList before = snapshot(body);

        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Can't open \"%1\" to load.").arg(path)));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(load(body, path));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCOMPARE(snapshot(body), before);
        const QList<QMessageBox*> boxes = messageBoxes(body);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first()->text().contains(path), qPrintable(boxes.first()->text()));
        boxes.first()->close();
    }

    // A crystal line whose index is not exactly the decimal text of an
    // existing crystal's index changes no crystal.
    void crystalIndicesOfNoCrystalChangeNothing()
    {
        QByteArray bytes;
        for (const char* index : {"99999999999999999999", "-1", "-0", "+0", "00", "01", " 0", "0 ", "10",
                                  "2147483647", "2147483648", "4294967296", "4294967297", "18446744073709551616",
                                  "0x0", "1e0", "0.0", "\xef\xbc\x91", "\xd9\xa0", ""}) {
            for (const char* key : kCrystalKeys)
                bytes += QByteArray(key) + index + " : 45\n";
        }
        const QString path = writeFile(bytes);
        Body body;
        CHECKED(checkWindows(body));
        const QStringList before = snapshot(body);
        const qsizetype trail = body.avgCrossTrail.points.size();
        QVERIFY(load(body, path));
        CHECKED(checkWindows(body));
        QCOMPARE(snapshot(body), before);
        QCOMPARE(body.avgCrossTrail.points.size(), trail);
    }

    // Every key followed by nothing: each field it names is emptied, the
    // empty count rebuilds the one crystal that type 3 always has, and the
    // empty spacing reads as 0, so that no energy can be reflected.
    void keysWithoutValuesEmptyTheirFields()
    {
        QByteArray bytes;
        for (const char* key : kKeys)
            bytes += QByteArray(key) + "\n";
        const QString path = writeFile(bytes);
        Body body;
        typeInto(&body, "Comment", "to be emptied");
        QVERIFY(load(body, path));
        CHECKED(checkWindows(body));
        for (const char* f : {"LatticeC", "IndexH", "IndexK", "IndexL", "Spacing"})
            QVERIFY2(fieldText(body.MC, f).isEmpty(), f);
        for (const char* f : {"RotateAllDeg", "StartE", "DE", "Num", "DX", "DY", "Length"})
            QVERIFY2(fieldText(body.CA, f).isEmpty(), f);
        QCOMPARE(body.MC->SelCrystal->currentIndex(), 0);
        QVERIFY(body.CA->Type3->isChecked());
        QVERIFY(!body.CA->RotateAll->isChecked());
        QCOMPARE(body.Comment->text(), QString());
        QCOMPARE(body.crystals.size(), 1);
        QCOMPARE(fieldText(body.crystals[0], "Deg"), QStringLiteral("  -1.000000"));
    }

    // A line longer than any field gives the field what it can hold, the
    // first 32767 characters, as a shorter line of the same start does.
    void aLongLineGivesWhatTheFieldHolds_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("comment") << QByteArray("# Comment            : ") << QStringLiteral("Comment");
        QTest::newRow("start energy") << QByteArray("# Start Energy       : ") << QStringLiteral("StartE");
        QTest::newRow("crystal length") << QByteArray("# Crystal In Beam C  : 2 : ") << QStringLiteral("InBeamC");
    }
    void aLongLineGivesWhatTheFieldHolds()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, field);
        const QByteArray value = QByteArray("0123456789").repeated(1024 * 1024);
        Body body;
        QVERIFY(load(body, writeFile(key + value + "\n")));
        QLineEdit* edit = field == QLatin1String("InBeamC") ? body.crystals[2]->InBeamC
                          : field == QLatin1String("Comment") ? body.Comment
                                                              : body.CA->StartE;
        QCOMPARE(edit->text(), QString::fromLatin1(value.left(edit->maxLength())));
    }

    // Ten thousand rebuild lines in a row rebuild once: the crystals are
    // replaced and the trail gains one point, not ten thousand of the same.
    void aRebuildRepeatedInARowRebuildsOnce()
    {
        Body body;
        const QPointer<ACrystal> first = body.crystals[0];
        const qsizetype trail = body.avgCrossTrail.points.size();
        QVERIFY(load(body, writeFile(QByteArray("# New Layout         : 0\n\n").repeated(10000))));
        QCOMPARE(body.crystals.size(), 10);
        QVERIFY(!body.crystals.contains(first.data()));
        QCOMPARE(body.avgCrossTrail.points.size(), trail + 1);
        QCOMPARE(body.imagePointTrail.points.size(), trail + 1);
    }

    // A text pasted into a field keeps its line breaks (the field shows them
    // as blanks). Saved, such a value must stay on its own line: a line
    // break in it would cut it short on loading and turn its rest into lines
    // of their own, here a count and a comment of their own.
    void aPastedLineBreakStaysInItsValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("comment, LF") << QStringLiteral("Comment")
                                     << QStringLiteral("first\n# Number of Crystals : 3\n# New Layout         : 0");
        QTest::newRow("comment, CR") << QStringLiteral("Comment") << QStringLiteral("first\r# Comment            : other");
        QTest::newRow("comment, CR LF") << QStringLiteral("Comment") << QStringLiteral("first\r\nsecond\r\n");
        QTest::newRow("start energy") << QStringLiteral("StartE")
                                      << QStringLiteral("9000\n# Comment            : injected");
        QTest::newRow("crystal read-out") << QStringLiteral("InBeamC")
                                          << QStringLiteral("n/a\n# Crystal Pos X      : 0 : 500");
    }
    void aPastedLineBreakStaysInItsValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        const QString path = dir.filePath(QStringLiteral("pasted%1.cfg").arg(++files));
        QLineEdit* edit = nullptr;
        Body body;
        edit = field == QLatin1String("Comment") ? body.Comment
               : field == QLatin1String("StartE") ? body.CA->StartE
                                                   : body.crystals[0]->InBeamC;
        QApplication::clipboard()->setText(pasted);
        edit->selectAll();
        edit->paste();
        QCOMPARE(edit->text(), pasted);
        QVERIFY(QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, path)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 6 + 15 + 1 + 7 * 10 + 1);

        Body fresh;
        QVERIFY(load(fresh, path));
        QLineEdit* loaded = field == QLatin1String("Comment") ? fresh.Comment
                            : field == QLatin1String("StartE") ? fresh.CA->StartE
                                                                : fresh.crystals[0]->InBeamC;
        QString oneLine = pasted;
        oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(loaded->text(), oneLine);
        QCOMPARE(fresh.crystals.size(), 10);
        QCOMPARE(fieldText(fresh.crystals[0], "X"), fieldText(body.crystals[0], "X"));
        if (field != QLatin1String("Comment"))
            QCOMPARE(fresh.Comment->text(), QString());
    }

    // A large layout, saved and loaded again: 300 crystals, 2123 lines, each
    // crystal line retracing the scene. (The largest, 1000 crystals, takes
    // about ten seconds without sanitizers, most of it in the window's own
    // work after every retrace.)
    void aLargeLayoutLoadsInBoundedTime()
    {
        const QString path = dir.filePath(QStringLiteral("large.cfg"));
        {
            Body body;
            typeInto(body.CA, "Num", "300");
            QCOMPARE(body.crystals.size(), 300);
            QVERIFY(QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, path)));
        }
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(load(body, path));
        settle();
        QVERIFY2(timer.elapsed() < kLoadBoundMs / 2, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCOMPARE(body.crystals.size(), 300);
        CHECKED(checkWindows(body));
    }

    // Rebuilds that differ keep few replaced panels alive while the load runs,
    // however many there are.
    void manyRebuildsKeepFewPanelsAlive()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        settle();
        const int atStart = livePanels();
        QByteArray bytes;
        for (int i = 0; i < 200; ++i)
            bytes += QByteArrayLiteral("# Number of Crystals : ") + (i % 2 ? "10" : "11") + "\n# New Layout         : 0\n";
        QVERIFY(load(body, writeFile(bytes)));
        const int during = livePanels() - atStart;
        QVERIFY2(during < 40 * 11, qPrintable(QString::number(during)));
        settle();
        QCOMPARE(livePanels(), atStart);
        QCOMPARE(body.crystals.size(), 10);
        CHECKED(checkWindows(body));
    }
};

KIRONDEL_TEST_MAIN(HostileFilesTest)
#include "tst_hostilefiles.moc"
