#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>

#include "model/config/ConfigKey.h"
#include "gui/optics/CAlign.h"
#include "support/TestSupport.h"

namespace {

const QString used = QStringLiteral("background-color: rgb(255, 255, 255);");
const QString ignored = QStringLiteral("background-color: rgb(240, 240, 240);");

QRadioButton* typeButton(CAlign& panel, int type)
{
    return panel.findChild<QRadioButton*>(QStringLiteral("Type%1").arg(type));
}

QStringList savedLines(CAlign& panel)
{
    QString text;
    QTextStream out(&text);
    panel.save(out);
    out.flush();
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<QDialog*> topLevelDialogs()
{
    QList<QDialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w))
            dialogs << d;
    }
    return dialogs;
}

int visibleDialogs()
{
    int n = 0;
    for (QDialog* d : topLevelDialogs())
        n += d->isVisible() ? 1 : 0;
    return n;
}

void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList helpResourceLines()
{
    QFile file(QStringLiteral(":typeHelp.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

// A shown panel, so that clicks and key presses reach the real widgets.
struct ShownPanel {
    CAlign panel;
    ShownPanel()
    {
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            qWarning("panel not exposed");
    }
    ~ShownPanel() { flushDeferredDeletes(); }
};

}

class TstCAlign : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void startsAsType3WithItsStyles();
    void typeStyles_data();
    void typeStyles();

    void typeChangeSignals_data();
    void typeChangeSignals();
    void fieldEditSignalsOnce_data();
    void fieldEditSignalsOnce();
    void rotateAllToggleSignalsOnce();

    void crystalCount_data();
    void crystalCount();
    void numberFields_data();
    void numberFields();
    void showCrystalCountIsSilent();

    void helpWindowIsSingle();
    void helpTextHasOneParagraphPerLine();
    void helpWindowGoesWithPanel();

    void saveDefaults();
    void saveEditedPanel();
    void loadTypeLine_data();
    void loadTypeLine();
    void loadRotateAll();
    void loadTextLine_data();
    void loadTextLine();
    void loadIgnoresForeignLines_data();
    void loadIgnoresForeignLines();
    void saveLoadRoundTrip();
};

void TstCAlign::startsAsType3WithItsStyles()
{
    CAlign panel;
    QCOMPARE(panel.setupType(), 3);
    QVERIFY(panel.Type3->isChecked());
    QVERIFY(!panel.RotateAll->isChecked());
    QCOMPARE(panel.StartE->styleSheet(), used);
    QCOMPARE(panel.DX->styleSheet(), ignored);
    QCOMPARE(panel.DY->styleSheet(), used);
    QCOMPARE(panel.Length->styleSheet(), used);
    QCOMPARE(panel.StartE->text(), QStringLiteral("8000"));
    QCOMPARE(panel.DE->text(), QStringLiteral("-15"));
    QCOMPARE(panel.Num->text(), QStringLiteral("10"));
    QCOMPARE(panel.crystalCount(), 10);
}

void TstCAlign::typeStyles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("dx");
    QTest::addColumn<bool>("dy");
    QTest::addColumn<bool>("length");
    QTest::newRow("type 1") << 1 << false << true << false;
    QTest::newRow("type 2") << 2 << false << false << true;
    QTest::newRow("type 3") << 3 << false << true << true;
    QTest::newRow("type 4") << 4 << false << true << true;
    QTest::newRow("type 5") << 5 << true << true << true;
    QTest::newRow("type 6") << 6 << false << true << true;
    QTest::newRow("type 7") << 7 << false << true << true;
}

void TstCAlign::typeStyles()
{
    QFETCH(int, type);
    QFETCH(bool, dx);
    QFETCH(bool, dy);
    QFETCH(bool, length);
    ShownPanel f;
    // Leave type 3 first, so that going back to it is a real change too.
    QTest::mouseClick(type == 5 ? f.panel.Type1 : f.panel.Type5, Qt::LeftButton);
    QTest::mouseClick(typeButton(f.panel, type), Qt::LeftButton);

    QCOMPARE(f.panel.setupType(), type);
    QCOMPARE(f.panel.StartE->styleSheet(), used);
    QCOMPARE(f.panel.DE->styleSheet(), used);
    QCOMPARE(f.panel.Num->styleSheet(), used);
    QCOMPARE(f.panel.DX->styleSheet(), dx ? used : ignored);
    QCOMPARE(f.panel.DY->styleSheet(), dy ? used : ignored);
    QCOMPARE(f.panel.Length->styleSheet(), length ? used : ignored);
    // Ignored fields stay editable.
    QVERIFY(f.panel.DX->isEnabled() && !f.panel.DX->isReadOnly());
}

