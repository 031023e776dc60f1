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
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "model/config/LayoutReplay.h"
#include "support/GuiSupport.h"
#include "support/GuiSupport.h"

using GuiSupport::finiteView;
using GuiSupport::paintWindow;
using GuiSupport::fieldText;
using GuiSupport::typeInto;

namespace {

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

QtMessageHandler platformHandler = nullptr;

// The offscreen platform cannot size a window to its hints and says so on
// every resize of the main window, that is on every rebuild.
void dropSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    platformHandler(type, context, message);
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
            GuiSupport::typeIntoCell(body, 3, "Length", "7.25");
            typeInto(&body, "Comment", QStringLiteral("well formed, type 5"));
            wellFormedPath = dir.filePath(QStringLiteral("wellformed.cfg"));
            QVERIFY(QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, wellFormedPath)));
        }
        QFile file(wellFormedPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        wellFormed = file.readAll();
        QCOMPARE(wellFormed.count('\n'), 10 + 15 + 1 + 7 * 7 + 1);

        Body fresh;
        QVERIFY(load(fresh, wellFormedPath));
        CHECKED(checkWindows(fresh));
        wellFormedLoaded = GuiSupport::snapshot(fresh);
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
        // A file that does not end with its Comment line, as every saved one
        // does, was cut short: what it holds is loaded, and the user is told.
        LayoutState state = body.layoutState();
        LayoutReplay replay(state);
        replay.applyText(LayoutReplay::decode(bytes));
        // Values not used as they stand (a count out of range, an unknown
        // polarisation) are told in a message of their own.
        QCOMPARE(GuiSupport::messageBoxes().size(),
                 (replay.endedWithComment() ? 0 : 1) + (replay.notes().isEmpty() ? 0 : 1));
        GuiSupport::closeMessageBoxes();
        CHECKED(checkWindows(body));

        QVERIFY(load(body, wellFormedPath));
        QVERIFY(GuiSupport::messageBoxes().isEmpty());
        CHECKED(checkWindows(body));
        QCOMPARE(GuiSupport::snapshot(body), wellFormedLoaded);
    }
};

KIRONDEL_GUI_TEST_MAIN(HostileFilesTest)
#include "tst_hostilefiles.moc"
