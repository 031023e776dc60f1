/*
 * Builds the main window's menus and carries out the two exports started from them. The
 * constructor creates the actions, lends some of them to the plot windows and connects the export
 * dialogs, which are members and so keep their folder between uses. A plot export runs from the
 * menu entry to the folder dialog, then through a check for existing files to the writing; a table
 * export goes from its dialog straight to the writing. Both read the current state of the main
 * window when they run, and report failure with a warning and a false result.
 */
#include "gui/app/MainMenu.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUndoStack>
#include <QPushButton>

#include "gui/app/Body.h"
#include "gui/app/FileDialogs.h"
#include "gui/app/HelpWindow.h"
#include "gui/app/LayoutDocument.h"
#include "gui/app/MessageBox.h"
#include "gui/app/PlotWindowsMenu.h"
#include "gui/app/RecentFiles.h"
#include "model/history/LayoutHistory.h"
#include "model/config/CrystalTableCsv.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "model/optics/CrystalPresets.h"
#include "model/geometry/BraggLaw.h"
#include "gui/scene/PlotExport.h"

namespace {
// Borrows the window from Body and does not own it. The name goes into the file names and into the
// title line of the pictures.
struct ExportedWindow {
    DispABase* window;
    QString name;
};

// The plot windows and the names their pictures are exported under.
QList<ExportedWindow> exportedWindows(Body* body)
{
    // The overwrite check and the export both walk this list, so the files asked about are the
    // files written. Four names follow the window titles, and a changed title changes the file
    // names; the first is fixed.
    return {
        {&body->graphWindow, QStringLiteral("Graph")},
        {&body->crystalsWindow, body->crystalsWindow.windowTitle()},
        {&body->focusWindow, body->focusWindow.windowTitle()},
        {&body->imagingWindow, body->imagingWindow.windowTitle()},
        {&body->coverageWindow, body->coverageWindow.windowTitle()},
    };
}
}

