// Work split over the cores finishes whatever the pool does: with a pool
// whose only thread is kept busy (as when no further thread can be
// created), the caller runs the parts itself instead of waiting for good.

#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>
#include <atomic>
#include <vector>

#include "model/scene/CoreWork.h"
#include "support/TestSupport.h"

class TestCoreWork : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void everyPartRunsOnce_data()
    {
        QTest::addColumn<int>("parts");
        for (int parts : {1, 2, 5, 16})
            QTest::addRow("%d parts", parts) << parts;
    }
    void everyPartRunsOnce()
    {
        QFETCH(int, parts);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        CoreWork::run(parts, [&](int k) { ++runs[static_cast<size_t>(k)]; });
        for (int k = 0; k < parts; ++k)
            QCOMPARE(runs[static_cast<size_t>(k)].load(), 1);
    }

    void aPoolThatTakesNothingLeavesTheWorkToTheCaller()
    {
        // The pool's one thread waits until the work is done: none of the
        // parts offered to it can start.
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        QSemaphore started, release;
        pool.start([&] {
            started.release();
            release.acquire();
        });
        started.acquire();
        const Qt::HANDLE caller = QThread::currentThreadId();
        std::vector<int> runs(4, 0);
        int elsewhere = 0;
        CoreWork::run(
            4,
            [&](int k) {
                ++runs[static_cast<size_t>(k)];
                elsewhere += QThread::currentThreadId() != caller;
            },
            &pool);
        release.release();
        QVERIFY(pool.waitForDone(5000));
        QCOMPARE(runs, std::vector<int>(4, 1));
        QCOMPARE(elsewhere, 0);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestCoreWork)
#include "tst_corework.moc"
