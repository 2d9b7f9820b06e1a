// The lighting manager against an in-process emulated lighting controller: finding the
// variant, status reads and presence, the user's pending command, and the warning
// commands of the emergency manager.

#include "devices/lightingmanager.h"
#include "hid/hidtransport.h"
#include "inprocessmachine.h"
#include "models/lightingmodel.h"

#include <QSignalSpy>
#include <QtTest>

#include <thread>

namespace {

const QString kStatusRead = QStringLiteral("0x01,0x81");

// The lighting controller's state as the virtual machine keeps it.
struct ControllerLighting {
    int effect;
    int brightness;
    QString color;
};

ControllerLighting controllerLighting(InProcessMachine &machine)
{
    return machine.server().withMachine([](SimMachine &m) {
        const uint8_t *c = m.lighting()->color();
        return ControllerLighting{m.lighting()->effect(), m.lighting()->brightness(),
                                  QStringLiteral("%1 %2 %3").arg(c[0]).arg(c[1]).arg(c[2])};
    });
}

} // namespace

class tst_LightingManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statusPart_data();
    void statusPart();
    void initFindsTheVariant_data();
    void initFindsTheVariant();
    void initTakesTheControllerStateAndSendsTheSetting();
    void fallsBackToTheOtherVariant();
    void silentControllerIsReportedOnce();
    void returningControllerAsksForReinitialisation();
    void scanSendsThePendingCommandInsteadOfAStatusRead();
    void changeDuringASendStaysPending();
    void emergencyCommands();
    void emergencyWithoutAKnownVariantSendsNothing();

private:
    void serve(uint16_t lighting);

    std::unique_ptr<InProcessMachine> m_machine;
    std::unique_ptr<LightingModel> m_model;
    std::unique_ptr<LightingManager> m_manager;
};

void tst_LightingManager::init()
{
    serve(0x0D18);
    m_model = std::make_unique<LightingModel>(QStringLiteral("Static"), QColor(10, 20, 30), 100);
    m_manager = std::make_unique<LightingManager>();
    m_manager->setModel(m_model.get());
}

void tst_LightingManager::cleanup()
{
    m_manager.reset();
    m_model.reset();
    m_machine.reset();
}

void tst_LightingManager::serve(uint16_t lighting)
{
    m_machine = std::make_unique<InProcessMachine>(SimMachine::Kind::Quenby, lighting);
    QVERIFY2(m_machine->started(), qPrintable(m_machine->error()));
}

void tst_LightingManager::statusPart_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("part");
    const QString report = QStringLiteral(" 01 81 00 00 00 13 03 00 FF 03 0A 14 1E 00") + QStringLiteral(" 00").repeated(50);
    const QString other = QStringLiteral(" 01 81 00 00 00 13 01 00 40 03 01 02 03 00") + QStringLiteral(" 00").repeated(50);
    QTest::newRow("one report") << report << QStringLiteral("13 03 00 FF 03 0A 14 1E");
    QTest::newRow("two reports: the last counts") << report + other << QStringLiteral("13 01 00 40 03 01 02 03");
    // Only a whole status report holds the lighting state.
    QTest::newRow("another command's report") << QStringLiteral(" 01 83 00 00 13 03 00 FF 03 0A 14 1E")
                                                     + QStringLiteral(" 00").repeated(52)
                                              << QString();
    QTest::newRow("status report after another report")
        << QStringLiteral(" 01 83 00") + QStringLiteral(" 00").repeated(61) + report
        << QStringLiteral("13 03 00 FF 03 0A 14 1E");
    QTest::newRow("cut short") << QStringLiteral(" 01 81 00 00 00 13 03") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_LightingManager::statusPart()
{
    QFETCH(QString, reply);
    QFETCH(QString, part);
    QCOMPARE(LightingManager::statusPart(reply), part);
}

void tst_LightingManager::initFindsTheVariant_data()
{
    QTest::addColumn<int>("lighting");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<bool>("detected");
    QTest::newRow("0D18") << 0x0D18 << QStringLiteral("0D18") << true;
    QTest::newRow("0D28") << 0x0D28 << QStringLiteral("0D28") << true;
    QTest::newRow("none") << 0 << QString() << false;
}

void tst_LightingManager::initFindsTheVariant()
{
    QFETCH(int, lighting);
    QFETCH(QString, productId);
    QFETCH(bool, detected);
    serve(static_cast<uint16_t>(lighting));
    QSignalSpy detectedSpy(m_model.get(), &LightingModel::detected);

    m_manager->initLighting();
    QCOMPARE(m_manager->productId(), productId);
    QCOMPARE(m_model->isDetected(), detected);
    QCOMPARE(detectedSpy.isEmpty(), !detected);
    if (detected) {
        // Later status reads go to that variant first.
        const quint64 before = m_machine->commandCount("lighting");
        m_manager->pollStatus();
        QCOMPARE(m_machine->commandCount("lighting"), before + 1);
        QCOMPARE(m_machine->recentCommands("lighting").last(), kStatusRead);
    }
}

