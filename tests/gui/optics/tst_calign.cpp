/*
 * Drives the CAlign panel as a user would and checks what comes out of it. An edit or a switched
 * button raises newValue; fields() returns the inputs as typed text, and params() on that turns
 * the text into numbers. In the other direction, showFields() and showCrystalCount() write into
 * the widgets without raising the signal. The setup type decides which inputs are white and which
 * are grey. The help window is a top-level dialog that comes with the panel, so the tests find it
 * by comparing the application's dialogs before and after.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QTranslator>

#include "gui/optics/CAlign.h"
#include "gui/optics/FieldColour.h"
#include "support/GuiSupport.h"

namespace {

// Backgrounds of an input that the chosen setup type uses and of one that it ignores. The grey is
// only a hint: such a field can still be edited.
const QColor used(255, 255, 255);
const QColor ignored(240, 240, 240);

QRadioButton* typeButton(CAlign& panel, int type)
{
    return GuiSupport::typeButton(&panel, type);
}

// Hidden dialogs are listed as well, which is how the tests see a help window that exists but has
// not been opened.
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

// deleteLater() only posts an event, and the widget stays in the top-level list until that event
// is handled. Handling the pending ones here, for all receivers, keeps widgets on their way out
// from being counted.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns the lines without their endings and keeps blank ones as empty strings. A resource that
// cannot be opened gives an empty list, so the caller has to check the size before comparing.
QStringList helpResourceLines(const QString& resource)
{
    QFile file(resource);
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
        // show() only asks for a window; the wait lets it appear before a test clicks. If it does
        // not appear, there is a warning and the test goes on.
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
    void helpTextHasOneParagraphPerLine_data();
    void helpTextHasOneParagraphPerLine();
    void helpWindowGoesWithPanel();

    void fieldsReadEveryInput();
    void showFieldsIsSilentAndStyles_data();
    void showFieldsIsSilentAndStyles();
};

void TstCAlign::startsAsType3WithItsStyles()
{
    CAlign panel;
    QCOMPARE(panel.setupType(), 3);
    QVERIFY(panel.Type3->isChecked());
    QVERIFY(!panel.RotateAll->isChecked());
    QCOMPARE(FieldColour::background(panel.StartE), used);
    QCOMPARE(FieldColour::background(panel.DX), ignored);
    QCOMPARE(FieldColour::background(panel.DY), used);
    QCOMPARE(FieldColour::background(panel.Length), used);
    QCOMPARE(panel.StartE->text(), QStringLiteral("8000"));
    QCOMPARE(panel.DE->text(), QStringLiteral("-15"));
    QCOMPARE(panel.Num->text(), QStringLiteral("10"));
    QCOMPARE(panel.fields().params(1).count, 10);
}

void TstCAlign::typeStyles_data()
{
    // The flags say whether a type uses DX, DY and Length. StartE, DE and Num have no column
    // because they are white for all seven types.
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
    // Type 5 is the only one that uses DX, so each other type also has to turn DX back from white
    // to grey here.
    QTest::mouseClick(typeButton(f.panel, type), Qt::LeftButton);

    QCOMPARE(f.panel.setupType(), type);
    QCOMPARE(FieldColour::background(f.panel.StartE), used);
    QCOMPARE(FieldColour::background(f.panel.DE), used);
    QCOMPARE(FieldColour::background(f.panel.Num), used);
    QCOMPARE(FieldColour::background(f.panel.DX), dx ? used : ignored);
    QCOMPARE(FieldColour::background(f.panel.DY), dy ? used : ignored);
    QCOMPARE(FieldColour::background(f.panel.Length), length ? used : ignored);
    // Ignored fields stay editable.
    QVERIFY(f.panel.DX->isEnabled() && !f.panel.DX->isReadOnly());
}

void TstCAlign::typeChangeSignals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("emissions");
    // Choosing another radio button switches two, the old one off and the new one on, and each
    // switch raises newValue. Clicking the chosen one again switches nothing.
    QTest::newRow("3 to 1: off and on") << 1 << 2;
    QTest::newRow("3 to 7: off and on") << 7 << 2;
    QTest::newRow("3 again: no change") << 3 << 0;
}

void TstCAlign::typeChangeSignals()
{
    QFETCH(int, type);
    QFETCH(int, emissions);
    ShownPanel f;
    QSignalSpy spy(&f.panel, &CAlign::newValue);
    QTest::mouseClick(typeButton(f.panel, type), Qt::LeftButton);
    QCOMPARE(spy.count(), emissions);
    QCOMPARE(f.panel.setupType(), type);
}

void TstCAlign::fieldEditSignalsOnce_data()
{
    QTest::addColumn<QString>("field");
    // RotateAllDeg is included although RotateAll is unchecked on a new panel: its edit is
    // announced all the same.
    for (const char* name : {"StartE", "DE", "DX", "DY", "Num", "Length", "RotateAllDeg"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstCAlign::fieldEditSignalsOnce()
{
    QFETCH(QString, field);
    ShownPanel f;
    QSignalSpy spy(&f.panel, &CAlign::newValue);
    GuiSupport::typeInto(&f.panel, field.toLatin1().constData(), QStringLiteral("5"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(GuiSupport::fieldText(&f.panel, field.toLatin1().constData()), QStringLiteral("5"));
}

void TstCAlign::rotateAllToggleSignalsOnce()
{
    ShownPanel f;
    QSignalSpy spy(&f.panel, &CAlign::newValue);
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    // A check box switches alone, so a click gives one signal, against two for a change of type.
    QCOMPARE(spy.count(), 1);
    QVERIFY(f.panel.fields().rotateAll);
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!f.panel.fields().rotateAll);
    QCOMPARE(f.panel.setupType(), 3);
}

void TstCAlign::crystalCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Text that is no whole base-10 number counts as 0; 4.5 is not cut down to 4. The limit is
    // that of a 32-bit int: 2147483647 passes and one more falls back to 0. A negative number is
    // passed on as it is.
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
    GuiSupport::typeInto(&f.panel, "Num", text);
    QCOMPARE(f.panel.Num->text(), text);
    QCOMPARE(f.panel.fields().params(1).count, count);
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
    // The text has to be a number as a whole: 30deg gives 0, not 30.
    QTest::newRow("RotateAllDeg trailing junk") << QStringLiteral("RotateAllDeg") << QStringLiteral("30deg") << 0.0;
}

void TstCAlign::numberFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(double, value);
    ShownPanel f;
    GuiSupport::typeInto(&f.panel, field.toLatin1().constData(), text);
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    const ArrangementParams p = f.panel.fields().params(1);
    // A field added to the table needs an entry here as well: value() returns 0.0 for a missing
    // key, which would pass in a row that expects 0.
    const QMap<QString, double> read{
        {QStringLiteral("StartE"), p.startEnergy}, {QStringLiteral("DE"), p.deltaEnergy},
        {QStringLiteral("DX"), p.deltaX},          {QStringLiteral("DY"), p.deltaY},
        {QStringLiteral("Length"), p.length},      {QStringLiteral("RotateAllDeg"), p.rotateDeg},
    };
    QCOMPARE(read.value(field), value);
}

void TstCAlign::showCrystalCountIsSilent()
{
    ShownPanel f;
    QSignalSpy spy(&f.panel, &CAlign::newValue);
    f.panel.showCrystalCount(250);
    QCOMPARE(f.panel.Num->text(), QStringLiteral("250"));
    QCOMPARE(f.panel.fields().num, QStringLiteral("250"));
    // A negative count is shown as given, not raised to 0.
    f.panel.showCrystalCount(-2);
    QCOMPARE(f.panel.Num->text(), QStringLiteral("-2"));
    QCOMPARE(spy.count(), 0);
}

void TstCAlign::helpWindowIsSingle()
{
    // Dialogs left by earlier tests and still waiting for deletion would otherwise be counted in
    // before.
    flushDeferredDeletes();
    const int before = topLevelDialogs().size();
    QCOMPARE(visibleDialogs(), 0);
    {
        ShownPanel f;
        // The dialog exists, hidden, as soon as the panel does. Three clicks on Help must show
        // this same one, so the total stays at before + 1.
        QCOMPARE(topLevelDialogs().size(), before + 1);
        QCOMPARE(visibleDialogs(), 0);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.panel.Help, Qt::LeftButton);
            QCOMPARE(visibleDialogs(), 1);
            QCOMPARE(topLevelDialogs().size(), before + 1);
        }
        // The help window is modeless: the panel stays usable.
        QSignalSpy spy(&f.panel, &CAlign::newValue);
        // Going from type 3 to 5 raises the usual two signals, which shows that the click reached
        // the panel while the dialog was open.
        QTest::mouseClick(f.panel.Type5, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
    }
}

void TstCAlign::helpTextHasOneParagraphPerLine_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << false << ":typeHelp_en.txt" << "Setup Types";
    QTest::newRow("Japanese") << true << ":typeHelp.txt" << "配置タイプ";
}

void TstCAlign::helpTextHasOneParagraphPerLine()
{
    QFETCH(bool, japanese);
    QFETCH(QString, resource);
    QFETCH(QString, title);
    QTranslator translator;
    if (japanese) {
        // The translator is put in place before the panel is built further down, so that the help
        // window is made under the chosen language.
        QVERIFY(translator.load(QStringLiteral(":kirondel_ja_JP")));
        QCoreApplication::installTranslator(&translator);
    }
    // A failed check returns from the function at once, and the guard removes the translator on
    // that path too. Locals go in reverse order: first the panel, then this guard, then the
    // translator itself.
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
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
    QCOMPARE(help->windowTitle(), title);
    auto* text = help->findChild<QTextEdit*>();
    QVERIFY(text);
    QVERIFY(text->isReadOnly());

    const QStringList lines = helpResourceLines(resource);
    // Catches a resource that could not be opened, for which the list is empty.
    QVERIFY(lines.size() > 10);
    QTextDocument* doc = text->document();
    // One text block for each line: a blank line must show up as an empty paragraph, and a long
    // one must not be split.
    QCOMPARE(doc->blockCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(doc->findBlockByNumber(i).text(), lines.at(i));

    // The text of the interface's language, naming the seven types.
    const QString plain = text->toPlainText();
    // Hiragana and katakana lie in 3040 to 30FF, the common CJK ideographs in 4E00 to 9FFF. The
    // English text may contain none of them; the Japanese one needs at least one.
    const QRegularExpression cjk(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    QCOMPARE(plain.contains(cjk), japanese);
    for (int t = 1; t <= 7; ++t) {
        const QString name = japanese ? QStringLiteral("タイプ%1").arg(t) : QStringLiteral("Type %1").arg(t);
        QVERIFY2(plain.contains(name), qPrintable(name));
    }

    // It opens at its beginning, each time, wherever it was left.
    f.panel.Help->click();
    QVERIFY(help->isVisible());
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    // Without a scroll range the bar would stand at 0 in any case, and the check after reopening
    // would prove nothing.
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    help->close();
    f.panel.Help->click();
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    help->close();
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
    // Whether the dialog is deleted along with the panel or by a posted event, it has to be gone
    // after this.
    flushDeferredDeletes();
    QCOMPARE(topLevelDialogs().size(), before);
}

void TstCAlign::fieldsReadEveryInput()
{
    ShownPanel f;
    QTest::mouseClick(typeButton(f.panel, 6), Qt::LeftButton);
    QTest::mouseClick(f.panel.RotateAll, Qt::LeftButton);
    // Each entry pairs a line edit with the ParamFields member that must receive its text.
    const struct {
        const char* field;
        const char* text;
        QString ParamFields::*member;
    } inputs[] = {
        {"RotateAllDeg", "12.5", &ParamFields::rotateAllDeg}, {"StartE", "9100", &ParamFields::startE},
        {"DE", "-7", &ParamFields::dE},       {"Num", "8", &ParamFields::num},
        {"DX", "2.5", &ParamFields::dX},      {"DY", " 3 ", &ParamFields::dY},
        {"Length", "abc", &ParamFields::length},
    };
    // Everything is typed before anything is read, so a field that disturbed another would show.
    // fields() gives the raw text: the 3 keeps its blanks and abc is not turned into 0.
    for (const auto& in : inputs)
        GuiSupport::typeInto(&f.panel, in.field, QString::fromLatin1(in.text));
    const ParamFields read = f.panel.fields();
    QCOMPARE(read.type, 6);
    QVERIFY(read.rotateAll);
    for (const auto& in : inputs)
        QCOMPARE(read.*in.member, QString::fromLatin1(in.text));
}

void TstCAlign::showFieldsIsSilentAndStyles_data()
{
    QTest::addColumn<int>("type");
    for (int t = 1; t <= 7; ++t)
        QTest::addRow("type %d", t) << t;
}

void TstCAlign::showFieldsIsSilentAndStyles()
{
    QFETCH(int, type);
    ShownPanel f;
    QSignalSpy spy(&f.panel, &CAlign::newValue);
    ParamFields shown;
    shown.type = type;
    // Ticked for odd types and clear for even ones, so the seven rows cover both states of the
    // box.
    shown.rotateAll = type % 2 == 1;
    shown.rotateAllDeg = QStringLiteral("45");
    shown.startE = QStringLiteral("7000");
    shown.dE = QStringLiteral("20");
    shown.num = QStringLiteral("12");
    shown.dX = QStringLiteral("5");
    shown.dY = QStringLiteral("2");
    shown.length = QStringLiteral("9");
    f.panel.showFields(shown);
    // Showing a type other than 3 switches two radio buttons, which after a click would mean two
    // signals; here there must be none.
    QCOMPARE(spy.count(), 0);
    QVERIFY(f.panel.fields() == shown);
    for (int t = 1; t <= 7; ++t)
        QCOMPARE(typeButton(f.panel, t)->isChecked(), t == type);
    // The styles follow a shown type as they follow a click.
    ShownPanel clicked;
    // A second panel reaches the same type by a click and serves as the reference for the colours.
    // For type 3 the click changes nothing, but a new panel already has that type's styles.
    QTest::mouseClick(typeButton(clicked.panel, type), Qt::LeftButton);
    for (const char* field : {"StartE", "DE", "Num", "DX", "DY", "Length"}) {
        QCOMPARE(FieldColour::background(f.panel.findChild<QLineEdit*>(QString::fromLatin1(field))),
                 FieldColour::background(clicked.panel.findChild<QLineEdit*>(QString::fromLatin1(field))));
    }
    // A later click still works through the group.
    const int other = type == 1 ? 2 : 1;
    // The type clicked differs from the one shown, so the click really switches. The count stood
    // at 0, so the two signals below are its off and on.
    QTest::mouseClick(typeButton(f.panel, other), Qt::LeftButton);
    QCOMPARE(f.panel.setupType(), other);
    QCOMPARE(spy.count(), 2);
}

KIRONDEL_GUI_TEST_MAIN(TstCAlign)
#include "tst_calign.moc"
