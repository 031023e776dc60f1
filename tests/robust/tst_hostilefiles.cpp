// Layout files that no save ever wrote: empty, binary, not UTF-8, a line of
// ten megabytes, keys without values, crystal indices out of every range,
// foreign line ends and one line repeated ten thousand times. None of them
// may crash the program, hang it or leave it unusable: each load ends in
// bounded time, the four plot windows still paint, and a well-formed layout
// loaded afterwards comes back exactly as it does in a fresh window.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include "app/Body.h"
#include "optics/ACrystal.h"
#include "optics/CAlign.h"
#include "optics/MCrystal.h"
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
        checkWindows(fresh);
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

        QByteArray indices;
        for (const char* index : {"99999999999999999999", "-1", "-0", "+0", "00", " 0", "0 ", "2147483647",
                                  "2147483648", "4294967296", "4294967297", "0x0", "1e0", "\xef\xbc\x91", ""}) {
            for (const char* key : kCrystalKeys)
                indices += QByteArray(key) + index + " : 45\n";
        }
        QTest::newRow("crystal indices out of every range") << indices;

        QTest::newRow("CRLF line ends") << withLineEnds(wellFormed, "\r\n");
        QTest::newRow("CR line ends") << withLineEnds(wellFormed, "\r");
        QTest::newRow("CR CR LF line ends") << withLineEnds(wellFormed, "\r\r\n");
        QTest::newRow("New Layout 10,000 times") << QByteArray("# New Layout         : 0\n").repeated(10000);
        QTest::newRow("New Layout 10,000 times, no line ends") << QByteArray("# New Layout         : 0").repeated(10000);
        QTest::newRow("a 1000-crystal layout rebuilt 100 times")
            << "# Number of Crystals : 1000\n" + QByteArray("# New Layout         : 0\n").repeated(100)
                   + "# Number of Crystals : 10\n# New Layout         : 0\n";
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
        checkWindows(body);

        QVERIFY(load(body, wellFormedPath));
        checkWindows(body);
        QCOMPARE(snapshot(body), wellFormedLoaded);
    }
};

KIRONDEL_TEST_MAIN(HostileFilesTest)
#include "tst_hostilefiles.moc"