void tst_LightingManager::initTakesTheControllerStateAndSendsTheSetting()
{
    // The controller keeps what it was last set to: "Breathing", 128, colour 1 2 3.
    sendHidCommand("7C3A/0D18", "FF1B", "0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x04,0x80,0x03,0x01,0x02,0x03", 64);

    m_manager->initLighting();
    QCOMPARE(m_model->rgbEffect(), QStringLiteral("Breathing"));
    QCOMPARE(m_model->brightnessLevel(), 128u);
    QCOMPARE(m_model->getRed(), 1);
    // The setting went out again and nothing is left pending.
    QVERIFY(m_machine->recentCommands("lighting").last().startsWith(QStringLiteral("0x01,0x83")));
    QCOMPARE(m_model->pendingCommand(), QString());
    const ControllerLighting state = controllerLighting(*m_machine);
    QCOMPARE(state.effect, 4);
    QCOMPARE(state.brightness, 128);
}

void tst_LightingManager::fallsBackToTheOtherVariant()
{
    m_manager->initLighting();
    QCOMPARE(m_manager->productId(), QStringLiteral("0D18"));

    // The machine now has the other variant: the stored one is silent, the other answers.
    serve(0x0D28);
    const QString reply = m_manager->sendLightingCommand(QString(), QString());
    QVERIFY(reply.startsWith(QStringLiteral("01 81 00 00 00")));
    QCOMPARE(m_machine->recentCommands("lighting"), QStringList{kStatusRead});

    serve(0);
    QCOMPARE(m_manager->sendLightingCommand(QString(), QString()), QString());
}

void tst_LightingManager::silentControllerIsReportedOnce()
{
    m_manager->initLighting();
    QSignalSpy unDetectedSpy(m_model.get(), &LightingModel::unDetected);
    m_machine->control(QStringLiteral("unplug lighting"));

    for (int tick = 1; tick <= 12; ++tick) {
        m_manager->onScan();
        QCOMPARE(unDetectedSpy.count(), tick >= 5 ? 1 : 0);
        QVERIFY(!m_model->isDetected());
        QVERIFY(!m_manager->isDetected());
    }
    QCOMPARE(unDetectedSpy.at(0).at(0).value<DeviceType::Type>(), DeviceType::Lighting);
    QCOMPARE(m_manager->failCount(), 12);
}

void tst_LightingManager::returningControllerAsksForReinitialisation()
{
    m_manager->initLighting();
    m_manager->pollStatus();
    m_manager->setReinitPending(false);
    m_machine->control(QStringLiteral("unplug lighting"));
    m_manager->onScan();
    QVERIFY(!m_manager->reinitPending());

    m_machine->control(QStringLiteral("replug lighting"));
    QSignalSpy detectedSpy(m_model.get(), &LightingModel::detected);
    m_manager->onScan();
    QVERIFY(m_manager->reinitPending());
    QVERIFY(m_model->isDetected());
    QCOMPARE(m_manager->failCount(), 0);
    QVERIFY(!detectedSpy.isEmpty());
}

void tst_LightingManager::scanSendsThePendingCommandInsteadOfAStatusRead()
{
    m_manager->initLighting();
    m_model->setRgbColor(QColor(200, 100, 50));
    QVERIFY(!m_model->pendingCommand().isEmpty());

    const quint64 before = m_machine->commandCount("lighting");
    m_manager->onScan();
    QCOMPARE(m_machine->commandCount("lighting"), before + 1);
    QCOMPARE(controllerLighting(*m_machine).color, QStringLiteral("200 100 50"));
    QCOMPARE(m_model->pendingCommand(), QString());

    m_manager->onScan();
    QCOMPARE(m_machine->recentCommands("lighting").last(), kStatusRead);
}

void tst_LightingManager::changeDuringASendStaysPending()
{
    m_manager->initLighting();
    m_model->setRgbColor(QColor(1, 1, 1));
    m_machine->control(QStringLiteral("stall lighting 300"));
    const quint64 before = m_machine->commandCount("lighting");

    std::thread scan([this] { m_manager->onScan(); });
    QTRY_COMPARE_WITH_TIMEOUT(m_machine->commandCount("lighting"), before + 1, 5000);
    m_model->setRgbColor(QColor(2, 2, 2));
    scan.join();

    QVERIFY(!m_model->pendingCommand().isEmpty());
    m_machine->control(QStringLiteral("stall lighting 0"));
    m_manager->onScan();
    QCOMPARE(controllerLighting(*m_machine).color, QStringLiteral("2 2 2"));
}

void tst_LightingManager::emergencyCommands()
{
    m_manager->initLighting();
    m_manager->runEmergency(QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,0x03"));
    QCOMPARE(m_machine->lightingWarning(), 3);
    QCOMPARE(m_model->pendingCommand(), QString());

    m_manager->stopEmergency(QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,0x00"));
    QCOMPARE(m_machine->lightingWarning(), 0);
    // The user's lighting goes out again on the next scan.
    QVERIFY(!m_model->pendingCommand().isEmpty());
    m_manager->onScan();
    QVERIFY(m_machine->recentCommands("lighting").last().startsWith(QStringLiteral("0x01,0x83")));
}

void tst_LightingManager::emergencyWithoutAKnownVariantSendsNothing()
{
    m_manager->runEmergency(QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,0x03"));
    QCOMPARE(m_machine->commandCount("lighting"), quint64(0));
    QCOMPARE(m_machine->lightingWarning(), 0);
}

QTEST_GUILESS_MAIN(tst_LightingManager)
#include "tst_lightingmanager.moc"
