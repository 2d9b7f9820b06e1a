// The worker thread: posted jobs run on it, in order; stop() runs what was posted before
// it and drops what comes after; timers made on its context run there and go there.

#include "core/workerthread.h"

#include <QTimer>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

class tst_WorkerThread : public QObject
{
    Q_OBJECT

private slots:
    void jobsRunInOrderOnTheThread();
    void stopRunsWhatWasPostedBefore();
    void timersLiveAndEndOnTheThread();
};

void tst_WorkerThread::jobsRunInOrderOnTheThread()
{
    WorkerThread worker(QStringLiteral("test"));
    std::mutex lock;
    QVector<int> order;
    std::atomic<int> elsewhere{0};
    // Two posting threads: each one's jobs keep their order.
    const auto postFrom = [&](int first) {
        for (int i = first; i < first + 200; ++i) {
            // i is captured by value because the loop moves on before the job runs; the rest is
            // shared by reference and must outlive the jobs.
            worker.post([&, i] {
                if (!worker.isCurrentThread())
                    ++elsewhere;
                std::lock_guard<std::mutex> guard(lock);
                order << i;
            });
        }
    };
    std::thread a(postFrom, 0);
    std::thread b(postFrom, 1000);
    a.join();
    b.join();
    // stop() returns after the queued jobs have run, so order can be read below without the lock.
    worker.stop();

    QCOMPARE(order.size(), 400);
    QCOMPARE(elsewhere.load(), 0);
    QVector<int> fromA;
    QVector<int> fromB;
    // Values 0 to 199 came from thread a and 1000 to 1199 from thread b. How the two mix is left
    // open; only the order within each is checked.
    for (int value : order)
        (value < 1000 ? fromA : fromB) << value;
    QVERIFY(std::is_sorted(fromA.cbegin(), fromA.cend()));
    QVERIFY(std::is_sorted(fromB.cbegin(), fromB.cend()));
}

void tst_WorkerThread::stopRunsWhatWasPostedBefore()
{
    WorkerThread worker(QStringLiteral("test"));
    std::atomic<int> ran{0};
    // The sleep keeps the second job queued while stop() is called, so a count of 2 shows that
    // stop() waits for the queue.
    worker.post([&] { QThread::msleep(100); ++ran; });
    worker.post([&] { ++ran; });
    worker.stop();
    QCOMPARE(ran.load(), 2);
    worker.post([&] { ++ran; });
    // A second stop() must return as well, and the job posted after the first one must not have
    // run by then.
    worker.stop();
    QCOMPARE(ran.load(), 2);
    QVERIFY(!worker.context());
}

void tst_WorkerThread::timersLiveAndEndOnTheThread()
{
    WorkerThread worker(QStringLiteral("test"));
    std::atomic<int> ticks{0};
    std::atomic<int> elsewhere{0};
    std::atomic<bool> destroyedThere{false};
    QObject *context = worker.context();
    worker.post([&, context] {
        // The context owns the timer, and nothing here deletes it: it goes when the context goes.
        auto *timer = new QTimer(context);
        timer->setInterval(1);
        connect(timer, &QTimer::timeout, context, [&] {
            if (!worker.isCurrentThread())
                ++elsewhere;
            ++ticks;
        });
        // Connected without a receiver object, the lambda runs directly in whichever thread
        // destroys the timer, which is what the flag records.
        connect(timer, &QObject::destroyed, [&] { destroyedThere = worker.isCurrentThread(); });
        timer->start();
    });
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 5, 5000);
    worker.stop();
    QCOMPARE(elsewhere.load(), 0);
    // The flag starts false, so this fails both when the timer died on another thread and when it
    // was not destroyed by the end of stop().
    QVERIFY(destroyedThere);
}

QTEST_GUILESS_MAIN(tst_WorkerThread)
#include "tst_workerthread.moc"
