#pragma once

#include <QFileDialog>

class QComboBox;

// Chooses the folder that Export Plots writes into, and the scale of the
// pictures (1×, 2× or 4× the canvas's size), which is kept for the next
// export and the next run. A folder named that is not there yet is made,
// in a folder that is: the dialog suggests a new one for each layout.
class PlotsFolderDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit PlotsFolderDialog(QWidget* parent = nullptr);

    static constexpr int kScales[] = {1, 2, 4};

    // The scale chosen, 1, 2 or 4.
    int scale() const;
    void setScale(int scale);

    // The list of scales.
    QComboBox* scaleBox = nullptr;

public Q_SLOTS:
    void accept() override;

private:
    void keepScale();
};
