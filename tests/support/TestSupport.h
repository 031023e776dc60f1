#pragma once

#include <QObject>
#include <QString>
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
// Sets the spacing used by every energy-angle conversion.
void setSpacing(double d);
}

#define KIRONDEL_TEST_MAIN(TestClass)                       \
    int main(int argc, char** argv)                         \
    {                                                       \
        TestSupport::prepareEnvironment();                  \
        QApplication app(argc, argv);                       \
        TestClass tc;                                       \
        return QTest::qExec(&tc, argc, argv);               \
    }
