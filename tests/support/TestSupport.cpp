/*
 * Prepares the process for a test run and gives tests their file, font and image helpers. The
 * platform must be chosen before the application object exists, the font loaded after it.
 * useTestFont() records its result in fontLoaded, which testFontInUse() reports to tests that
 * measure text.
 */
#include "support/TestSupport.h"

#include <QSettings>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>

void KirondelTest::clearSettings()
{
    QSettings().clear();
}

void KirondelTest::failOnConnectWarnings()
{
    // QTest drops this setting when a test function ends, so it has to be made again before each
    // one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::(dis)?connect")));
}

namespace TestSupport {

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    // Only one final line feed goes: "a\nb\n" gives two lines, and an empty file gives one empty
    // line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed check returns from this helper only; callers need CHECKED to stop as well.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QString dataFile(const QString& name)
{
    return QString::fromLocal8Bit(qgetenv("KIRONDEL_TEST_DATA")) + QLatin1Char('/') + name;
}

namespace {
bool fontLoaded = false;
}

const char* const kTestFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

QString loadFont(const QString& file)
{
    // A failed load gives id -1, which has no families, so value(0) yields the empty text.
    return QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file)).value(0);
}

bool useTestFont()
{
    const QString family = loadFont(QString::fromLatin1(kTestFontFile));
    if (family.isEmpty()) {
        qWarning("DejaVu Sans could not be loaded: tests that measure text will fail");
        return false;
    }
    QFont font(family);
    font.setPointSizeF(QGuiApplication::font().pointSizeF());
    QGuiApplication::setFont(font);
    // Asks which family a default font really resolves to, since a substitute may be used.
    fontLoaded = QFontInfo(QFont()).family() == family;
    return fontLoaded;
}

bool testFontInUse()
{
    return fontLoaded;
}

bool sanitized()
{
#ifdef KIRONDEL_SANITIZED
    return true;
#else
    return false;
#endif
}

int differingPixels(const QImage& a, const QImage& b)
{
    int differ = 0;
    // Only the area common to both images is compared; pixels beyond it are not counted.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

}
