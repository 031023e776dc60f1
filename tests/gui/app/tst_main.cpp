#include <QApplication>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/app/CommandLine.h"
#include "gui/app/Kirondel.h"
#include "support/GuiSupport.h"

// What the program's entry wires: the Fusion style, the language of the
// command line, the main window on screen with its plot windows, closing it
// closing every window, and the event loop's result as the exit code. Each
// run builds its own application object, so this test has none of its own.
class TestMain : public KirondelTest {
    Q_OBJECT
private:
    struct Seen {
        QString style;
        QString saveText;
        bool plotWindowsShown = false;
        bool plotWindowsClosed = false;
        bool mainClosed = false;
        QString comment;
        QString title;
        QString qtCancel;
    };

    // Runs the program with these arguments; once it is on screen, looks
    // around, closes the main window and lets the event loop end with code.
    static int runProgram(QStringList args, Seen& seen, int code)
    {
        QList<QByteArray> bytes;
        for (const QString& a : args)
            bytes.append(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(bytes.size());
        return Kirondel::run(argc, argv.data(), [&seen, code](Body& body) {
            seen.style = QApplication::style()->name();
            seen.saveText = body.Save->text();
            seen.plotWindowsShown = true;
            for (DispABase* w : body.plotWindows())
                seen.plotWindowsShown = seen.plotWindowsShown && w->isVisible();
            QTimer::singleShot(0, &body, [&seen, &body, code] {
                // A file named on the command line is loaded by now.
                seen.comment = body.Comment->text();
                seen.title = body.windowTitle();
                // The toolkit's own texts follow the language too.
                seen.qtCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
                body.close();
                seen.mainClosed = !body.isVisible();
                seen.plotWindowsClosed = true;
                for (DispABase* w : body.plotWindows())
                    seen.plotWindowsClosed = seen.plotWindowsClosed && !w->isVisible();
                // Closing the last window has ended the loop; the code given
                // here is the one the loop returns.
                QCoreApplication::exit(code);
            });
        });
    }

private Q_SLOTS:
    void runWiresStyleLanguageWindowsAndExitCode_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("save");
        QTest::addColumn<int>("code");
        QTest::newRow("Japanese by default") << QStringList{"kirondel"} << QStringLiteral("セーブ") << 0;
        QTest::newRow("-e") << QStringList{"kirondel", "-e"} << QStringLiteral("Save") << 3;
        QTest::newRow("toolkit options are not seen")
            << QStringList{"kirondel", "-platform", "offscreen", "-e"} << QStringLiteral("Save") << 0;
    }
    void runWiresStyleLanguageWindowsAndExitCode()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, save);
        QFETCH(int, code);
        Seen seen;
        QCOMPARE(runProgram(args, seen, code), code);
        QCOMPARE(seen.style.toLower(), QStringLiteral("fusion"));
        QCOMPARE(seen.saveText, save);
        QVERIFY(seen.plotWindowsShown);
        QVERIFY(seen.mainClosed);
        QVERIFY(seen.plotWindowsClosed);
        QVERIFY(!QCoreApplication::instance());
    }

    void theToolkitsTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Japanese") << QStringList{"kirondel"} << QStringLiteral("キャンセル");
        QTest::newRow("English") << QStringList{"kirondel", "-e"} << QStringLiteral("Cancel");
    }
    void theToolkitsTextsFollowTheLanguage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, cancel);
        Seen seen;
        QCOMPARE(runProgram(args, seen, 0), 0);
        QCOMPARE(seen.qtCancel, cancel);
    }

    void questionsAndUnknownOptionsEndTheRunAtOnce_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("--help") << QStringList{"kirondel", "--help"} << 0;
        QTest::newRow("-h after a file") << QStringList{"kirondel", "a.cfg", "-h"} << 0;
        QTest::newRow("--version") << QStringList{"kirondel", "-e", "--version"} << 0;
        QTest::newRow("an unknown option") << QStringList{"kirondel", "--bogus"} << 2;
        QTest::newRow("an unknown short one") << QStringList{"kirondel", "-e", "-x"} << 2;
        QTest::newRow("a toolkit option then an unknown one")
            << QStringList{"kirondel", "-platform", "offscreen", "-q"} << 2;
    }
    void questionsAndUnknownOptionsEndTheRunAtOnce()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        Seen seen;
        QCOMPARE(runProgram(args, seen, 7), code);
        // Also where no window system can be reached: the answer comes
        // before any window would be opened.
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("DISPLAY");
        const bool toolkitOnly = args.contains(QStringLiteral("-platform"));
        const int without = toolkitOnly ? code : runProgram(args, seen, 7);
        qputenv("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            qputenv("DISPLAY", display);
        QCOMPARE(without, code);
        // No main window was ever shown.
        QVERIFY(seen.style.isEmpty());
        QVERIFY(!QCoreApplication::instance());
    }

    void theCommandLinesAnswers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{"kirondel"} << true << QString() << QString();
        QTest::newRow("-e -j and a file") << QStringList{"kirondel", "-e", "-j", "a.cfg"} << true << QString()
                                          << QString();
        QTest::newRow("--help lists the options") << QStringList{"kirondel", "--help"} << false
                                                  << "Usage:" << QString();
        QTest::newRow("an unknown option: one line")
            << QStringList{"/usr/bin/kirondel", "--bogus"} << false << QString()
            << "kirondel: Unknown option 'bogus'. Try 'kirondel --help'.\n";
        QTest::newRow("a word after one dash is one option")
            << QStringList{"kirondel", "-bogus"} << false << QString()
            << "kirondel: Unknown option 'bogus'. Try 'kirondel --help'.\n";
    }

    // The toolkit's own options are left to its application object; any
    // other unknown option ends the run before it is built.
    void theToolkitsOptionsAreLeftToIt()
    {
        const CommandLine::Answer toolkit = CommandLine::check({"kirondel", "-platform", "offscreen", "-style=fusion"});
        QVERIFY(!toolkit.run);
        QCOMPARE(toolkit.unknown, (QStringList{"platform", "style"}));
        QVERIFY(toolkit.onlyToolkitOptions());
        const CommandLine::Answer mixed = CommandLine::check({"kirondel", "-platform", "offscreen", "--bogus"});
        QVERIFY(!mixed.onlyToolkitOptions());
    }
    void theCommandLinesAnswers()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, run);
        QFETCH(QString, out);
        QFETCH(QString, error);
        const CommandLine::Answer answer = CommandLine::check(args);
        QCOMPARE(answer.run, run);
        QCOMPARE(answer.out.section(QLatin1Char(' '), 0, 0), out);
        QCOMPARE(answer.error, error);
        if (out.startsWith(QLatin1String("Usage"))) {
            QVERIFY(answer.out.contains(QLatin1String("--version")));
            QVERIFY(answer.out.contains(QLatin1String("  -e ")));
            QVERIFY(answer.out.contains(QLatin1String("  -j ")));
        }
    }

    void aFileOnTheCommandLineOpensAtStartUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("start.cfg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# Number of Crystals : 4\n# Comment            : from the command line\n");
        file.close();
        Seen seen;
        QCOMPARE(runProgram({"kirondel", "-e", path}, seen, 0), 0);
        QCOMPARE(seen.comment, QStringLiteral("from the command line"));
        QCOMPARE(seen.title, QStringLiteral("start.cfg[*] - Kirondel"));
    }
};

int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    TestMain tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_main.moc"
