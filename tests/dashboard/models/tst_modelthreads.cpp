// The models live on the main thread and are fed from scan threads, which post their
// readings through an ObjectLink; only the lighting model's command hand-over and the
// logs are used from both threads directly. These tests run that hand-over for real,
// with the main thread busy while the feeders post; the ThreadSanitizer build runs them
// as well.

#include "core/objectlink.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"
#include "models/lightingmodel.h"
#include "models/loggingmodel.h"
#include "protocol/replytext.h"

#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr int kDeadlineMs = 30000;

// A scan thread as the platform manager runs them, only faster: a repeating timer on its
// own thread whose handler runs one step; the thread ends itself when the step returns
// false.
// It is a std::thread running an event loop rather than a QThread: QThread::wait()
// synchronises through Qt's own futex-based mutex, which ThreadSanitizer cannot see
// inside the uninstrumented Qt library, so every read after a QThread::wait() would
// be reported as a race. std::thread::join() is understood.
class ScanThread
{
public:
    explicit ScanThread(std::function<bool()> step)
        : m_step(std::move(step))
    {
    }
    ~ScanThread()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    void start()
    {
        m_thread = std::thread([this] {
            QEventLoop loop;
            QTimer timer;
            timer.setInterval(0);
            QObject::connect(&timer, &QTimer::timeout, [this, &timer, &loop] {
                if (!m_step()) {
                    timer.stop();
                    loop.quit();
                }
            });
            timer.start();
            loop.exec();
            m_done = true;
        });
    }

    bool isDone() const { return m_done; }

    // Waits until the thread has run its last step and joins it.
    bool finish(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_done && !deadline.hasExpired())
            QTest::qWait(5);
        if (!m_done)
            return false;
        m_thread.join();
        return true;
    }

private:
    std::function<bool()> m_step;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A Quenby cooler status report for a temperature (whole degrees and 1/255) and speeds.
QString coolerReply(int whole, int fraction, int pump, int fan1, int fan2)
{
    return replyText(report({{0, 0x01}, {1, 0x3F}, {7, uint8_t(fraction)}, {8, uint8_t(whole)},
                             {15, uint8_t(fan1 & 0xFF)}, {16, uint8_t(fan1 >> 8)},
                             {22, uint8_t(fan2 & 0xFF)}, {23, uint8_t(fan2 >> 8)},
                             {29, uint8_t(pump & 0xFF)}, {30, uint8_t(pump >> 8)}}));
}

// Byte values of a lighting command text.
QVector<int> commandValues(const QString &command)
{
    QVector<int> values;
    for (const QString &value : command.split(QLatin1Char(',')))
        values << int(value.toUInt(nullptr, 16));
    return values;
}

} // namespace

class TestModelThreads : public QObject
{
    Q_OBJECT

private slots:
    void coolerReadingsReachTheMainThreadInOrder();
    void postsStopWhenTheLinkIsCut();
    void lightingUserChangesSurviveTheScan();
    void logLinesFromTwoThreadsStayWhole();
};

void TestModelThreads::coolerReadingsReachTheMainThreadInOrder()
{
    FanModel fans;
    fans.init();
    CoolerModel model(0);
    model.setFanModel(&fans);
    ObjectLink<CoolerModel> link;
    link.set(&model);

    // 300 cool readings, 20 hot ones (overheating at the 16th), 300 cool ones again.
    QVector<int> temperatures;
    for (int i = 0; i < 620; ++i)
        temperatures << (i >= 300 && i < 320 ? 70 + i % 3 : 40 + i % 7);

    QThread *const mainThread = QThread::currentThread();
    int signalsElsewhere = 0;
    const auto onMainThread = [&] {
        if (QThread::currentThread() != mainThread)
            ++signalsElsewhere;
    };
    QVector<int> delivered;
    QStringList events;
    int fanUpdates = 0;
    connect(&model, &CoolerModel::dataTempChanged, this, [&](int t) { onMainThread(); delivered << t; });
    connect(&model, &CoolerModel::overHeat, this, [&](DeviceType::Type) {
        onMainThread();
        events << QStringLiteral("over@%1").arg(delivered.size());
    });
    connect(&model, &CoolerModel::noOverHeat, this, [&](DeviceType::Type) {
        onMainThread();
        events << QStringLiteral("normal@%1").arg(delivered.size());
    });
    connect(&fans, &QAbstractItemModel::dataChanged, this, [&] { onMainThread(); ++fanUpdates; });

    int next = 0;
    ScanThread scan([&] {
        if (next == temperatures.size())
            return false;
        const int t = temperatures[next++];
        const QString reply = coolerReply(t, 0, 2000 + next, 1000 + next, 1100 + next);
        link.post([reply](CoolerModel *cooler) {
            cooler->setCoolerReply(reply);
            cooler->parseCoolerReply();
        });
        return true;
    });
    scan.start();

    // The main thread keeps reading, as the views do, while the readings come in.
    int reads = 0;
    QDeadlineTimer deadline(kDeadlineMs);
    while (!(delivered.size() == temperatures.size() && fanUpdates == 2 * temperatures.size())
           && !deadline.hasExpired()) {
        QCOMPARE(model.listTempValue().toList().size(), CoolerModel::kHistoryLength);
        QVERIFY(!model.isWarm());   // no reading lies in the warm band
        QVERIFY(fans.rpm(0) == -1 || fans.rpm(0) > 1000);
        ++reads;
        QCoreApplication::processEvents();
    }
    QVERIFY(scan.finish(kDeadlineMs));
    QVERIFY(reads > 0);
    QCOMPARE(signalsElsewhere, 0);
    QCOMPARE(delivered, temperatures);
    QCOMPARE(fanUpdates, 2 * temperatures.size());
    // Each signal arrives after the reading that raised it: the 16th hot one, the first cool one.
    QCOMPARE(events, (QStringList{"over@316", "normal@321"}));
    QCOMPARE(model.currentTempValue(), temperatures.last());
    QCOMPARE(model.aioPumpRPM(), 2000u + uint(temperatures.size()));
    QCOMPARE(fans.rpm(0), 1000 + temperatures.size());
    QCOMPARE(fans.rpm(1), 1100 + temperatures.size());
    QCOMPARE(fans.rpm(2), -1);
}