void TstCAlign::typeChangeSignals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("emissions");
    QTest::newRow("3 to 1: off and on") << 1 << 2;
    QTest::newRow("3 to 7: off and on") << 7 << 2;
    QTest::newRow("3 again: no change") << 3 << 0;
}

void TstCAlign::typeChangeSignals()
{
    QFETCH(int, type);
    QFETCH(int, emissions);
    ShownPanel f;
    QSignalSpy spy(&f.panel, SIGNAL(newValue()));
    QTest::mouseClick(typeButton(f.panel, type), Qt::LeftButton);
    QCOMPARE(spy.count(), emissions);
    QCOMPARE(f.panel.setupType(), type);
}

void TstCAlign::fieldEditSignalsOnce_data()
{
    QTest::addColumn<QString>("field");
    for (const char* name : {"StartE", "DE", "DX", "DY", "Num", "Length", "RotateAllDeg"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstCAlign::fieldEditSignalsOnce()
{
    QFETCH(QString, field);
    ShownPanel f;
    QSignalSpy spy(&f.panel, SIGNAL(newValue()));
    TestSupport::typeInto(&f.panel, field.toLatin1().constData(), QStringLiteral("5"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(TestSupport::fieldText(&f.panel, field.toLatin1().constData()), QStringLiteral("5"));
}

void TstCAlign::rotateAllToggleSignalsOnce()
{
    ShownPanel f;
    QSignalSpy spy(&f.panel, SIGNAL(newValue()));
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QVERIFY(f.panel.rotateAll());
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!f.panel.rotateAll());
    QCOMPARE(f.panel.setupType(), 3);
}

void TstCAlign::crystalCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("decimal fraction") << QStringLiteral("4.5") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
    QTest::newRow("one past 32 bits") << QStringLiteral("2147483648") << 0;
    QTest::newRow("largest 32-bit") << QStringLiteral("2147483647") << 2147483647;
    QTest::newRow("surrounding blanks") << QStringLiteral(" 12 ") << 12;
    QTest::newRow("hexadecimal is no base-10 number") << QStringLiteral("0x10") << 0;
    QTest::newRow("negative") << QStringLiteral("-3") << -3;
}

void TstCAlign::crystalCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    ShownPanel f;
    TestSupport::typeInto(&f.panel, "Num", text);
    QCOMPARE(f.panel.Num->text(), text);
    QCOMPARE(f.panel.crystalCount(), count);
}

void TstCAlign::numberFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("StartE with blanks") << QStringLiteral("StartE") << QStringLiteral(" 7000.5 ") << 7000.5;
    QTest::newRow("DE negative") << QStringLiteral("DE") << QStringLiteral("-15") << -15.0;
    QTest::newRow("DX letters") << QStringLiteral("DX") << QStringLiteral("abc") << 0.0;
    QTest::newRow("DY exponent") << QStringLiteral("DY") << QStringLiteral("1e1") << 10.0;
    QTest::newRow("Length empty") << QStringLiteral("Length") << QString() << 0.0;
    QTest::newRow("RotateAllDeg") << QStringLiteral("RotateAllDeg") << QStringLiteral("-30.25") << -30.25;
    QTest::newRow("RotateAllDeg trailing junk") << QStringLiteral("RotateAllDeg") << QStringLiteral("30deg") << 0.0;
}

void TstCAlign::numberFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(double, value);
    ShownPanel f;
    TestSupport::typeInto(&f.panel, field.toLatin1().constData(), text);
    const QMap<QString, double> read{
        {QStringLiteral("StartE"), f.panel.startEnergy()},
        {QStringLiteral("DE"), f.panel.deltaEnergy()},
        {QStringLiteral("DX"), f.panel.deltaX()},
        {QStringLiteral("DY"), f.panel.deltaY()},
        {QStringLiteral("Length"), f.panel.length()},
        {QStringLiteral("RotateAllDeg"), f.panel.rotateAllDeg()},
    };
    QCOMPARE(read.value(field), value);
}

