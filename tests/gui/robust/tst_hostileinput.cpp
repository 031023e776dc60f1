// Text typed into every input field of the main window that no number
// format expects: nothing, blanks, words, numbers beyond the double range,
// infinities and not-a-number, ten thousand digits, hexadecimal, a decimal
// comma, a full-width digit, a count above the crystal cap. The program
// validates none of it by design; it must still finish its retrace and the
// paints of the four plot windows, keep every view finite, and come back to
// the ordinary figures with the next ordinary edit.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

#include "gui/app/Body.h"
#include "model/arrangement/Arrangement.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "support/GuiSupport.h"
#include "support/GuiSupport.h"

using GuiSupport::finiteView;
using GuiSupport::paintWindow;

namespace {

const char* const kCrystalFields[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};

// A paint of one window must end well within this time, sanitizers included.
constexpr qint64 kPaintBoundMs = 10000;

// The texts that every field gets, with the names of their rows.
struct Hostile {
    const char* name;
    QString text;
};

QList<Hostile> hostileTexts()
{
    return {
        {"empty", QString()},
        {"blanks", QStringLiteral("   ")},
        {"abc", QStringLiteral("abc")},
        {"1e308", QStringLiteral("1e308")},
        {"1e309", QStringLiteral("1e309")},
        {"-1e309", QStringLiteral("-1e309")},
        {"inf", QStringLiteral("inf")},
        {"nan", QStringLiteral("nan")},
        {"0", QStringLiteral("0")},
        {"-0", QStringLiteral("-0")},
        {"4.9e-324", QStringLiteral("4.9e-324")},
        {"10,000 nines", QString(10000, QLatin1Char('9'))},
        {"0x10", QStringLiteral("0x10")},
        {"1,5", QStringLiteral("1,5")},
        {"full-width nine", QString(QChar(0xFF19))},
        {"1001", QStringLiteral("1001")},
    };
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

// A field of the lattice panel, the parameters panel, or the first crystal.
enum class Panel { Lattice, Parameters, Crystal };

// The field, or for a crystal the editor of the first crystal's cell, open.
QLineEdit* fieldOf(Body& body, Panel panel, const QString& name)
{
    switch (panel) {
    case Panel::Lattice: return body.MC->findChild<QLineEdit*>(name);
    case Panel::Parameters: return body.CA->findChild<QLineEdit*>(name);
    case Panel::Crystal:
        return body.crystalList.isEmpty() ? nullptr : GuiSupport::openCell(body, 0, qPrintable(name));
    }
    return nullptr;
}

// Replaces the field's text as a user does and presses Return: short Latin-1
// texts key by key, other characters through the input method, long texts
// pasted at once.
void enter(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    bool latin1 = true;
    for (QChar c : text)
        latin1 = latin1 && c.unicode() < 256;
    if (!latin1) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
    } else if (text.size() <= 64) {
        QTest::keyClicks(edit, text);
    } else {
        edit->insert(text);
    }
    QCOMPARE(edit->text(), text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The figures a user reads off the window: every crystal field, the count,
// the spacing and the two averaged points.
QStringList figures(Body& body)
{
    QStringList s;
    s << "Num=" + body.CA->Num->text() << "Spacing=" + body.MC->Spacing->text();
    s << QStringLiteral("crystals=%1").arg(body.crystalList.size());
    for (qsizetype i = 0; i < body.crystalList.size(); ++i) {
        for (const char* f : kCrystalFields)
            s << QStringLiteral("%1 %2=").arg(i).arg(QLatin1String(f)) + GuiSupport::cellText(body, i, f);
    }
    s << "AvrCps=" + body.AvrCps->text() << "AvrIps=" + body.AvrIps->text();
    return s;
}

void paintInTime(DispABase& w)
{
    QElapsedTimer timer;
    timer.start();
    const QImage image = paintWindow(w, w.canvas.size());
    QVERIFY(!image.isNull());
    QVERIFY2(timer.elapsed() < kPaintBoundMs, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
}

// The retrace has ended when control is back; the replaced panels go as the
// event loop deletes them. Then every window (or only the first one, whose
// paint writes the read-outs) paints in bounded time, and every window keeps
// finite views with an extent. With every window, the pointer also hovers
// over the scene, measures, and turns the wheel one notch in and out.
void paintAndCheck(Body& body, bool everyWindow = true)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (DispABase* w : body.plotWindows()) {
        if (everyWindow || w == &body.graphWindow)
            CHECKED(paintInTime(*w));
        QVERIFY2(finiteView(w->realC), qPrintable(w->windowTitle()));
        QVERIFY2(finiteView(w->realC0), qPrintable(w->windowTitle()));
    }
    if (!everyWindow)
        return;
    DispA* canvas = &body.graphWindow.canvas;
    const QPoint middle(canvas->width() / 2, canvas->height() / 2);
    GuiSupport::sendMove(canvas, middle);
    GuiSupport::sendMove(canvas, QPoint(1, 1));
    GuiSupport::drag(canvas, Qt::RightButton, middle, QPoint(canvas->width() - 1, 0));
    GuiSupport::sendMove(canvas, middle);
    GuiSupport::sendWheel(canvas, 120);
    GuiSupport::sendWheel(canvas, -120);
    QVERIFY2(finiteView(body.graphWindow.realC), "after the pointer");
    CHECKED(paintInTime(body.graphWindow));
}

void rebuildWithDefaults(Body& body)
{
    // Rebuilt even when the count already reads 10: a field left as it was
    // rebuilds nothing.
    if (body.CA->Num->text() == QLatin1String("10"))
        CHECKED(enter(body.CA->Num, QStringLiteral("10 ")));
    CHECKED(enter(body.CA->Num, QStringLiteral("10")));
}

QRadioButton* typeButton(Body& body, int type)
{
    return body.CA->findChild<QRadioButton*>(QStringLiteral("Type%1").arg(type));
}

// Types the hostile text into the field, checks the windows, then types the
// field's own text again (and, for a crystal, rebuilds the layout as it was).
void hostileEditAndBack(Body& body, Panel panel, const QString& field, const QString& text, bool rotating)
{
    if (rotating)
        body.CA->RotateAll->click();
    QLineEdit* edit = fieldOf(body, panel, field);
    QVERIFY(edit);
    const QString original = edit->text();
    CHECKED(enter(edit, text));
    CHECKED(paintAndCheck(body));

    // Panels may have been replaced: look the field up again.
    edit = fieldOf(body, panel, field);
    QVERIFY(edit);
    CHECKED(enter(edit, original));
    if (rotating)
        body.CA->RotateAll->click();
    if (panel == Panel::Crystal) {
        // Twice, so that the count's text comes back as it was.
        GuiSupport::rebuild(body);
        GuiSupport::rebuild(body);
    }
    CHECKED(paintAndCheck(body, false));
}

}

class HostileInputTest : public KirondelTest {
    Q_OBJECT
private:
    QStringList defaults;
    std::unique_ptr<Body> body;

    static void addFieldRows(Panel panel, const char* panelName, std::initializer_list<const char*> names,
                             bool rotating = false)
    {
        for (const char* name : names) {
            for (const Hostile& h : hostileTexts()) {
                // The count above the cap has a row of its own, with its figures.
                if (qstrcmp(name, "Num") == 0 && h.text == QLatin1String("1001"))
                    continue;
                QTest::addRow("%s %s: %s", panelName, name, h.name)
                    << static_cast<int>(panel) << QString::fromLatin1(name) << h.text << rotating;
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        platformHandler = qInstallMessageHandler(dropSizeHintNotes);
        Body fresh;
        CHECKED(paintAndCheck(fresh));
        defaults = figures(fresh);
        QCOMPARE(fresh.crystalList.size(), 10);
    }

    // One window takes every hostile text in turn; each one is followed by
    // the field's own text again, which must give back the start-up figures.
    void everyFieldTakesAnyText_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rotating"); // Rotate All is on while the field is edited

        addFieldRows(Panel::Lattice, "lattice", {"LatticeC", "IndexH", "IndexK", "IndexL"});
        addFieldRows(Panel::Parameters, "parameters", {"StartE", "DE", "Num", "DX", "DY", "Length"});
        addFieldRows(Panel::Parameters, "parameters, rotating", {"RotateAllDeg"}, true);
        addFieldRows(Panel::Crystal, "crystal 1", {"X", "Y", "Deg", "Energy", "Length"});
    }
    void everyFieldTakesAnyText()
    {
        QFETCH(int, panel);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, rotating);
        if (!body)
            body = std::make_unique<Body>();
        CHECKED(hostileEditAndBack(*body, static_cast<Panel>(panel), field, text, rotating));
        QCOMPARE(figures(*body), defaults);
        body->ResetCPs->click();
    }

    // Every setup type places its crystals by its own rule, with its own
    // divisions and intersections: each takes the worst numbers in every
    // parameter and comes back to its own figures.
    void everySetupTypeTakesHostileParameters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rotating");
        const struct {
            const char* field;
            std::initializer_list<const char*> texts;
            bool rotating;
        } cases[] = {
            {"StartE", {"0", "nan", "1000"}, false},
            {"DE", {"nan", "1e308"}, false},
            {"DX", {"nan"}, false}, // read by type 5 only
            {"DY", {"0", "nan"}, false},
            {"Length", {"0", "-1e309"}, false},
            {"Num", {"1"}, false},
            {"RotateAllDeg", {"nan"}, true},
        };
        for (int type = 1; type <= 7; ++type) {
            for (const auto& c : cases) {
                if (qstrcmp(c.field, "DX") == 0 && type != 5)
                    continue;
                for (const char* t : c.texts)
                    QTest::addRow("type %d, %s%s: %s", type, c.field, c.rotating ? " rotating" : "", t)
                        << type << QString::fromLatin1(c.field) << QString::fromLatin1(t) << c.rotating;
            }
        }
    }
    void everySetupTypeTakesHostileParameters()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, rotating);
        if (!body)
            body = std::make_unique<Body>();
        if (body->CA->setupType() != type)
            typeButton(*body, type)->click();
        CHECKED(paintAndCheck(*body, false));
        const QStringList before = figures(*body);
        CHECKED(hostileEditAndBack(*body, Panel::Parameters, field, text, rotating));
        QCOMPARE(figures(*body), before);
        body->ResetCPs->click();
    }

    // Inputs whose figures are known: the indices 0 0 0 give an infinite
    // spacing (shown as "–"), at which every energy turns into the angle 0; an energy below
    // the cut-off gives the angle -1 degree, shown with the (negative) energy
    // of that angle. Each edit is "panel.field=text" (panel M lattice, C
    // parameters, K0 the first crystal; "C.Type=n" clicks a type), each
    // expectation "panel.field=text" with K* for every crystal.
    void knownFiguresOfImpossibleValues_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("indices 0 0 0") << QStringList{"M.IndexH=0", "M.IndexK=0", "M.IndexL=0"}
                                       << QStringList{"M.Spacing=–", "K*.Deg=   0.000000"};
        QTest::newRow("indices 0 0 0, type 1") << QStringList{"C.Type=1", "M.IndexH=0", "M.IndexK=0", "M.IndexL=0"}
                                               << QStringList{"M.Spacing=–", "K*.Deg=   0.000000"};
        QTest::newRow("indices 0 0 0, type 7") << QStringList{"C.Type=7", "M.IndexH=0", "M.IndexK=0", "M.IndexL=0"}
                                               << QStringList{"M.Spacing=–", "K0.Deg=   0.000000"};
        QTest::newRow("lattice constant 0") << QStringList{"M.LatticeC=0"} << QStringList{"M.Spacing=0", "K*.Deg=  -1.000000"};
        QTest::newRow("start energy below the cut-off") << QStringList{"C.StartE=1000"}
                                                        << QStringList{"K*.Deg=  -1.000000"};
        QTest::newRow("start energy below the cut-off, type 5") << QStringList{"C.Type=5", "C.StartE=1000"}
                                                                << QStringList{"K0.Deg=  -1.000000", "K1.Deg=  -1.000000"};
        QTest::newRow("energies crossing the cut-off") << QStringList{"C.StartE=2050", "C.DE=-20"}
                                                       << QStringList{"K0.Deg=  74.668158", "K9.Deg=  -1.000000"};
        QTest::newRow("one crystal below the cut-off") << QStringList{"K0.Energy=1000"}
                                                       << QStringList{"K0.Deg=  -1.000000", "K0.Energy=–"};
        QTest::newRow("one crystal at angle 0") << QStringList{"K0.Deg=0"} << QStringList{"K0.Energy=–"};
        QTest::newRow("no crystals at all") << QStringList{"C.Type=6", "C.Num=0"} << QStringList{"C.Num=0"};
        QTest::newRow("a count above the cap") << QStringList{"C.Num=1001"} << QStringList{"C.Num=1000"};
    }
    void knownFiguresOfImpossibleValues()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, expected);
        Body fresh;
        const QString lattice = fresh.MC->LatticeC->text();
        for (const QString& e : edits) {
            const QString target = e.section(QLatin1Char('='), 0, 0);
            const QString value = e.section(QLatin1Char('='), 1);
            const QString panel = target.section(QLatin1Char('.'), 0, 0);
            const QString field = target.section(QLatin1Char('.'), 1);
            if (field == QLatin1String("Type")) {
                typeButton(fresh, value.toInt())->click();
                continue;
            }
            QLineEdit* edit = panel == QLatin1String("M")   ? fresh.MC->findChild<QLineEdit*>(field)
                              : panel == QLatin1String("C") ? fresh.CA->findChild<QLineEdit*>(field)
                                                            : GuiSupport::openCell(fresh, panel.mid(1).toInt(), qPrintable(field));
            QVERIFY2(edit, qPrintable(e));
            CHECKED(enter(edit, value));
        }
        CHECKED(paintAndCheck(fresh));
        if (fresh.CA->Num->text() == QLatin1String("1000"))
            QCOMPARE(fresh.crystalList.size(), qsizetype(Arrangement::kMaxCrystals));
        for (const QString& x : expected) {
            const QString target = x.section(QLatin1Char('='), 0, 0);
            const QString value = x.section(QLatin1Char('='), 1);
            const QString panel = target.section(QLatin1Char('.'), 0, 0);
            const QString field = target.section(QLatin1Char('.'), 1);
            if (panel == QLatin1String("K*")) {
                QVERIFY(!fresh.crystalList.isEmpty());
                for (int i = 0; i < fresh.crystalList.size(); ++i)
                    QCOMPARE(GuiSupport::cellText(fresh, i, qPrintable(field)), value);
            } else if (panel == QLatin1String("M") || panel == QLatin1String("C")) {
                const QObject* parent = panel == QLatin1String("M") ? static_cast<QObject*>(fresh.MC) : fresh.CA;
                QCOMPARE(GuiSupport::fieldText(parent, qPrintable(field)), value);
            } else {
                QCOMPARE(GuiSupport::cellText(fresh, panel.mid(1).toInt(), qPrintable(field)), value);
            }
        }
        // The ordinary layout again, the count first.
        CHECKED(rebuildWithDefaults(fresh));
        typeButton(fresh, 3)->click();
        for (const char* f : {"IndexH", "IndexK", "IndexL"})
            CHECKED(enter(fresh.MC->findChild<QLineEdit*>(f), QStringLiteral("1")));
        CHECKED(enter(fresh.MC->LatticeC, lattice));
        CHECKED(enter(fresh.CA->StartE, QStringLiteral("8000")));
        CHECKED(enter(fresh.CA->DE, QStringLiteral("-15")));
        CHECKED(rebuildWithDefaults(fresh));
        CHECKED(paintAndCheck(fresh, false));
        QCOMPARE(figures(fresh), defaults);
    }

    // A failed row may leave the window in any state: the next row starts afresh.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            body.reset();
    }

    void cleanupTestCase() { body.reset(); }
};

KIRONDEL_GUI_TEST_MAIN(HostileInputTest)
#include "tst_hostileinput.moc"
