#include "model/scene/CoreWork.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>

namespace CoreWork {

namespace {

QThreadPool& workers()
{
    static QThreadPool pool;
    return pool;
}

// What the caller and the pool's threads share: which parts are taken, and
// the count of parts that pool threads finished. A pool thread may start a
// part long after the caller has returned (it was queued while no thread
// could start); it then finds the part taken and leaves at once, so the
// job itself is never touched after run returns.
struct Parts {
    explicit Parts(int count) : taken(new std::atomic<bool>[static_cast<size_t>(count)]) {
        for (int k = 0; k < count; ++k)
            taken[static_cast<size_t>(k)] = false;
    }
    bool take(int k) { return !taken[static_cast<size_t>(k)].exchange(true); }
    std::unique_ptr<std::atomic<bool>[]> taken;
    QSemaphore doneByPool;
};

}

int cores()
{
    return std::clamp(QThread::idealThreadCount(), 1, 16);
}

void run(int parts, const std::function<void(int)>& job, QThreadPool* pool)
{
    if (parts <= 0)
        return;
    if (!pool) {
        pool = &workers();
        if (pool->maxThreadCount() < parts - 1)
            pool->setMaxThreadCount(parts - 1);
    }
    const auto shared = std::make_shared<Parts>(parts);
    const std::function<void(int)>* work = &job;
    for (int k = 1; k < parts; ++k) {
        pool->start([shared, k, work] {
            if (!shared->take(k))
                return;
            (*work)(k);
            shared->doneByPool.release();
        });
    }
    shared->take(0);
    job(0);
    int byPool = parts - 1;
    for (int k = 1; k < parts; ++k) {
        if (shared->take(k)) {
            job(k);
            --byPool;
        }
    }
    // Only parts that a pool thread has started are waited for.
    shared->doneByPool.acquire(byPool);
}

}
