#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// Long work on the window (a load, a rebuild of many crystals): once it
// has taken longer than half a second it shows a wait cursor and a
// progress window, and lets the program repaint while it goes on. Input
// waits until the work is done. Shorter work shows nothing.
class LongWork {
public:
    static constexpr int kShowAfterMs = 500;

    LongWork(QWidget* window, const QString& label, qsizetype steps, int showAfterMs = kShowAfterMs);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // done of the steps are done; cheap enough to call for every step.
    void step(qsizetype done);

    bool showing() const { return dialog != nullptr; }

private:
    QWidget* window;
    QString label;
    qsizetype steps;
    int showAfterMs;
    QElapsedTimer clock;
    qint64 lastShown = 0;
    bool cursor = false;
    std::unique_ptr<QProgressDialog> dialog;
};
