#include "gui/app/LongWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>

LongWork::LongWork(QWidget* window, const QString& label, qsizetype steps, int showAfterMs)
    : window(window), label(label), steps(steps), showAfterMs(showAfterMs)
{
    clock.start();
}

LongWork::~LongWork()
{
    dialog.reset();
    if (cursor)
        QApplication::restoreOverrideCursor();
}

void LongWork::step(qsizetype done)
{
    const qint64 now = clock.elapsed();
    if (now < showAfterMs)
        return;
    if (!dialog) {
        cursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int maximum = static_cast<int>(std::clamp<qsizetype>(steps, 1, 1 << 30));
        dialog = std::make_unique<QProgressDialog>(label, QString(), 0, maximum, window);
        // The scene is half built meanwhile: nothing may be typed or clicked.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->show();
    } else if (now - lastShown < 50) {
        return;
    }
    lastShown = now;
    // A modal progress window lets the events through as its value moves.
    dialog->setValue(static_cast<int>(std::clamp<qsizetype>(done, 0, dialog->maximum())));
}