// body->history is dereferenced here and the plot windows are walked, so Body must have both ready
// before it creates its menu.
MainMenu::MainMenu(Body* body) : QObject(body), body(body)
{
    QMenuBar* bar = body->menuBar();
    fileMenu = bar->addMenu(tr("&File"));
    loadAction = fileMenu->addAction(tr("&Load…"));
    loadAction->setShortcut(QKeySequence::Open);
    recentMenu = fileMenu->addMenu(tr("Open &Recent"));
    fileMenu->addSeparator();
    saveAction = fileMenu->addAction(tr("&Save"));
    saveAction->setShortcut(QKeySequence::Save);
    saveAsAction = fileMenu->addAction(tr("Save &As…"));
    // Not every platform has a key for Save As: the one most programs use.
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    fileMenu->addSeparator();
    exportPlotsAction = fileMenu->addAction(tr("Export &Plots…"));
    exportTableAction = fileMenu->addAction(tr("Export Crystal &Table…"));
    fileMenu->addSeparator();
    quitAction = fileMenu->addAction(tr("&Quit"));
    quitAction->setShortcut(QKeySequence::Quit);

    editMenu = bar->addMenu(tr("&Edit"));
    // The undo stack itself keeps the text and the enabled state of these two actions up to date.
    undoAction = body->history->stack.createUndoAction(this, tr("&Undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    redoAction = body->history->stack.createRedoAction(this, tr("&Redo"));
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu->addAction(undoAction);
    editMenu->addAction(redoAction);
    editMenu->addSeparator();
    copyAction = editMenu->addAction(tr("&Copy Crystal Rows"));
    copyAction->setShortcut(QKeySequence::Copy);

    viewMenu = bar->addMenu(tr("&View"));
    // A QList<DispABase*> does not convert to a QList<QWidget*>, so the pointers are copied one by
    // one.
    QList<QWidget*> plots;
    for (DispABase* w : body->plotWindows())
        plots.append(w);
    plotWindows = new PlotWindowsMenu(viewMenu, plots, this);
    connect(plotWindows->showAllAction, &QAction::triggered, body, &Body::showPlotWindows);

    helpMenu = bar->addMenu(tr("&Help"));
    setupTypesAction = helpMenu->addAction(tr("&Setup Types"));
    setupTypesAction->setShortcut(QKeySequence::HelpContents);
    keysAction = helpMenu->addAction(tr("&Keys and Mouse"));
    aboutAction = helpMenu->addAction(tr("&About Kirondel"));

    recent = new RecentFiles(recentMenu, this);
    help = new HelpWindow(body);
    connect(keysAction, &QAction::triggered, help, &HelpWindow::showKeysAndMouse);

    // The shortcuts work in the plot windows as well; F1 there explains the
    // window itself.
    for (DispABase* w : body->plotWindows()) {
        // By default a shortcut works only in the window its action belongs to, so the same action
        // objects are added to each plot window. Copy is left out, as it concerns the crystal
        // table.
        for (QAction* a : {loadAction, saveAction, saveAsAction, quitAction, undoAction, redoAction})
            w->addAction(a);
        // Each plot window gets its own F1 action instead of setupTypesAction; with both in one
        // window the key would be ambiguous and trigger neither.
        auto* windowHelp = new QAction(w);
        windowHelp->setShortcut(QKeySequence::HelpContents);
        const HelpWindow::Page page =
            w == &body->coverageWindow ? HelpWindow::Page::Coverage : HelpWindow::Page::PlotWindow;
        // The page is captured by value because the lambda outlives this pass of the loop.
        connect(windowHelp, &QAction::triggered, help, [this, page] { help->showPage(page); });
        w->addAction(windowHelp);
    }

    plotsDialog.setDirectory(QDir::currentPath());
    tableDialog.setWindowTitle(tr("Export Crystal Table"));
    tableDialog.setAcceptMode(QFileDialog::AcceptSave);
    tableDialog.setNameFilters({tr("CSV File (*.csv)"), tr("Any File (* *.*)")});
    tableDialog.setDefaultSuffix(QStringLiteral("csv"));
    tableDialog.setDirectory(QDir::currentPath());
    // The cast gives both list elements one type; without it the loop's initializer list could not
    // be deduced.
    for (QFileDialog* dialog : {static_cast<QFileDialog*>(&plotsDialog), &tableDialog})
        FileDialogs::belongTo(*dialog, body);

    connect(exportPlotsAction, &QAction::triggered, this, &MainMenu::openPlotsDialog);
    connect(exportTableAction, &QAction::triggered, this, &MainMenu::openTableDialog);
    connect(&plotsDialog, &QFileDialog::fileSelected, this, &MainMenu::plotsFolderChosen);
    connect(&tableDialog, &QFileDialog::fileSelected, this, &MainMenu::exportTable);
    // Quit closes the main window instead of ending the application directly, so the window's
    // close event still runs and can refuse.
    connect(quitAction, &QAction::triggered, body, &Body::close);
    connect(setupTypesAction, &QAction::triggered, body->CA, &CAlign::showHelp);
    connect(aboutAction, &QAction::triggered, this, &MainMenu::showAbout);
}

void MainMenu::openPlotsDialog()
{
    // An untitled layout has no folder or name to suggest, so the dialog stays as it was last
    // left. For a base name of "ring" the suggestion is "ring-plots", which the dialog creates on
    // accepting if it is not there.
    const QString layout = body->document->currentFile();
    if (!layout.isEmpty()) {
        plotsDialog.setDirectory(FileDialogs::folderOf(layout));
        plotsDialog.selectFile(FileDialogs::baseNameOf(layout) + QStringLiteral("-plots"));
    }
    FileDialogs::open(plotsDialog);
}

void MainMenu::openTableDialog()
{
    const QString layout = body->document->currentFile();
    if (!layout.isEmpty()) {
        tableDialog.setDirectory(FileDialogs::folderOf(layout));
        tableDialog.selectFile(FileDialogs::baseNameOf(layout) + QStringLiteral(".csv"));
    }
    FileDialogs::open(tableDialog);
}

void MainMenu::plotsFolderChosen(const QString& dir)
{
    // Collects every clash first, so that one question covers them all. A folder without clashes
    // is exported to without asking.
    QStringList existing;
    const QDir folder(dir);
    for (const auto& w : exportedWindows(body)) {
        for (const QString& name : PlotExport::fileNames(w.name)) {
            if (folder.exists(name))
                existing.append(name);
        }
    }
    if (!existing.isEmpty()) {
        QMessageBox box(
            QMessageBox::Question, tr("Export Plots"),
            tr("%n file(s) of this export already exist in \"%1\".", nullptr, static_cast<int>(existing.size()))
                .arg(QDir::toNativeSeparators(dir)),
            QMessageBox::Yes | QMessageBox::Cancel, body);
        box.setInformativeText(tr("Replace them?"));
        box.setDetailedText(existing.join(QLatin1Char('\n')));
        // Enter alone must not replace files, so Cancel is the default; any answer but Yes ends
        // here with nothing written.
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    exportPlots(dir);
}

bool MainMenu::exportPlots(const QString& dir)
{
    // Every picture is made before any is written, and every file is
    // written to its copy before any replaces a file: one that cannot be
    // made or written leaves the folder as it was. A large layout takes seconds to draw, so
    // the work shows its progress.
    const QList<ExportedWindow> windows = exportedWindows(body);
    // Each file counts twice, once drawn and once written. With five windows and two files each,
    // files is 10 and the work has 20 steps: drawing reports up to 10, and writing reports 10 + k.
    const qsizetype files = windows.size() * PlotExport::fileNames(QString()).size();
    LongWork work(body, tr("Exporting %n picture(s)…", nullptr, static_cast<int>(files)), 2 * files,
                  exportProgressAfterMs);
    QList<PlotExport::Picture> pictures;
    QString error;
    const QString setup = plotsTitle();
    for (const auto& w : windows) {
        // The scale comes from the dialog even when exportPlots is called without opening it.
        const PlotExport::Look look{plotsDialog.scale(), QStringLiteral("%1 — %2").arg(w.name, setup)};
        if (!PlotExport::render(*w.window, w.name, dir, look, pictures, error)) {
            // The warning does not block, so returning at once destroys work, which closes the
            // progress window and restores the cursor while the message is still open.
            MessageBox::warning(body, error);
            return false;
        }
        work.step(pictures.size());
    }
    if (!PlotExport::writeAll(pictures, error, [&work, files](qsizetype k) { work.step(files + k); })) {
        MessageBox::warning(body, error);
        return false;
    }
    return true;
}

QString MainMenu::plotsTitle() const
{
    const QString layout = body->document->currentFile();
    const LatticeFields lattice = body->MC->fields();
    const CrystalPresets::Preset* material = lattice.material();
    // Without a matching preset the lattice constant as typed stands in for the name. With a
    // preset that is not in force, the constant is added in brackets after its name.
    QString crystal = material ? CrystalPresets::displayName(*material) : lattice.latticeC;
    if (material && !lattice.presetInForce())
        crystal = tr("%1 (a = %2 Å)").arg(crystal, lattice.latticeC);
    // Passing all the texts in one arg() call replaces the markers in a single pass, so a "%2"
    // within a file name is left as it is.
    return tr("%1 · %2 (%3 %4 %5) · %6, mosaic %7°, thickness %8 µm")
        .arg(layout.isEmpty() ? tr("Untitled") : QFileInfo(layout).fileName(), crystal, lattice.h.trimmed(),
             lattice.k.trimmed(), lattice.l.trimmed(), body->MC->Polarisation->currentText(),
             body->MC->Mosaic->text().trimmed(), body->MC->Thickness->text().trimmed());
}

bool MainMenu::exportTable(const QString& fname)
{
    QString error;
    const CrystalList& crystals = body->crystalList;
    // Holds borrowed pointers only; the crystal list must not change until the text is made.
    QList<const CrystalOptics*> optics;
    optics.reserve(crystals.size());
    for (const CrystalOptics* c : crystals.opticsList())
        optics.append(c);
    const LatticeFields lattice = body->MC->fields();
    // The crystal stays empty when no preset matches, unlike in plotsTitle, and a match gives the
    // preset's plain name, not its display name.
    CrystalTableCsv::Setup setup{QString(), lattice.h, lattice.k, lattice.l};
    if (const CrystalPresets::Preset* material = lattice.material())
        setup.crystal = lattice.presetInForce() ? material->name
                                                : QStringLiteral("%1 (a = %2)").arg(material->name, lattice.latticeC);
    const QString csv = CrystalTableCsv::text(optics, crystals.spacing(), body->avgCrossTrail, body->imagePointTrail,
                                              &body->reflection(), crystals.curveSettings(), setup);
    if (!CrystalTableCsv::write(fname, csv, error)) {
        MessageBox::warning(body, error);
        return false;
    }
    return true;
}

QString MainMenu::aboutText()
{
    QString text = tr("Kirondel %1\nDesign of the analyser crystals of an energy-dispersive X-ray spectrometer.\n\n")
                       .arg(QStringLiteral(KIRONDEL_VERSION));
    text += tr("Lattice constants (Angstrom):") + QLatin1Char('\n');
    // Ten significant digits in 'g' format drop trailing zeros: 5.4310 shows as 5.431.
    for (const CrystalPresets::Preset& p : CrystalPresets::all())
        text += QStringLiteral("  %1  %2  (%3)\n").arg(p.name, QString::number(p.latticeConstant, 'g', 10), p.source);
    // Seventeen significant digits are enough to give back exactly the same double when read
    // again.
    text += QLatin1Char('\n') + tr("hc = %1 eV Angstrom").arg(QString::number(Optics::hc, 'g', 17));
    return text;
}

void MainMenu::showAbout()
{
    MessageBox::information(body, tr("About Kirondel"), aboutText());
}
