#include "gui/app/PlotsFolderDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>

#include "model/config/SettingsFiles.h"

namespace {
const QString& kScaleKey = SettingsFiles::kPlotExportScaleKey;
}

PlotsFolderDialog::PlotsFolderDialog(QWidget* parent) : QFileDialog(parent)
{
    // The scale is a row of the dialog's own form, which only the dialog
    // the toolkit draws itself has.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    setWindowTitle(tr("Export Plots"));
    setLabelText(QFileDialog::Accept, tr("Export"));

    scaleBox = new QComboBox(this);
    scaleBox->setObjectName(QStringLiteral("scaleBox"));
    for (int s : kScales)
        scaleBox->addItem(tr("%1× the window's size").arg(s), s);
    scaleBox->setToolTip(tr("The pictures are drawn this many times as large as the plot windows show them, "
                            "with every line and text to scale."));
    auto* label = new QLabel(tr("S&cale:"), this);
    label->setBuddy(scaleBox);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(scaleBox, row, 1);
    }
    setScale(QSettings().value(kScaleKey, 1).toInt());
    connect(scaleBox, &QComboBox::activated, this, &PlotsFolderDialog::keepScale);
}

int PlotsFolderDialog::scale() const
{
    return scaleBox->currentData().toInt();
}

void PlotsFolderDialog::setScale(int scale)
{
    const int index = scaleBox->findData(scale);
    scaleBox->setCurrentIndex(index >= 0 ? index : 0);
}

void PlotsFolderDialog::keepScale()
{
    SettingsFiles::store({{kScaleKey, scale()}});
}

void PlotsFolderDialog::accept()
{
    // A new folder in a folder that is there: made, so that the suggested
    // name can be taken as it stands.
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1) {
        const QFileInfo folder(chosen.first());
        if (!folder.exists() && folder.dir().exists())
            QDir().mkdir(folder.absoluteFilePath());
    }
    keepScale();
    QFileDialog::accept();
}