void TstCAlign::showCrystalCountIsSilent()
{
    ShownPanel f;
    QSignalSpy spy(&f.panel, SIGNAL(newValue()));
    f.panel.showCrystalCount(250);
    QCOMPARE(f.panel.Num->text(), QStringLiteral("250"));
    QCOMPARE(f.panel.crystalCount(), 250);
    f.panel.showCrystalCount(-2);
    QCOMPARE(f.panel.Num->text(), QStringLiteral("-2"));
    QCOMPARE(spy.count(), 0);
}

void TstCAlign::helpWindowIsSingle()
{
    flushDeferredDeletes();
    const int before = topLevelDialogs().size();
    QCOMPARE(visibleDialogs(), 0);
    {
        ShownPanel f;
        QCOMPARE(topLevelDialogs().size(), before + 1);
        QCOMPARE(visibleDialogs(), 0);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.panel.Help, Qt::LeftButton);
            QCOMPARE(visibleDialogs(), 1);
            QCOMPARE(topLevelDialogs().size(), before + 1);
        }
        // The help window is modeless: the panel stays usable.
        QSignalSpy spy(&f.panel, SIGNAL(newValue()));
        QTest::mouseClick(f.panel.Type5, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
    }
}

void TstCAlign::helpTextHasOneParagraphPerLine()
{
    flushDeferredDeletes();
    const QList<QDialog*> before = topLevelDialogs();
    ShownPanel f;
    QDialog* help = nullptr;
    for (QDialog* d : topLevelDialogs()) {
        if (!before.contains(d))
            help = d;
    }
    QVERIFY(help);
    QCOMPARE(help->size(), QSize(600, 600));
    auto* text = help->findChild<QTextEdit*>();
    QVERIFY(text);
    QVERIFY(text->isReadOnly());

    const QStringList lines = helpResourceLines();
    QVERIFY(lines.size() > 10);
    QTextDocument* doc = text->document();
    QCOMPARE(doc->blockCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(doc->findBlockByNumber(i).text(), lines.at(i));

    // Japanese whatever the interface language: kana or CJK ideographs, and
    // the seven types by their Japanese names.
    const QString plain = text->toPlainText();
    QVERIFY(plain.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"))));
    for (int t = 1; t <= 7; ++t)
        QVERIFY2(plain.contains(QStringLiteral("タイプ%1").arg(t)), qPrintable(QString::number(t)));
}

void TstCAlign::helpWindowGoesWithPanel()
{
    flushDeferredDeletes();
    const int before = topLevelDialogs().size();
    {
        CAlign panel;
        QTest::mouseClick(panel.Help, Qt::LeftButton);
        QCOMPARE(topLevelDialogs().size(), before + 1);
    }
    flushDeferredDeletes();
    QCOMPARE(topLevelDialogs().size(), before);
}

void TstCAlign::saveDefaults()
{
    CAlign panel;
    const QStringList expected{
        QStringLiteral("# Selected Type 1    : 0"),
        QStringLiteral("# Selected Type 2    : 0"),
        QStringLiteral("# Selected Type 3    : 1"),
        QStringLiteral("# Selected Type 4    : 0"),
        QStringLiteral("# Selected Type 5    : 0"),
        QStringLiteral("# Selected Type 6    : 0"),
        QStringLiteral("# Selected Type 7    : 0"),
        QStringLiteral("# Rotate All         : 0"),
        QStringLiteral("# Ratate All [deg]   : 0"),
        QStringLiteral("# Start Energy       : 8000"),
        QStringLiteral("# Delta Energy       : -15"),
        QStringLiteral("# Number of Crystals : 10"),
        QStringLiteral("# Delta X            : 4"),
        QStringLiteral("# Delta Y            : 1"),
        QStringLiteral("# Length             : 4"),
    };
    QCOMPARE(savedLines(panel), expected);
}

void TstCAlign::saveEditedPanel()
{
    ShownPanel f;
    QTest::mouseClick(f.panel.Type6, Qt::LeftButton);
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    TestSupport::typeInto(&f.panel, "RotateAllDeg", QStringLiteral("12.5"));
    TestSupport::typeInto(&f.panel, "StartE", QStringLiteral(" 9000"));
    TestSupport::typeInto(&f.panel, "DE", QStringLiteral("-7.5"));
    TestSupport::typeInto(&f.panel, "Num", QStringLiteral("abc"));
    TestSupport::typeInto(&f.panel, "DX", QStringLiteral("2"));
    TestSupport::typeInto(&f.panel, "DY", QString());
    TestSupport::typeInto(&f.panel, "Length", QStringLiteral("6"));

    QString text;
    QTextStream out(&text);
    f.panel.save(out);
    out.flush();
    const QString expected = QStringLiteral(
        "# Selected Type 1    : 0\n"
        "# Selected Type 2    : 0\n"
        "# Selected Type 3    : 0\n"
        "# Selected Type 4    : 0\n"
        "# Selected Type 5    : 0\n"
        "# Selected Type 6    : 1\n"
        "# Selected Type 7    : 0\n"
        "# Rotate All         : 1\n"
        "# Ratate All [deg]   : 12.5\n"
        "# Start Energy       :  9000\n"
        "# Delta Energy       : -7.5\n"
        "# Number of Crystals : abc\n"
        "# Delta X            : 2\n"
        "# Delta Y            : \n"
        "# Length             : 6\n");
    QCOMPARE(text, expected);
}

void TstCAlign::loadTypeLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("emissions");
    QTest::newRow("type 6") << QStringLiteral("# Selected Type 6    : 1") << 6 << 2;
    QTest::newRow("type 7") << QStringLiteral("# Selected Type 7    : 1") << 7 << 2;
    QTest::newRow("type 1") << QStringLiteral("# Selected Type 1    : 1") << 1 << 2;
    QTest::newRow("blanks around 1") << QStringLiteral("# Selected Type 5    :  1 ") << 5 << 2;
    QTest::newRow("already checked") << QStringLiteral("# Selected Type 3    : 1") << 3 << 0;
    QTest::newRow("0 for the checked type") << QStringLiteral("# Selected Type 3    : 0") << 3 << 0;
    QTest::newRow("2 for the checked type") << QStringLiteral("# Selected Type 3    : 2") << 3 << 0;
    QTest::newRow("0 for another type") << QStringLiteral("# Selected Type 4    : 0") << 3 << 0;
    QTest::newRow("empty value") << QStringLiteral("# Selected Type 4    : ") << 3 << 0;
    QTest::newRow("1.0 is not 1") << QStringLiteral("# Selected Type 4    : 1.0") << 3 << 0;
    QTest::newRow("11 is not 1") << QStringLiteral("# Selected Type 4    : 11") << 3 << 0;
}

void TstCAlign::loadTypeLine()
{
    QFETCH(QString, line);
    QFETCH(int, type);
    QFETCH(int, emissions);
    CAlign panel;
    QSignalSpy spy(&panel, SIGNAL(newValue()));
    panel.load(line);
    QCOMPARE(panel.setupType(), type);
    QCOMPARE(spy.count(), emissions);
    int checked = 0;
    for (int t = 1; t <= 7; ++t)
        checked += typeButton(panel, t)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    // The styles follow a loaded type as they follow a click.
    QCOMPARE(panel.DX->styleSheet(), type == 5 ? used : ignored);
}

void TstCAlign::loadRotateAll()
{
    CAlign panel;
    QSignalSpy spy(&panel, SIGNAL(newValue()));
    panel.load(QStringLiteral("# Rotate All         : 1"));
    QVERIFY(panel.rotateAll());
    QCOMPARE(spy.count(), 1);
    panel.load(QStringLiteral("# Rotate All         : 1"));
    QCOMPARE(spy.count(), 1);
    panel.load(QStringLiteral("# Rotate All         : 2"));
    QVERIFY(!panel.rotateAll());
    QCOMPARE(spy.count(), 2);
    panel.load(QStringLiteral("# Rotate All         :  1"));
    QVERIFY(panel.rotateAll());
    panel.load(QStringLiteral("# Rotate All         : 0"));
    QVERIFY(!panel.rotateAll());
    QCOMPARE(spy.count(), 4);
    QCOMPARE(panel.setupType(), 3);
}

void TstCAlign::loadTextLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("rotate deg") << QStringLiteral("# Ratate All [deg]   : 45") << QStringLiteral("RotateAllDeg") << QStringLiteral("45");
    QTest::newRow("start energy") << QStringLiteral("# Start Energy       : 7000") << QStringLiteral("StartE") << QStringLiteral("7000");
    QTest::newRow("delta energy") << QStringLiteral("# Delta Energy       : -20") << QStringLiteral("DE") << QStringLiteral("-20");
    QTest::newRow("number") << QStringLiteral("# Number of Crystals : 12") << QStringLiteral("Num") << QStringLiteral("12");
    QTest::newRow("delta x") << QStringLiteral("# Delta X            : 3.5") << QStringLiteral("DX") << QStringLiteral("3.5");
    QTest::newRow("delta y") << QStringLiteral("# Delta Y            : 0.25") << QStringLiteral("DY") << QStringLiteral("0.25");
    QTest::newRow("length") << QStringLiteral("# Length             : 8") << QStringLiteral("Length") << QStringLiteral("8");
    QTest::newRow("leading blanks kept") << QStringLiteral("# Start Energy       :   8100") << QStringLiteral("StartE") << QStringLiteral("  8100");
    QTest::newRow("key alone empties") << QStringLiteral("# Length             : ") << QStringLiteral("Length") << QString();
    QTest::newRow("unreadable kept as text") << QStringLiteral("# Number of Crystals : many") << QStringLiteral("Num") << QStringLiteral("many");
}

