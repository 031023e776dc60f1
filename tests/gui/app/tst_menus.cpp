/*
 * Drives the main window's menus through real actions and key presses, then checks what appears on
 * screen or on disk. Most tests build a Body on the stack, trigger a QAction or call an export
 * method directly, and read the result back from widgets, message boxes or files in a temporary
 * folder. Exported pictures are checked by pixel and by SVG element, and the exported table is
 * split by the small CSV parser here and compared with the panel's own cells. The export scale
 * outlives a Body, so the test that depends on it sets it first. The Japanese test installs its
 * translator before building the window and removes it after the window is gone.
 */
#include <QAction>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>

#include "gui/app/Body.h"
#include "gui/app/MainMenu.h"
#include "gui/app/PlotWindowsMenu.h"
#include "gui/optics/CAlign.h"
#include "support/GuiSupport.h"

// The File and Help menus: shortcuts, exports of the plots and of the
// crystal table, and the Japanese texts.
class TestMenus : public KirondelTest {
    Q_OBJECT
private:
    // Splits one record into fields with a single pass and one flag, quoted, which says whether a
    // comma is text or a separator. Quote characters are dropped unless doubled inside a quoted
    // field: the record a,"b,""c""" gives the two fields a and b,"c". The caller cuts the text
    // into records first, so a line break inside a quoted field is not supported.
    static QStringList parseCsvLine(const QString& line)
    {
        QStringList fields;
        QString current;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                // The doubled quote has to be tested before the closing one, since both start with
                // the same character. The bounds check lets a quote at the very end of the line
                // fall through to the closing case.
                if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    current += c;
                    // Skips the second quote of the pair; otherwise the next round would take it
                    // as the end of the field.
                    ++i;
                } else if (c == QLatin1Char('"')) {
                    quoted = false;
                } else {
                    current += c;
                }
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                fields.append(current);
                current.clear();
            } else {
                current += c;
            }
        }
        // No comma follows the last field, so it is added here. An empty line therefore gives one
        // empty field, and a trailing comma gives an empty last field.
        fields.append(current);
        return fields;
    }

