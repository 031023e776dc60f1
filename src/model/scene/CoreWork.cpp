#include "model/scene/CoreWork.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace CoreWork {

namespace {

QThreadPool& workers()
{
    static QThreadPool pool;
    return pool;
}

}

int cores()
{
    return std::clamp(QThread::idealThreadCount(), 1, 16);
}

void run(int parts, const std::function<void(int)>& job)
{
    if (parts <= 0)
        return;
    QThreadPool& pool = workers();
    if (pool.maxThreadCount() < parts - 1)
        pool.setMaxThreadCount(parts - 1);
    QSemaphore done;
    for (int k = 1; k < parts; ++k) {
        pool.start([k, &job, &done] {
            job(k);
            done.release();
        });
    }
    job(0);
    done.acquire(parts - 1);
}

}