void TstCAlign::loadTextLine()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(QString, text);
    CAlign panel;
    QStringList expected = savedLines(panel);
    QSignalSpy spy(&panel, SIGNAL(newValue()));
    panel.load(line);
    QCOMPARE(TestSupport::fieldText(&panel, field.toLatin1().constData()), text);
    QCOMPARE(spy.count(), 0);
    // Only that field changed.
    for (QString& l : expected) {
        if (l.left(ConfigKey::kKeyLength) == line.left(ConfigKey::kKeyLength))
            l = line;
    }
    QCOMPARE(savedLines(panel), expected);
}

void TstCAlign::loadIgnoresForeignLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("other panel's key") << QStringLiteral("# Lattice Spacing    : 2");
    QTest::newRow("crystal length") << QStringLiteral("# Crystal Length     : 0 : 9");
    QTest::newRow("unpadded key") << QStringLiteral("# Length: 9");
    QTest::newRow("lower case") << QStringLiteral("# start energy       : 9");
    QTest::newRow("no leading hash") << QStringLiteral("Start Energy       : 9");
    QTest::newRow("type 8") << QStringLiteral("# Selected Type 8    : 1");
    QTest::newRow("empty") << QString();
}

void TstCAlign::loadIgnoresForeignLines()
{
    QFETCH(QString, line);
    CAlign panel;
    const QStringList before = savedLines(panel);
    QSignalSpy spy(&panel, SIGNAL(newValue()));
    panel.load(line);
    QCOMPARE(savedLines(panel), before);
    QCOMPARE(spy.count(), 0);
}

void TstCAlign::saveLoadRoundTrip()
{
    ShownPanel f;
    QTest::mouseClick(f.panel.Type7, Qt::LeftButton);
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    TestSupport::typeInto(&f.panel, "RotateAllDeg", QStringLiteral("-3"));
    TestSupport::typeInto(&f.panel, "StartE", QStringLiteral("6500"));
    TestSupport::typeInto(&f.panel, "Num", QStringLiteral(" 7"));
    TestSupport::typeInto(&f.panel, "Length", QStringLiteral("2.5"));
    const QStringList saved = savedLines(f.panel);

    CAlign loaded;
    for (const QString& line : saved)
        loaded.load(line);
    QCOMPARE(savedLines(loaded), saved);
    QCOMPARE(loaded.setupType(), 7);
    QVERIFY(loaded.rotateAll());
    QCOMPARE(loaded.crystalCount(), 7);
    QCOMPARE(loaded.length(), 2.5);
}

KIRONDEL_TEST_MAIN(TstCAlign)
#include "tst_calign.moc"
