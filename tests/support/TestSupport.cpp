#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include "model/optics/Units.h"

void KirondelTest::failOnConnectWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::(dis)?connect")));
}

namespace TestSupport {

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString fieldText(const QObject* parent, const char* objectName)
{
    auto* edit = parent->findChild<QLineEdit*>(QString::fromLatin1(objectName));
    if (!edit)
        return QStringLiteral("<no field %1>").arg(QString::fromLatin1(objectName));
    return edit->text();
}

void typeInto(QObject* parent, const char* objectName, const QString& text)
{
    auto* edit = parent->findChild<QLineEdit*>(QString::fromLatin1(objectName));
    QVERIFY2(edit, objectName);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return file.readAll();
}

QStringList fileLines(const QString& path)
{
    QString text = QString::fromUtf8(fileBytes(path));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void setSpacing(double d)
{
    units.setD(d);
}

}