private Q_SLOTS:
    // The standard keys travel as int because the column is declared as int; the test casts them
    // back to the enum.
    void shortcutsOpenTheDialogs_data()
    {
        QTest::addColumn<int>("standardKey");
        QTest::addColumn<bool>("saveDialog");
        QTest::newRow("save") << int(QKeySequence::Save) << true;
        QTest::newRow("open") << int(QKeySequence::Open) << false;
    }
    void shortcutsOpenTheDialogs()
    {
        QFETCH(int, standardKey);
        QFETCH(bool, saveDialog);
        Body body;
        body.show();
        // Key events reach a window's shortcuts only while it is active, so exposure alone would
        // not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&body));
        // A platform may bind several sequences to one standard key; the first is pressed. The
        // list must not be empty, which is why Save As has a separate test with its keys spelled
        // out.
        const QKeySequence key = QKeySequence::keyBindings(QKeySequence::StandardKey(standardKey)).first();
        QTest::keySequence(&body, key);
        QFileDialog& dialog = saveDialog ? body.document->saveDialog : body.document->loadDialog;
        QTRY_VERIFY(dialog.isVisible());
        QCOMPARE(dialog.nameFilters(), (QStringList{"Configuration File (*.cfg)", "Any File (* *.*)"}));
        dialog.close();
    }

    // Save As has Ctrl+Shift+S, pressed in the field that has the focus,
    // also where the platform gives Save As no key of its own.
    // View lists the plot windows by title, checked while shown; its entries
    // hide and show them, and follow a window closed or shown otherwise.
    void theViewMenuShowsAndHidesThePlotWindows()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // The two lists run in parallel: entry i belongs to window i. The fixed indices further
        // down rely on this order: 0 is the graph window, 2 the focus window and 4 the coverage
        // window.
        const QList<QAction*> entries = body.menu->plotWindows->windowActions;
        const QList<DispABase*> windows = body.plotWindows();
        QCOMPARE(entries.size(), windows.size());
        QCOMPARE(body.menu->viewMenu->actions().first(), entries.first());
        for (qsizetype i = 0; i < windows.size(); ++i) {
            QCOMPARE(entries[i]->text(), windows[i]->windowTitle());
            QVERIFY(entries[i]->isCheckable());
            QVERIFY(entries[i]->isChecked());
        }
        // Unchecking hides the window; checking shows it again.
        entries[2]->trigger();
        // Hiding one window must leave the others alone, so the crystals window is checked along
        // with the focus window.
        QVERIFY(!body.focusWindow.isVisible());
        QVERIFY(!entries[2]->isChecked());
        QVERIFY(body.crystalsWindow.isVisible());
        entries[2]->trigger();
        QVERIFY(body.focusWindow.isVisible());
        QVERIFY(entries[2]->isChecked());
        // A window closed by its own frame, and brought back by Show Graph.
        body.coverageWindow.close();
        QVERIFY(!entries[4]->isChecked());
        body.graphWindow.close();
        QVERIFY(!entries[0]->isChecked());
        QTest::mouseClick(body.ShowGraph, Qt::LeftButton);
        // One click on Show Graph has to bring back both windows closed above, and the check marks
        // follow without the entries being triggered.
        QVERIFY(entries[4]->isChecked() && entries[0]->isChecked());
        // Show All brings every closed window back.
        body.imagingWindow.close();
        body.crystalsWindow.close();
        body.menu->plotWindows->showAllAction->trigger();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            QVERIFY(windows[i]->isVisible());
            QVERIFY(entries[i]->isChecked());
        }
    }

    void saveAsHasCtrlShiftS()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowActive(&body));
        // Opens an editor in the Energy cell so that a field holds the focus. The key press goes
        // to that field, and the shortcut must work from there instead of being swallowed as
        // typing.
        QVERIFY(GuiSupport::openCell(body, 1, "Energy"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(body.document->saveDialog.isVisible());
        body.document->saveDialog.close();
    }

    void quitClosesEveryWindow()
    {
        Body body;
        // The graph window is a window of its own, so closing the main one does not by itself
        // close it. This connection passes the end of the main window on to the rest, and has to
        // exist before Quit is triggered.
        QObject::connect(&body, &Body::finishing, qApp, &QApplication::closeAllWindows);
        body.show();
        QVERIFY(QTest::qWaitForWindowActive(&body));
        body.menu->quitAction->trigger();
        QVERIFY(!body.isVisible());
        QVERIFY(!body.graphWindow.isVisible());
    }

    void setupTypesOpensTheHelpWindow()
    {
        Body body;
        // Triggered twice on purpose: the second time must not leave two help windows on screen,
        // so the count below has to be exactly one.
        body.menu->setupTypesAction->trigger();
        body.menu->setupTypesAction->trigger();
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The help window is recognised only by being a visible dialog of 600 by 600 pixels,
            // so changing its initial size means changing this test.
            if (w->isVisible() && w->size() == QSize(600, 600) && qobject_cast<QDialog*>(w))
                ++shown;
        }
        QCOMPARE(shown, 1);
    }

    void aboutNamesTheConstantsAndHc()
    {
        const QString text = MainMenu::aboutText();
        QVERIFY(text.contains(QStringLiteral("5.431020511")));
        QVERIFY(text.contains(QStringLiteral("CODATA 2018")));
        QVERIFY(text.contains(QStringLiteral("5.6579")));
        QVERIFY(text.contains(QStringLiteral("12398.424360387684")));
        QVERIFY(text.contains(QStringLiteral("1.0.0")));
    }

    void exportingOverPlotsAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("replace") << int(QMessageBox::Yes) << true;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
    }
    void exportingOverPlotsAsksFirst()
    {
        // The same export runs twice into one folder. The first run creates the files, the second
        // finds them there and has to ask.
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        Body body;
        body.show();
        // Into an empty folder: no question.
        body.menu->exportPlotsAction->trigger();
        GuiSupport::chooseInDialog(body.menu->plotsDialog, dir.path());
        const QString png = dir.filePath(QStringLiteral("Graph.png"));
        QTRY_VERIFY(QFile::exists(png));
        QVERIFY(GuiSupport::messageBoxes().isEmpty());
        TestSupport::writeBytes(png, "mine");

        // Over files of an export: asked, and answered.
        QString question;
        // The answer is arranged before the export starts, because the box appears during it. The
        // text of the box lands in question, which the test then waits for.
        GuiSupport::answerNextMessageBox(QMessageBox::StandardButton(answer), &question);
        body.menu->exportPlotsAction->trigger();
        GuiSupport::chooseInDialog(body.menu->plotsDialog, dir.path());
        QTRY_VERIFY(!question.isEmpty());
        QVERIFY2(question.contains(QStringLiteral("already exist")), qPrintable(question));
        // The marker bytes written above tell whether the file was touched: after Yes they are
        // gone and the comparison is true, after Cancel they are still there and it is false.
        QCOMPARE(TestSupport::fileBytes(png) != QByteArray("mine"), replaced);
    }

    void exportedPlotsShowTheCrystals()
    {
        Body body;
        QTemporaryDir dir;
        QVERIFY(body.menu->exportPlots(dir.path()));
        // A path without its ending; the picture endings are appended where each file is opened.
        const QString crystals = dir.filePath(body.crystalsWindow.windowTitle());
        for (const QString& name : {QStringLiteral("Graph"), body.crystalsWindow.windowTitle(),
                                    body.focusWindow.windowTitle(), body.imagingWindow.windowTitle(),
                                    body.coverageWindow.windowTitle()}) {
            QVERIFY2(QFile::exists(dir.filePath(name + ".png")), qPrintable(name));
            QVERIFY2(QFile::exists(dir.filePath(name + ".svg")), qPrintable(name));
        }
        const QImage png(crystals + ".png");
        // The canvas as it paints itself, under a title line.
        const QSize canvas = body.crystalsWindow.canvas.size();
        // The title line adds height but no width, so the canvas fills the bottom rows of the
        // picture. That is why the copy below starts at the picture's height minus the canvas
        // height.
        QCOMPARE(png.width(), canvas.width());
        QVERIFY(png.height() > canvas.height());
        const QImage painted = GuiSupport::paintWindow(body.crystalsWindow, canvas, QImage::Format_ARGB32);
        QCOMPARE(png.convertToFormat(QImage::Format_ARGB32).copy(0, png.height() - canvas.height(), canvas.width(),
                                                                  canvas.height()),
                 painted);
        // Looks for one pixel in the exact surface colour. The mask drops the alpha byte, and the
        // loops stop at the first hit.
        bool surface = false;
        for (int y = 0; y < png.height() && !surface; ++y)
            for (int x = 0; x < png.width() && !surface; ++x)
                surface = (png.pixel(x, y) & 0xffffff) == 0x8000c0;
        QVERIFY(surface);

        QFile svgFile(crystals + ".svg");
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QDomDocument svg;
        // Parsing also proves that the file is well-formed XML, which a plain text search would
        // not.
        QVERIFY(svg.setContent(&svgFile));
        // The crystal surfaces are drawn with their pen colour, 5 wide.
        const QDomNodeList groups = svg.elementsByTagName(QStringLiteral("g"));
        bool crystalPen = false;
        // One group must carry the colour, the width and a polyline together; finding them spread
        // over different groups does not count.
        for (int i = 0; i < groups.size() && !crystalPen; ++i) {
            const QDomElement g = groups.at(i).toElement();
            crystalPen = g.attribute(QStringLiteral("stroke")) == QLatin1String("#8000c0")
                         && g.attribute(QStringLiteral("stroke-width")) == QLatin1String("5")
                         && g.elementsByTagName(QStringLiteral("polyline")).size() > 0;
        }
        QVERIFY(crystalPen);
    }

    // Export Plots asks for a scale, keeps it for the next export and the
    // next run, and draws at that size with every line to scale; each
    // picture's title line names the window, the layout, the crystal with
    // its indices and the curve settings.
    void exportedPlotsTakeTheScaleAndATitle()
    {
        // Goes through one layout, exported at scale 1 and then at scale 2, and compares the two
        // pictures of the crystals window. A separate Body writes the layout file and is destroyed
        // before the one under test is built.
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("ge220.cfg"));
        {
            Body source;
            // Entry 1 is germanium, as the expected title below shows.
            source.MC->SelCrystal->setCurrentIndex(1);
            GuiSupport::typeInto(source.MC, "IndexH", QStringLiteral("2"));
            GuiSupport::typeInto(source.MC, "IndexK", QStringLiteral("2"));
            GuiSupport::typeInto(source.MC, "IndexL", QStringLiteral("0"));
            GuiSupport::typeInto(source.MC, "Mosaic", QStringLiteral("0.1"));
            QVERIFY(source.save(layout));
        }
        Body body;
        body.show();
        QVERIFY(body.load(layout));
        const QString title = body.menu->plotsTitle();
        // Each part comes from the layout saved above: the file name without its folder, the
        // indices 2, 2 and 0, and the mosaic of 0.1. The polarisation and thickness were not
        // typed, so they show their defaults.
        QCOMPARE(title, QStringLiteral("ge220.cfg · Ge (2 2 0) · σ, mosaic 0.1°, thickness 0 µm"));

        const QString one = dir.filePath(QStringLiteral("one"));
        QVERIFY(QDir().mkdir(one));
        // The scale is remembered between runs, so it is set here instead of assuming the dialog
        // starts at 1.
        body.menu->plotsDialog.setScale(1);
        QVERIFY(body.menu->exportPlots(one));
        body.menu->exportPlotsAction->trigger();
        QComboBox* scale = body.menu->plotsDialog.scaleBox;
        QCOMPARE(scale->count(), 3);
        // The box needs the focus for the key press; one step down from the first entry moves the
        // scale from 1 to 2.
        scale->setFocus();
        QTest::keyClick(scale, Qt::Key_Down);
        QCOMPARE(body.menu->plotsDialog.scale(), 2);
        const QString two = dir.filePath(QStringLiteral("two"));
        GuiSupport::chooseInDialog(body.menu->plotsDialog, two);
        const QString name = body.crystalsWindow.windowTitle();
        QTRY_VERIFY(QFile::exists(QDir(two).filePath(name + ".svg")));

        const QImage small(QDir(one).filePath(name + ".png"));
        const QImage large(QDir(two).filePath(name + ".png"));
        // Both dimensions double, title line included: a picture of 400 by 420 would become 800 by
        // 840.
        QCOMPARE(large.size(), small.size() * 2);
        // The crystals' surfaces, 5 pixels wide, cover about four times the
        // pixels of their exact colour when drawn twice as large (a little
        // more, with fewer of them on a smoothed edge), where a larger
        // canvas would only make them longer, twice the pixels.
        const auto surfacePixels = [](const QImage& image) {
            qsizetype n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += (image.pixel(x, y) & 0xffffff) == 0x8000c0;
            return n;
        };
        // The lower bound of 3.3 rules out the ratio of 2 that a merely larger canvas would give.
        // If the small picture had no surface pixels, the division would yield infinity or NaN,
        // and both fail the check.
        const double ratio = double(surfacePixels(large)) / double(surfacePixels(small));
        QVERIFY2(ratio > 3.3 && ratio < 6, qPrintable(QString::number(ratio)));
        // Text in the title line, none above the canvas otherwise.
        const int titleRows = small.height() - body.crystalsWindow.canvas.height();
        bool dark = false;
        for (int y = 0; y < titleRows && !dark; ++y)
            for (int x = 0; x < small.width() && !dark; ++x)
                dark = qGray(small.pixel(x, y)) < 100;
        QVERIFY(dark);
        QFile svg(QDir(two).filePath(name + ".svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        // Decoded as UTF-8 because the title holds characters such as σ and µ. The two-argument
        // form of arg fills both places in one pass, so a percent sign in the window name cannot
        // be taken for a place marker.
        QVERIFY(QString::fromUtf8(svg.readAll()).contains(QStringLiteral("<title>%1 — %2</title>").arg(name, title)));

        // Kept: a new window's dialog offers 2x.
        Body next;
        QCOMPARE(next.menu->plotsDialog.scale(), 2);
    }

    void exportedTableReadsBack()
    {
        Body body;
        // Gives one crystal an energy of its own, so that a table repeating a single row's values
        // would not pass.
        GuiSupport::typeIntoCell(body, 2, "Energy", QStringLiteral("7900"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        QVERIFY(body.menu->exportTable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The text ends with a line break, so splitting leaves an empty string at the end. Taking
        // it off both proves the last record is terminated and makes lines.last() the last real
        // record.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString()); // every record ends with CRLF
        // One header, one record per crystal, then the focus and imaging records: four crystals
        // would give 7 lines.
        QCOMPARE(lines.size(), 1 + body.crystalList.size() + 2);
        QCOMPARE(parseCsvLine(lines[0]).first(), QStringLiteral("kind"));
        for (qsizetype i = 0; i < body.crystalList.size(); ++i) {
            const QStringList f = parseCsvLine(lines[i + 1]);
            // Reads the cell as the panel shows it, padding included, for comparison with the
            // exported number.
            const auto c = [&](const char* field) { return GuiSupport::cellText(body, int(i), field); };
            // The 17 columns up to index 16 plus the 7 that describe the reflection, compared
            // together at the end of the loop.
            QCOMPARE(f.size(), 24);
            QCOMPARE(f[0], QStringLiteral("crystal"));
            // Crystals are numbered from 1 in the table but from 0 in the list.
            QCOMPARE(f[1].toInt(), int(i + 1));
            // Full precision that prints like the panel's rounded fields.
            QCOMPARE(QString::asprintf("%11.5f", f[2].toDouble()), c("X"));
            QCOMPARE(QString::asprintf("%11.5f", f[3].toDouble()), c("Y"));
            QCOMPARE(QString::asprintf("%11.6f", f[4].toDouble()), c("Deg"));
            // The width matters as well as the digits: 7900 becomes 7900.0000 with one leading
            // space, and the cell must hold the same.
            QCOMPARE(QString::asprintf("%10.4f", f[5].toDouble()), c("Energy"));
            QCOMPARE(QString::asprintf("%10.5f", f[6].toDouble()), c("Length"));
            QCOMPARE(QString::asprintf("%11.5f", f[8].toDouble()), c("BeamW"));
            // Compared with the stored doubles and not with a cell, since these values must
            // survive the trip through text.
            QCOMPARE(f[9].toDouble(), body.crystalList.row(i).surface.x);
            QCOMPARE(f[10].toDouble(), body.crystalList.row(i).surface.y);
            // The Darwin bandwidth of Si(111) near 8 keV, about an eV.
            QVERIFY2(f[13].toDouble() > 0.9 && f[13].toDouble() < 1.2, qPrintable(f[13]));
            // It reflects, and the row says what it was worked out for.
            QCOMPARE(f[16], QStringLiteral("1"));
            QCOMPARE(f.mid(17), (QStringList{"Si", "1", "1", "1", "sigma", "0", "0"}));
        }
        // The focus record is second from the end and the imaging record last, which holds only
        // because the empty string after the final line break was removed above.
        const QStringList focus = parseCsvLine(lines[lines.size() - 2]);
        QCOMPARE(focus[0], QStringLiteral("focus"));
        QCOMPARE(focus[2].toDouble(), body.avgCrossTrail.points.last().x);
        QCOMPARE(focus[3].toDouble(), body.avgCrossTrail.points.last().y);
        QCOMPARE(parseCsvLine(lines.last())[0], QStringLiteral("imaging"));
    }

    void failedExportsTellTheUser()
    {
        Body body;
        QVERIFY(!body.menu->exportTable(QStringLiteral("/nonexistent-folder/x/table.csv")));
        QVERIFY(!body.menu->exportPlots(QStringLiteral("/nonexistent-folder/x")));
        // The boxes are looked up as children of the main window. One is enough for the two
        // failures, and the wait allows for a box that appears only after the call has returned.
        QTRY_VERIFY(body.findChildren<QMessageBox*>().size() >= 1);
    }

    void newTextsInJapanese()
    {
        QTranslator translator;
        // Loaded from the program's resources, so the translation has to be built into the test as
        // well.
        QVERIFY(translator.load(QStringLiteral(":kirondel_ja_JP")));
        QCoreApplication::installTranslator(&translator);
        {
            // Built after the translator is installed, so the texts set during construction are
            // already Japanese. The inner scope destroys the window before the translator is
            // removed.
            Body body;
            QCOMPARE(body.menu->fileMenu->title(), QStringLiteral("ファイル(&F)"));
            QCOMPARE(body.menu->editMenu->title(), QStringLiteral("編集(&E)"));
            QCOMPARE(body.menu->helpMenu->title(), QStringLiteral("ヘルプ(&H)"));
            // An edit followed by its undo leaves something to redo, which gives the Redo entry
            // its longer text. Row 1 counts from 0, so that text names crystal 2.
            GuiSupport::typeIntoCell(body, 1, "Energy", QStringLiteral("7990"));
            body.menu->undoAction->trigger();
            // Stands in for the user opening the submenu, so that anything done on opening has
            // happened before its entries are collected below.
            Q_EMIT body.menu->recentMenu->aboutToShow();
            QList<QAction*> actions{body.menu->saveAction, body.menu->saveAsAction, body.menu->loadAction,
                                    body.menu->recentMenu->menuAction(), body.menu->exportPlotsAction,
                                    body.menu->exportTableAction, body.menu->quitAction, body.menu->undoAction,
                                    body.menu->redoAction, body.menu->setupTypesAction, body.menu->aboutAction};
            actions << body.menu->recentMenu->actions();
            for (QAction* a : actions) {
                // One character from U+3000 upward, where kana and the common kanji lie, is taken
                // as proof of a translation. Texts beginning with the program's name are let
                // through without one.
                bool japanese = false;
                for (QChar c : a->text())
                    japanese = japanese || c.unicode() >= 0x3000;
                QVERIFY2(japanese || a->text().startsWith(QLatin1String("Kirondel")), qPrintable(a->text()));
                // Every menu entry has its key, as Japanese menus write it.
                if (!a->menu() || a == body.menu->recentMenu->menuAction())
                    QVERIFY2(a->text().contains(QLatin1Char('&')) || !a->isEnabled(), qPrintable(a->text()));
            }
            QCOMPARE(body.menu->redoAction->text(), QStringLiteral("やり直す(&R) 結晶 2 の編集"));
            QCOMPARE(body.windowTitle(), QStringLiteral("無題[*] - Kirondel"));
            // The indices 2 0 0 are all even but add up to 2, which is not a multiple of four, so
            // the diamond structure forbids this reflection and the tooltip has to say so.
            GuiSupport::typeInto(body.MC, "IndexH", QStringLiteral("2"));
            GuiSupport::typeInto(body.MC, "IndexK", QStringLiteral("0"));
            GuiSupport::typeInto(body.MC, "IndexL", QStringLiteral("0"));
            QVERIFY(body.MC->IndexH->toolTip().contains(QStringLiteral("禁制反射")));
            QVERIFY(MainMenu::aboutText().contains(QStringLiteral("格子定数")));
        }
        // The application object is shared by the tests of this program, so a translator left
        // installed could change the texts that later ones expect.
        QCoreApplication::removeTranslator(&translator);
    }
};

KIRONDEL_GUI_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
