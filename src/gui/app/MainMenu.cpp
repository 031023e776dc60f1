#include "gui/app/MainMenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "gui/app/Body.h"
#include "gui/app/MessageBox.h"
#include "gui/optics/ACrystal.h"
#include "model/config/CrystalTableCsv.h"
#include "gui/optics/CAlign.h"
#include "model/optics/CrystalPresets.h"
#include "model/optics/Units.h"
#include "gui/scene/PlotExport.h"

MainMenu::MainMenu(Body* body) : QObject(body), body(body)
{
    QMenuBar* bar = body->menuBar();
    fileMenu = bar->addMenu(tr("File"));
    saveAction = fileMenu->addAction(tr("Save…"));
    saveAction->setShortcut(QKeySequence::Save);
    loadAction = fileMenu->addAction(tr("Load…"));
    loadAction->setShortcut(QKeySequence::Open);
    fileMenu->addSeparator();
    exportPlotsAction = fileMenu->addAction(tr("Export Plots…"));
    exportTableAction = fileMenu->addAction(tr("Export Crystal Table…"));
    fileMenu->addSeparator();
    quitAction = fileMenu->addAction(tr("Quit"));
    quitAction->setShortcut(QKeySequence::Quit);
    helpMenu = bar->addMenu(tr("Help"));
    setupTypesAction = helpMenu->addAction(tr("Setup Types"));
    aboutAction = helpMenu->addAction(tr("About Kirondel"));

    plotsDialog.setFileMode(QFileDialog::Directory);
    plotsDialog.setOption(QFileDialog::ShowDirsOnly);
    plotsDialog.setDirectory(QDir::currentPath());
    tableDialog.setAcceptMode(QFileDialog::AcceptSave);
    tableDialog.setNameFilters({tr("CSV File (*.csv)"), tr("Any File (* *.*)")});
    tableDialog.setDefaultSuffix(QStringLiteral("csv"));
    tableDialog.setDirectory(QDir::currentPath());

    // The same dialogs and windows as the buttons open.
    connect(saveAction, SIGNAL(triggered()), &body->saveDialog, SLOT(show()));
    connect(loadAction, SIGNAL(triggered()), &body->loadDialog, SLOT(show()));
    connect(exportPlotsAction, SIGNAL(triggered()), &plotsDialog, SLOT(show()));
    connect(exportTableAction, SIGNAL(triggered()), &tableDialog, SLOT(show()));
    connect(&plotsDialog, SIGNAL(fileSelected(QString)), this, SLOT(exportPlots(QString)));
    connect(&tableDialog, SIGNAL(fileSelected(QString)), this, SLOT(exportTable(QString)));
    connect(quitAction, SIGNAL(triggered()), body, SLOT(close()));
    connect(setupTypesAction, SIGNAL(triggered()), body->CA->Help, SLOT(click()));
    connect(aboutAction, SIGNAL(triggered()), this, SLOT(showAbout()));
}

bool MainMenu::exportPlots(const QString& dir)
{
    const struct {
        DispABase* window;
        QString name;
    } windows[] = {
        {&body->graphWindow, QStringLiteral("Graph")},
        {&body->crystalsWindow, body->crystalsWindow.windowTitle()},
        {&body->focusWindow, body->focusWindow.windowTitle()},
        {&body->imagingWindow, body->imagingWindow.windowTitle()},
    };
    for (const auto& w : windows) {
        QString error;
        if (!PlotExport::exportWindow(*w.window, w.name, dir, error)) {
            MessageBox::warning(body, error);
            return false;
        }
    }
    return true;
}

bool MainMenu::exportTable(const QString& fname)
{
    QString error;
    QList<const CrystalOptics*> optics;
    for (const ACrystal* c : std::as_const(body->crystals))
        optics.append(c);
    if (!CrystalTableCsv::write(fname, CrystalTableCsv::text(optics, body->avgCrossTrail, body->imagePointTrail),
                                error)) {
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
    for (const CrystalPresets::Preset& p : CrystalPresets::all())
        text += QStringLiteral("  %1  %2  (%3)\n").arg(p.name, QString::number(p.latticeConstant, 'g', 10), p.source);
    text += QLatin1Char('\n') + tr("hc = %1 eV Angstrom").arg(QString::number(Optics::hc, 'g', 17));
    return text;
}

void MainMenu::showAbout()
{
    MessageBox::information(body, tr("About Kirondel"), aboutText());
}

