#pragma once

#include <QObject>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest/QtTest>

// Base of every test object. Its init() runs before each test function and
// turns any failed or ambiguous string-signature connection into a test failure.
class KirondelTest : public QObject {
    Q_OBJECT
protected:
    static void failOnConnectWarnings();
private Q_SLOTS:
    void init() { failOnConnectWarnings(); }
};

namespace TestSupport {
// Sets the offscreen platform unless the caller chose one.
void prepareEnvironment();
// The text currently shown by a QLineEdit, found by object name below parent.
QString fieldText(const QObject* parent, const char* objectName);
// Types text into a real line edit (replacing what it holds) and presses Return.
void typeInto(QObject* parent, const char* objectName, const QString& text);
// The bytes of a file, or "<cannot read>".
QByteArray fileBytes(const QString& path);
// The lines of a text file, line feeds removed (blanks at line ends stay).
QStringList fileLines(const QString& path);
// Replaces a file's contents.
void writeBytes(const QString& path, const QByteArray& bytes);
// Sets the spacing used by every energy-angle conversion.
void setSpacing(double d);
}

// Runs a checking helper; a failure inside it ends the test function too.
#define CHECKED(call)                        \
    do {                                     \
        call;                                \
        if (QTest::currentTestFailed())      \
            return;                          \
    } while (false)

#define KIRONDEL_TEST_MAIN(TestClass)                       \
    int main(int argc, char** argv)                         \
    {                                                       \
        TestSupport::prepareEnvironment();                  \
        QApplication app(argc, argv);                       \
        TestClass tc;                                       \
        return QTest::qExec(&tc, argc, argv);               \
    }
