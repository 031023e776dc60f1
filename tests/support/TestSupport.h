#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtTest/QtTest>

// Base of every test object. Its init() runs before each test function,
// turns any failed or ambiguous string-signature connection into a test
// failure, and starts from empty settings (recent files, window places).
class KirondelTest : public QObject {
    Q_OBJECT
protected:
    static void failOnConnectWarnings();
    static void clearSettings();
private Q_SLOTS:
    void init()
    {
        failOnConnectWarnings();
        clearSettings();
    }
};

namespace TestSupport {
// Sets the offscreen platform unless the caller chose one.
void prepareEnvironment();
// The bytes of a file, or "<cannot read>".
QByteArray fileBytes(const QString& path);
// The lines of a text file, line feeds removed (blanks at line ends stay).
QStringList fileLines(const QString& path);
// Replaces a file's contents.
void writeBytes(const QString& path, const QByteArray& bytes);
// A file of the test data folder (tests/data).
QString dataFile(const QString& name);
// Whether this build runs under the address or undefined-behaviour
// sanitizer, which makes every step several times slower.
bool sanitized();
// Makes DejaVu Sans, loaded from its file (fonts-dejavu-core, which
// scripts/deps installs), the application's font at the size the platform
// gives, so that every test that draws or measures text sees the same
// glyphs whatever fonts the machine has. Call once the application object
// exists; false when the font file cannot be loaded.
bool useTestFont();
// Loads a font file for the application; its first family, or an empty
// text when the file cannot be loaded.
QString loadFont(const QString& file);
// The file of the test font.
extern const char* const kTestFontFile;
// Whether useTestFont() succeeded: tests that measure text check it first.
bool testFontInUse();
// The pixels in which two pictures of one size differ, for a failure's
// message.
int differingPixels(const QImage& a, const QImage& b);
}

// The first check of a test that measures text.
#define REQUIRE_TEST_FONT()                                                                                            \
    QVERIFY2(TestSupport::testFontInUse(), "DejaVu Sans could not be loaded: install fonts-dejavu-core (scripts/deps)")

// Runs a checking helper; a failure inside it ends the test function too.
#define CHECKED(call)                        \
    do {                                     \
        call;                                \
        if (QTest::currentTestFailed())      \
            return;                          \
    } while (false)

// Tests of plain arithmetic: no GUI at all.
#define KIRONDEL_MODEL_TEST_MAIN(TestClass) QTEST_GUILESS_MAIN(TestClass)

// Tests that paint into images: the GUI application object (for fonts), on
// the offscreen platform, without widgets.
#define KIRONDEL_PAINT_TEST_MAIN(TestClass)                 \
    int main(int argc, char** argv)                         \
    {                                                       \
        TestSupport::prepareEnvironment();                  \
        QGuiApplication app(argc, argv);                    \
        TestSupport::useTestFont();                         \
        TestClass tc;                                       \
        return QTest::qExec(&tc, argc, argv);               \
    }