void TestModelThreads::postsStopWhenTheLinkIsCut()
{
    ObjectLink<CoolerModel> link;
    QCOMPARE(link.post([](CoolerModel *) { QFAIL("posted to no model"); }), false);

    // Posted from a thread, delivered later: the post queued before the model went is
    // dropped with it, and so is every post after the link was cut.
    auto model = std::make_unique<CoolerModel>(0);
    link.set(model.get());
    std::atomic<int> posted{0};
    std::thread scan([&] {
        for (int i = 0; i < 50; ++i)
            posted += link.post([](CoolerModel *cooler) { cooler->setTemperature(60); }) ? 1 : 0;
    });
    scan.join();
    QCOMPARE(posted.load(), 50);
    link.set(nullptr);
    model.reset();
    std::thread late([&] { posted += link.post([](CoolerModel *cooler) { cooler->setTemperature(60); }) ? 1 : 0; });
    late.join();
    QCOMPARE(posted.load(), 50);
    QCoreApplication::processEvents();
}

void TestModelThreads::lightingUserChangesSurviveTheScan()
{
    LightingModel model(QStringLiteral("Static"), QColor(128, 128, 128), 255);
    ObjectLink<LightingModel> link;
    link.set(&model);

    // The scan thread plays lighting manager and controller: it sends what is pending,
    // otherwise reads the controller's state back into the model, as the lighting
    // manager does: the command for the setting follows at once, the properties later.
    QVector<int> controller = {0x03, 0xFF, 0x80, 0x80, 0x80};  // effect, brightness, red, green, blue
    std::atomic<bool> userDone{false};
    std::atomic<int> quietTicks{0};
    ScanThread scan([&] {
        const QString pending = model.pendingCommand();
        if (!pending.isEmpty()) {
            const QVector<int> bytes = commandValues(pending);
            controller = {bytes[7], bytes[8], bytes[10], bytes[11], bytes[12]};
            model.clearPendingCommand(pending);
            quietTicks = 0;
            return true;
        }
        const QString status = QStringLiteral("13 %1 00 %2 03 %3 %4 %5")
                                   .arg(controller[0], 2, 16, QLatin1Char('0'))
                                   .arg(controller[1], 2, 16, QLatin1Char('0'))
                                   .arg(controller[2], 2, 16, QLatin1Char('0'))
                                   .arg(controller[3], 2, 16, QLatin1Char('0'))
                                   .arg(controller[4], 2, 16, QLatin1Char('0'));
        model.noteControllerState(status);
        link.post([status](LightingModel *lighting) {
            lighting->setDetected(true);
            lighting->setLightingReply(status);
            lighting->applyLightingReply();
        });
        // Done once the user has stopped and nothing was sent for a while.
        return !(userDone && ++quietTicks > 20);
    });
    scan.start();

    const QStringList effects = {"Rainbow", "Breathing", "Static", "Strobing"};
    for (int i = 0; i < 150; ++i) {
        model.setBrightnessLevel(uint(i % 200 + 1));
        if (i % 10 == 0)
            model.setRgbEffect(effects[(i / 10) % effects.size()]);
        if (i % 7 == 0)
            model.setRgbColor(QColor(i, 255 - i, i / 2));
        if (i % 5 == 0)
            QTest::qWait(1);
    }
    // The user's final setting, made last and left alone.
    model.setRgbEffect(QStringLiteral("Starry Night"));
    model.setRgbColor(QColor(1, 2, 3));
    model.setBrightnessLevel(77);
    userDone = true;

    QDeadlineTimer deadline(kDeadlineMs);
    while (!scan.isDone() && !deadline.hasExpired())
        QTest::qWait(5);
    QVERIFY(scan.finish(kDeadlineMs));
    QCoreApplication::processEvents();
    QCOMPARE(controller, (QVector<int>{10, 77, 1, 2, 3}));
    QCOMPARE(model.rgbEffect(), QStringLiteral("Starry Night"));
    QCOMPARE(model.brightnessLevel(), 77u);
    QCOMPARE(model.getEffectiveBrightnessLevel(), 77);
    QCOMPARE(QColor(model.getRed(), model.getGreen(), model.getBlue()), QColor(1, 2, 3));
    QVERIFY(model.pendingCommand().isEmpty());
}

void TestModelThreads::logLinesFromTwoThreadsStayWhole()
{
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    LoggingModel log(QStringLiteral("_Lumisk_data"));
    log.configure(true, dataDir.path());

    constexpr int kLines = 300;
    int a = 0;
    int b = 0;
    ScanThread first([&] {
        log.writeLine(QStringLiteral("CPU Pump: %1").arg(a));
        return ++a < kLines;
    });
    ScanThread second([&] {
        log.writeLine(QStringLiteral("GPU Pump: %1").arg(b));
        return ++b < kLines;
    });
    first.start();
    second.start();
    QVERIFY(first.finish(kDeadlineMs));
    QVERIFY(second.finish(kDeadlineMs));

    QFile file(log.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 * kLines);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^(CPU|GPU) Pump: \\d+$"))).size(), 2 * kLines);
}

QTEST_GUILESS_MAIN(TestModelThreads)
#include "tst_modelthreads.moc"
