/*
 * Checks the window as a user meets it right after launch, and the few actions that depend on that
 * first state. Tests that need a window build their own Body on the stack, so no widget state
 * passes from one to the next. What they do share is the application object: a translator is
 * installed on it before the Body is built, so that texts looked up during construction find the
 * catalogue, and is removed once that Body is gone. Tests that expect English texts without
 * installing anything rely on that removal. Functions ending in _data fill the table from which
 * the test of the same name fetches one row per run.
 */
#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTranslator>
#include <cmath>

#include "gui/app/LanguageChoice.h"
#include "model/config/LayoutFileIO.h"
#include "model/geometry/BraggLaw.h"
#include "gui/app/MainMenu.h"
#include "gui/app/RecentFiles.h"
#include "gui/app/WindowPlaces.h"
#include "support/GuiSupport.h"

// Start-up: the language chosen by the command line, the built-in catalogue,
// and the main window's texts in both languages.
class TestStartup : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Japanese is the default. Only an exact "-e" or "-j" counts, and the last one given wins, so
    // "-e x -j" ends in Japanese and "-j -e" in English.
    void languageFromArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("no arguments") << QStringList{"kirondel"} << true;
        QTest::newRow("-e") << QStringList{"kirondel", "-e"} << false;
        QTest::newRow("-j") << QStringList{"kirondel", "-j"} << true;
        QTest::newRow("-e then -j") << QStringList{"kirondel", "-e", "x", "-j"} << true;
        QTest::newRow("-j then -e") << QStringList{"kirondel", "-j", "-e"} << false;
        // Matching is case-sensitive: "-E" is ignored and the Japanese default stays, which is why
        // this row expects true.
        QTest::newRow("upper case") << QStringList{"kirondel", "-E"} << true;
        QTest::newRow("extra character") << QStringList{"kirondel", "-en"} << true;
        // The "-e" before it makes this row telling: were "-jx" taken for "-j", the result would
        // turn to true. With "-jx" alone the default would give true either way.
        QTest::newRow("-jx is no -j") << QStringList{"kirondel", "-e", "-jx"} << false;
        QTest::newRow("-j with a blank") << QStringList{"kirondel", "-e", "-j "} << false;
        QTest::newRow("double dash") << QStringList{"kirondel", "--e"} << true;
        // The first argument is the program's own name and must be skipped; read as an option,
        // this "-e" would give English.
        QTest::newRow("program name is not an option") << QStringList{"-e"} << true;
    }
    void languageFromArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, japanese);
        QCOMPARE(LanguageChoice::japanese(args), japanese);
    }

    void installLoadsTheCatalogueOnlyForJapanese_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("save");
        QTest::newRow("ja") << true << QStringLiteral("セーブ");
        QTest::newRow("en") << false << QStringLiteral("Save");
    }
    void installLoadsTheCatalogueOnlyForJapanese()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, save);
        QTranslator translator;
        // The translator belongs to the caller and has to outlive its installation. For English it
        // must stay empty, which the isEmpty() check below tells apart from a catalogue that was
        // loaded but happens to lack the text.
        LanguageChoice::install(*qApp, translator, japanese);
        QCOMPARE(QCoreApplication::translate("Body", "Save"), save);
        QCOMPARE(translator.isEmpty(), !japanese);
        QCoreApplication::removeTranslator(&translator);
        // With the translator gone the lookup falls back to the source text, so the Japanese row
        // leaves nothing behind for the tests that follow.
        QCOMPARE(QCoreApplication::translate("Body", "Save"), QStringLiteral("Save"));
    }

    void resourcesAreBuiltIn()
    {
        // The leading colon makes this a path in Qt's resource system, so the open succeeds only
        // if the file was linked into the test program, wherever it is run from.
        QFile help(QStringLiteral(":typeHelp.txt"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(help.readAll()).contains(QStringLiteral("タイプ")));
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":kirondel_ja_JP")));
        QCOMPARE(translator.language(), QStringLiteral("ja_JP"));
    }

    // An object name may occur in several parts of the window, so a row can carry its scope after
    // an "@": "label@CA" is looked up inside body.CA, "label@MC" inside body.MC, and a bare
    // "label" in the frames first.
    void windowTexts_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("text");
        const struct {
            const char* object;
            const char* english;
            const char* japanese;
        } rows[] = {
            {"label_2", "Avr. Cross Points::", "集光点 : "},
            {"label_3", "Avr. Img Point::", "結像点 : "},
            {"label", "      Current::", "カーソル位置 : "},
            {"label_4", "Meas. Length::", "計測距離 : "},
            {"label_5", "Comment:", "コメント : "},
            {"ShowGraph", "Show Graph", "グラフ表示"},
            {"ResetCPs", "Rest CPs", "焦点軌跡リセット"},
            {"SquareG", "Square Grid", "グリッド正方化"},
            {"ScaleReset", "Scale Reset", "スケールリセット"},
            {"Save", "Save", "セーブ"},
            {"Load", "Load", "ロード"},
            {"Help", "Help", "タイプとは"},
            {"Type1", "Type 1", "タイプ1"},
            {"Type7", "Type 7", "タイプ7"},
            {"RotateAll", "Rotate All", "全体回転"},
            {"label_3@CA", "Setup Type ::", "配置タイプ"},
            {"label1", "Start. Energy", "エネルギー(起点)"},
            {"label_4@CA", "[eV]  dE", "[eV]   ΔE"},
            {"label_2@CA", "Num of C.", "結晶数"},
            {"label_7", "dX", "間隔(X)"},
            {"label@CA", "dY", "間隔(Y)"},
            {"label_6", "Length", "長さ"},
            {"label_4@MC", "Monochro. Crystal:  ", "分光結晶"},
            {"label@MC", "d", "面間隔"},
            {"label_3@MC", "Index", "面指数"},
            {"label_2@MC", "Lattice C.", "格子定数"},
        };
        // Each entry gives two rows, so 26 entries make 52 runs. The language goes into the row
        // name to keep the two apart in a failure report.
        for (bool japanese : {false, true}) {
            for (const auto& r : rows) {
                QTest::addRow("%s %s", japanese ? "ja" : "en", r.object)
                    << japanese << QString::fromLatin1(r.object)
                    << QString::fromUtf8(japanese ? r.japanese : r.english);
            }
        }
    }
    void windowTexts()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, object);
        QFETCH(QString, text);
        QTranslator translator;
        // For English the translator stays empty; installing it is harmless, since an empty
        // translator finds no text and the source strings show through.
        if (japanese)
            QVERIFY(translator.load(QStringLiteral(":kirondel_ja_JP")));
        QCoreApplication::installTranslator(&translator);
        {
            // The inner block destroys the window before the translator is removed, so the window
            // never receives the language change that the removal sends out.
            Body body;
            // "label_3@CA" splits into "label_3" and "CA"; a bare name gives a single part and
            // takes the other branch.
            const QStringList parts = object.split(QLatin1Char('@'));
            QWidget* widget = nullptr;
            if (parts.size() == 2) {
                // One branch is cast to QObject* because the two panels are of different classes,
                // and a conditional expression needs a common type.
                QObject* scope = parts[1] == QLatin1String("CA") ? static_cast<QObject*>(body.CA) : body.MC;
                widget = scope->findChild<QWidget*>(parts[0]);
            } else {
                // The read-out rows and the comment line; the panels reuse the names.
                widget = body.findChild<QFrame*>(QStringLiteral("frame_3"))->findChild<QWidget*>(parts[0]);
                // The order of the fallbacks matters, as the first hit wins: frame_3, then
                // frame_4, then the CA panel. Searching the panel first could return its own
                // "label" for a bare "label".
                if (!widget)
                    widget = body.findChild<QFrame*>(QStringLiteral("frame_4"))->findChild<QWidget*>(parts[0]);
                if (!widget)
                    widget = body.CA->findChild<QWidget*>(parts[0]);
            }
            QVERIFY2(widget, qPrintable(object));
            QString shown;
            // A widget that is neither a label nor a button leaves the text empty, and the
            // comparison then fails because no row expects an empty text.
            if (auto* l = qobject_cast<QLabel*>(widget))
                shown = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(widget))
                shown = b->text();
            QCOMPARE(shown, text);
            // The title does not depend on the row, so it is checked on one row per language. The
            // size test keeps "label_2@CA" and "label_2@MC" out.
            if (parts.size() == 1 && parts[0] == QLatin1String("label_2"))
                QCOMPARE(body.windowTitle(), japanese ? QStringLiteral("無題[*] - Kirondel")
                                                      : QStringLiteral("Untitled[*] - Kirondel"));
        }
        QCoreApplication::removeTranslator(&translator);
    }

    void plotWindowTitlesAndHeaderRow_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("header");
        // The titles stand in the order in which the test reads the windows: crystals, focus,
        // imaging, coverage, graph. The header texts go by column, from 0 to 7.
        QTest::newRow("en") << false << QStringList{"Crystals", "Focus Point", "Imaging Point", "Energy Coverage", "Graph"}
                            << QStringList{"Pos. X", "Pos. Y", "Angle [deg]", "Energy[eV]", "Length", "In Beam C.",
                                           "Beam W.", "Bandwidth [eV]"};
        QTest::newRow("ja") << true << QStringList{"結晶周辺", "焦点周辺", "結像面周辺", "エネルギー範囲", "グラフ"}
                            << QStringList{"位置(X)", "位置(Y)", "角度[deg]", "エネルギー[eV]", "長さ", "入射高",
                                           "ビーム幅", "帯域幅 [eV]"};
    }
    void plotWindowTitlesAndHeaderRow()
    {
        QFETCH(bool, japanese);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, header);
        QTranslator translator;
        if (japanese)
            QVERIFY(translator.load(QStringLiteral(":kirondel_ja_JP")));
        QCoreApplication::installTranslator(&translator);
        {
            Body body;
            QCOMPARE(body.crystalsWindow.windowTitle(), titles[0]);
            QCOMPARE(body.focusWindow.windowTitle(), titles[1]);
            QCOMPARE(body.imagingWindow.windowTitle(), titles[2]);
            QCOMPARE(body.coverageWindow.windowTitle(), titles[3]);
            QCOMPARE(body.graphWindow.windowTitle(), titles[4]);
            const QAbstractItemModel* table = GuiSupport::crystalTable(body)->model();
            QStringList shown;
            for (int c = 0; c < 8; ++c)
                shown << table->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(shown, header);
        }
        QCoreApplication::removeTranslator(&translator);
    }

    // The load's messages and the Open dialog's filters in the language of
    // the interface, their English source texts as they were.
    void fileTextsInTheInterfaceLanguage_data()
    {
        // The texts keep their "%1" because the temporary path is known only at run time.
        // "missing" is just the start of its message, while "folder" is the whole message.
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("en") << false << "Can't open \"%1\" to load: " << "Can't open \"%1\" to load: not a regular file"
                            << QStringList{"Configuration File (*.cfg)", "Any File (* *.*)"};
        QTest::newRow("ja") << true << "「%1」を開いて読み込めません: " << "「%1」を開いて読み込めません: 通常のファイルではありません"
                            << QStringList{"設定ファイル (*.cfg)", "全てのファイル (* *.*)"};
    }
    void fileTextsInTheInterfaceLanguage()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, missing);
        QFETCH(QString, folder);
        QFETCH(QStringList, filters);
        QTranslator translator;
        if (japanese)
            QVERIFY(translator.load(QStringLiteral(":kirondel_ja_JP")));
        QCoreApplication::installTranslator(&translator);
        QTemporaryDir dir;
        QByteArray bytes;
        QString error;
        const QString gone = dir.filePath(QStringLiteral("gone.cfg"));
        // The file was never created, so opening it fails. Only the beginning is compared; the
        // reason after the colon is left open.
        QVERIFY(!LayoutFileIO::read(gone, bytes, error));
        QVERIFY2(error.startsWith(missing.arg(gone)), qPrintable(error));
        // The temporary directory itself exists but is no regular file, which leads to the second
        // message, compared in full.
        QVERIFY(!LayoutFileIO::read(dir.path(), bytes, error));
        QCOMPARE(error, folder.arg(dir.path()));
        {
            Body body;
            QCOMPARE(body.document->loadDialog.nameFilters(), filters);
            QCOMPARE(body.document->saveDialog.nameFilters(), filters);
        }
        QCoreApplication::removeTranslator(&translator);
    }

    void theFirstLayoutUsesTheSpacingThatThePanelShows()
    {
        Body body;
        // The panel shows a rounded figure, and the spacing in force must be that figure and not
        // the unrounded quotient. For example, 5.43102 / sqrt(3) is 3.1356009, which QCOMPARE's
        // tolerance of about one part in 10^12 tells apart from 3.1356.
        QCOMPARE(body.MC->Spacing->text(), QStringLiteral("3.1356"));
        QCOMPARE(body.spacing(), 3.1356);
        // Crystal 1 reflects the start energy with that spacing.
        QCOMPARE(GuiSupport::cellText(body, 0, "Energy"), QStringLiteral(" 8000.0000"));
        // Cells are compared as text, padding included. By Bragg's law the angle is about 14.3
        // degrees, nine characters with six decimals, so "%11.6f" puts two blanks in front.
        QCOMPARE(GuiSupport::cellText(body, 0, "Deg"), QString::asprintf("%11.6f", braggAngle(8000, 3.1356)));
    }

    void formLayoutAsDesigned()
    {
        Body body;
        QCOMPARE(body.objectName(), QStringLiteral("Body"));
        // Layouts are found by object name. A renamed one gives a null pointer that the next call
        // dereferences, so a change of name in the form has to be made here too.
        const auto grid = [&](const char* name) { return body.findChild<QGridLayout*>(QString::fromLatin1(name)); };
        QCOMPARE(grid("gridLayout_2")->itemAtPosition(1, 0)->widget(), static_cast<QWidget*>(body.MC));
        QCOMPARE(grid("gridLayout_2")->itemAtPosition(3, 0)->widget(), static_cast<QWidget*>(body.CA));
        // The crystal table under the panels.
        QCOMPARE(grid("gridLayout_2")->itemAtPosition(5, 0)->widget(),
                 static_cast<QWidget*>(GuiSupport::crystalTable(body)));
        QCOMPARE(grid("gridLayout_4")->itemAtPosition(1, 8)->widget(), static_cast<QWidget*>(body.Load));
        // This cell of the button grid has to stay empty.
        QVERIFY(!grid("gridLayout_4")->itemAtPosition(1, 5));
        QCOMPARE(grid("gridLayout_5")->itemAtPosition(0, 1)->widget(), static_cast<QWidget*>(body.Comment));
        // The panels' frame takes the height a taller window has, for the list.
        QCOMPARE(body.findChild<QFrame*>(QStringLiteral("frame"))->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        // The "&" marks the mnemonic letter and is part of the action's text. These are the
        // English source texts, so no translator may be installed at this point.
        const QList<QAction*> menus = body.menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
        QCOMPARE(menus[1]->text(), QStringLiteral("&Edit"));
        QCOMPARE(menus[2]->text(), QStringLiteral("&View"));
        QCOMPARE(menus[3]->text(), QStringLiteral("&Help"));
    }

    void aGoneFileLeavesOpenRecent()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const char* name : {"a.cfg", "b.cfg", "c.cfg"}) {
            paths << dir.filePath(QString::fromLatin1(name));
            QFile file(paths.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Two header lines are enough for a load to succeed, and the test needs three
            // successful loads to fill the list.
            file.write("# Number of Crystals : 2\n# Comment            : kept\n");
        }
        Body body;
        // The exact lists compared below hold only if the list starts out empty.
        body.menu->recent->clear();
        // The newest entry comes first, so loading a, b and c leaves c, b, a.
        for (const QString& p : paths)
            QVERIFY(body.load(p));
        QVERIFY(QFile::remove(paths[1]));
        // Chosen in File > Open Recent: the load fails with a message.
        QAction* gone = nullptr;
        // The entry is found by the path in its data, which does not depend on how the menu words
        // its text.
        for (QAction* a : body.menu->recentMenu->actions()) {
            if (a->data().toString() == paths[1])
                gone = a;
        }
        QVERIFY(gone);
        gone->trigger();
        // Polls with the event loop running, since the message may come up only after trigger()
        // has returned. It is closed before the next failing load, so that the later wait cannot
        // be satisfied by this one.
        QTRY_VERIFY(!GuiSupport::messageBoxes().isEmpty());
        GuiSupport::closeMessageBoxes();
        // Only b is dropped; c and a keep their order.
        QCOMPARE(body.menu->recent->files(), (QStringList{paths[2], paths[0]}));
        // A load that fails on a file that is there (a folder) keeps it.
        const QString folder = dir.filePath(QStringLiteral("folder.cfg"));
        QVERIFY(QDir().mkdir(folder));
        // Added by hand, because a load that fails would not show whether an entry already listed
        // is kept. The list is then folder, c, a, and must be the same after the failure.
        body.menu->recent->add(folder);
        QVERIFY(!body.load(folder));
        QTRY_VERIFY(!GuiSupport::messageBoxes().isEmpty());
        GuiSupport::closeMessageBoxes();
        QCOMPARE(body.menu->recent->files(), (QStringList{folder, paths[2], paths[0]}));
    }

    void plotWindowsAndTrailsAsBuilt()
    {
        Body body;
        // The sizes are the design sizes before scaling. The graph window is 900 wide at full
        // scale, so its actual width gives the scale for the rest.
        const struct {
            DispABase* window;
            QSize size;
        } windows[] = {{&body.graphWindow, {900, 600}},
                       {&body.crystalsWindow, {600, 400}},
                       {&body.focusWindow, {400, 400}},
                       {&body.imagingWindow, {400, 400}},
                       {&body.coverageWindow, {600, 400}}};
        // Tiled on the screen at one scale that keeps their shapes, but
        // never below a readable canvas.
        const double scale = body.graphWindow.width() / 900.0;
        QVERIFY2(scale > 0 && scale <= 1, qPrintable(QString::number(scale)));
        for (const auto& w : windows) {
            // At a scale of 0.8, for instance, the 600x400 window should measure 480x320, unless
            // its least usable size is larger in that direction. Width and height are limited
            // separately, and one pixel is allowed for rounding.
            const QSize least = WindowPlaces::leastUsable(w.window, true);
            QVERIFY2(std::abs(w.window->width() - std::max<double>(least.width(), w.size.width() * scale)) <= 1
                         && std::abs(w.window->height() - std::max<double>(least.height(), w.size.height() * scale)) <= 1,
                     qPrintable(QStringLiteral("%1x%2").arg(w.window->width()).arg(w.window->height())));
            // Every window starts on its fitted default view.
            QCOMPARE(w.window->realC, w.window->realC0);
            // Equality with realC0 alone would also hold if both were still this rectangle, so it
            // is ruled out separately.
            QVERIFY(w.window->realC != QRectF(-10, -10, 20, 20));
        }
        QCOMPARE(body.graphWindow.windowTitle(), QStringLiteral("Graph"));

        const struct {
            const Points* trail;
            QColor colour;
        } trails[] = {{&body.avgCrossTrail, QColor(200, 0, 200)}, {&body.imagePointTrail, QColor(0, 160, 200)}};
        for (const auto& t : trails) {
            QVERIFY(t.trail->connect);
            QVERIFY(!t.trail->connectExt);
            QVERIFY(t.trail->useOwnPen);
            QVERIFY(t.trail->showLabels);
            QCOMPARE(t.trail->pen.pen.color(), t.colour);
            QCOMPARE(t.trail->pen.pen.width(), 1);
            QCOMPARE(t.trail->pen.pen.style(), Qt::CustomDashLine);
            // Dash lengths count in pen widths. At width 1 the pattern is a dash of 4, a gap of 3,
            // a dash of 2 and a gap of 3, repeating every 12 pixels.
            QCOMPARE(t.trail->pen.pen.dashPattern(), (QList<qreal>{4, 3, 2, 3}));
        }
        QVERIFY(!body.crossPoints.isEmpty());
        QCOMPARE(body.hoverIndex, -1);
    }

    void closingTheMainWindowClosesEveryWindow()
    {
        Body body;
        // Connected before the close, since a signal emitted with no receiver is lost.
        QObject::connect(&body, &Body::finishing, qApp, &QApplication::closeAllWindows);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // The plot windows must be visible first, or the checks after the close would pass without
        // anything having been closed.
        for (DispABase* w : body.plotWindows())
            QVERIFY(w->isVisible());
        body.close();
        for (DispABase* w : body.plotWindows())
            QVERIFY(!w->isVisible());
        QVERIFY(!body.isVisible());
    }

    void showGraphReopensClosedPlotWindows()
    {
        Body body;
        body.focusWindow.close();
        QVERIFY(!body.focusWindow.isVisible());
        // Taken before the click: reopening the closed window must not move or resize one that is
        // still open.
        const QRect kept = body.crystalsWindow.geometry();
        QTest::mouseClick(body.ShowGraph, Qt::LeftButton);
        QVERIFY(body.focusWindow.isVisible());
        QVERIFY(body.crystalsWindow.isVisible());
        QCOMPARE(body.crystalsWindow.geometry(), kept);
    }
};

// Supplies the program's main(). The moc output is included after it because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same translation unit.
KIRONDEL_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
