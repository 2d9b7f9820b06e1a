// The lighting manager against a faked lighting controller: finding the variant,
// status reads and presence, the user's pending command, and the warning commands of
// the emergency manager.

#include "devices/lightingmanager.h"
#include "fakecontrollers.h"
#include "models/lightingmodel.h"

#include <QSignalSpy>
#include <QtTest>

#include <thread>

namespace {

// Runs a LightingManager and its LightingModel against faked controllers and judges it by the
// reports the fakes record and by the state left in the model. Two controller variants exist, and
// serve() decides which of them answers. Most tests first call initLighting(), which finds the
// variant, then drive the manager with scans, status reads or emergency commands. A change in the
// model becomes a pending command that the next scan sends. Comparisons often take the last
// command or a count before and after, because initLighting() has already sent reports of its own.
const QString kStatusRead = QStringLiteral("0x01,0x81");
const QByteArray k0D18 = QByteArrayLiteral("7C3A/0D18");
const QByteArray k0D28 = QByteArrayLiteral("7C3A/0D28");

// The status report of a controller showing effect, brightness and colour.
QString statusReport(int effect, int brightness, int red, int green, int blue)
{
    // Positions count from 0. With effect 4, brightness 128 and colour 1 2 3, byte 6 is 4, byte 8
    // is 128 and bytes 10 to 12 are 1, 2, 3. A setting command differs in one place: it carries
    // the effect in byte 7, not 6.
    return fakeReport({0x01, 0x81}, {{5, 0x13}, {6, effect}, {8, brightness}, {9, 0x03}, {10, red}, {11, green},
                                     {12, blue}});
}

// The colour a lighting command sets, "R G B".
QString commandColor(const QString &command)
{
    // Colour sits at bytes 10 to 12 in a command, the same positions as in a status report.
    const QByteArray bytes = command.toLatin1();
    return QStringLiteral("%1 %2 %3").arg(fakeCommandByte(bytes, 10)).arg(fakeCommandByte(bytes, 11)).arg(fakeCommandByte(bytes, 12));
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
    // Only this variant answers (none for 0): status reads with the state Static,
    // brightness 255, colour 10 20 30, and every other command with its echo.
    void serve(const QByteArray &variant);

    // The manager holds a plain pointer to the model and a link from the fake controllers, so it
    // must go before both. Members are destroyed in reverse order, so this declaration order keeps
    // that true even without cleanup().
    std::unique_ptr<FakeControllers> m_controllers;
    std::unique_ptr<LightingModel> m_model;
    std::unique_ptr<LightingManager> m_manager;
};

// Qt Test runs this before every test function and every data row, so no state carries over. It
// leaves initLighting() to the tests, since one of them needs a manager that knows no variant yet.
void tst_LightingManager::init()
{
    m_controllers = std::make_unique<FakeControllers>();
    serve(k0D18);
    m_model = std::make_unique<LightingModel>(QStringLiteral("Static"), QColor(10, 20, 30), 100);
    m_manager = std::make_unique<LightingManager>(m_controllers->link());
    m_manager->setModel(m_model.get());
}

void tst_LightingManager::cleanup()
{
    m_manager.reset();
    m_model.reset();
    m_controllers.reset();
}

void tst_LightingManager::serve(const QByteArray &variant)
{
    // An empty variant equals neither device, so both end up unplugged. An unplugged device still
    // records what was sent to it, which lets tests see attempts that got no answer.
    for (const QByteArray &device : {k0D18, k0D28}) {
        if (device == variant) {
            m_controllers->replug(device);
            // The empty prefix covers every command with an echo; the status read gets its own
            // answer below, because an echo would carry no lighting state.
            m_controllers->script(device, "", fakeEcho);
            m_controllers->answer(device, kStatusRead.toLatin1(), statusReport(3, 255, 10, 20, 30));
        } else {
            m_controllers->unplug(device);
        }
    }
}

void tst_LightingManager::statusPart_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("part");
    // The 14 bytes written out plus 50 zeros make one full report of 64 bytes. The expected part
    // is bytes 5 to 12, from 13 through the blue value 1E.
    const QString report = QStringLiteral(" 01 81 00 00 00 13 03 00 FF 03 0A 14 1E 00") + QStringLiteral(" 00").repeated(50);
    const QString other = QStringLiteral(" 01 81 00 00 00 13 01 00 40 03 01 02 03 00") + QStringLiteral(" 00").repeated(50);
    QTest::newRow("one report") << report << QStringLiteral("13 03 00 FF 03 0A 14 1E");
    QTest::newRow("two reports: the last counts") << report + other << QStringLiteral("13 01 00 40 03 01 02 03");
    // Only a whole status report holds the lighting state.
    QTest::newRow("another command's report") << QStringLiteral(" 01 83 00 00 13 03 00 FF 03 0A 14 1E")
                                                     + QStringLiteral(" 00").repeated(52)
                                              << QString();
    // The first report is padded to 64 bytes (3 + 61), so the status report begins at byte 64 and
    // must be found there, not only at the start of the reply.
    QTest::newRow("status report after another report")
        << QStringLiteral(" 01 83 00") + QStringLiteral(" 00").repeated(61) + report
        << QStringLiteral("13 03 00 FF 03 0A 14 1E");
    // Seven bytes end right after the effect, so brightness and colour are missing and the result
    // must be empty, not a partial state.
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
    QTest::addColumn<QByteArray>("lighting");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<bool>("detected");
    QTest::newRow("0D18") << k0D18 << QStringLiteral("0D18") << true;
    QTest::newRow("0D28") << k0D28 << QStringLiteral("0D28") << true;
    QTest::newRow("none") << QByteArray() << QString() << false;
}

void tst_LightingManager::initFindsTheVariant()
{
    QFETCH(QByteArray, lighting);
    QFETCH(QString, productId);
    QFETCH(bool, detected);
    serve(lighting);
    // The spy has to exist before initLighting(), which is where the signal is expected.
    QSignalSpy detectedSpy(m_model.get(), &LightingModel::detected);

    m_manager->initLighting();
    QCOMPARE(m_manager->productId(), productId);
    QCOMPARE(m_model->isDetected(), detected);
    QCOMPARE(detectedSpy.isEmpty(), !detected);
    if (detected) {
        // Later status reads go to that variant first.
        const int before = m_controllers->sent().size();
        m_manager->pollStatus();
        const QList<FakeControllers::Sent> sent = m_controllers->sent().mid(before);
        // Exactly one report shows that the stored variant was asked directly, without trying the
        // other one.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).device, lighting);
        QCOMPARE(sent.at(0).selector, QByteArray("FF1B"));
        QCOMPARE(QString::fromLatin1(sent.at(0).command), kStatusRead);
        QCOMPARE(sent.at(0).reportLength, 64);
    } else {
        // Both variants were asked, and nothing else was sent.
        for (const FakeControllers::Sent &report : m_controllers->sent())
            QCOMPARE(QString::fromLatin1(report.command), kStatusRead);
        QVERIFY(m_controllers->count(k0D18) > 0);
        QVERIFY(m_controllers->count(k0D28) > 0);
    }
}

void tst_LightingManager::initTakesTheControllerStateAndSendsTheSetting()
{
    // The controller keeps what it was last set to: "Breathing", 128, colour 1 2 3.
    m_controllers->answer(k0D18, kStatusRead.toLatin1(), statusReport(4, 128, 1, 2, 3));

    m_manager->initLighting();
    QCOMPARE(m_model->rgbEffect(), QStringLiteral("Breathing"));
    QCOMPARE(m_model->brightnessLevel(), 128u);
    QCOMPARE(m_model->getRed(), 1);
    // The setting went out again and nothing is left pending.
    const QString setting = m_controllers->commands(k0D18).last();
    QVERIFY(setting.startsWith(QStringLiteral("0x01,0x83")));
    QCOMPARE(m_model->pendingCommand(), QString());
    QCOMPARE(fakeCommandByte(setting.toLatin1(), 7), 4);
    QCOMPARE(fakeCommandByte(setting.toLatin1(), 8), 128);
    QCOMPARE(commandColor(setting), QStringLiteral("1 2 3"));
}

void tst_LightingManager::fallsBackToTheOtherVariant()
{
    m_manager->initLighting();
    QCOMPARE(m_manager->productId(), QStringLiteral("0D18"));

    // The machine now has the other variant: the stored one is silent, the other answers.
    serve(k0D28);
    const int before = m_controllers->sent().size();
    // An empty command stands for a status read, as the report recorded for the second variant
    // shows.
    const QString reply = m_manager->sendLightingCommand(QString(), QString());
    QVERIFY(reply.startsWith(QStringLiteral("01 81 00 00 00")));
    const QList<FakeControllers::Sent> sent = m_controllers->sent().mid(before);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).device, k0D18);
    QCOMPARE(sent.at(1).device, k0D28);
    QCOMPARE(QString::fromLatin1(sent.at(1).command), kStatusRead);

    serve(QByteArray());
    QCOMPARE(m_manager->sendLightingCommand(QString(), QString()), QString());
}

void tst_LightingManager::silentControllerIsReportedOnce()
{
    m_manager->initLighting();
    QSignalSpy unDetectedSpy(m_model.get(), &LightingModel::unDetected);
    m_controllers->unplug(k0D18);

    for (int tick = 1; tick <= 12; ++tick) {
        m_manager->onScan();
        // The model and the manager turn undetected at the first miss, but the signal waits for
        // the fifth miss in a row and is not repeated, while the fail count runs on to 12.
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
    // Clears the flag so that only the controller's return can set it. The single missed scan
    // below must leave it clear.
    m_manager->setReinitPending(false);
    m_controllers->unplug(k0D18);
    m_manager->onScan();
    QVERIFY(!m_manager->reinitPending());

    m_controllers->replug(k0D18);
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

    const int before = m_controllers->count(k0D18);
    m_manager->onScan();
    // One more report in total: the setting took the place of the status read and was not sent in
    // addition to it.
    QCOMPARE(m_controllers->count(k0D18), before + 1);
    const QString setting = m_controllers->commands(k0D18).last();
    QVERIFY(setting.startsWith(QStringLiteral("0x01,0x83")));
    QCOMPARE(commandColor(setting), QStringLiteral("200 100 50"));
    QCOMPARE(m_model->pendingCommand(), QString());

    m_manager->onScan();
    QCOMPARE(m_controllers->commands(k0D18).last(), kStatusRead);
}

void tst_LightingManager::changeDuringASendStaysPending()
{
    m_manager->initLighting();
    m_model->setRgbColor(QColor(1, 1, 1));
    // The held controller takes the command but withholds its answer, so onScan() stays inside the
    // send until release().
    m_controllers->hold(k0D18);
    const int before = m_controllers->count(k0D18);

    std::thread scan([this] { m_manager->onScan(); });
    // Waiting for the count to rise makes sure the first colour has already left before the second
    // is set; otherwise the scan could pick up 2 2 2 at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_controllers->count(k0D18), before + 1, 5000);
    m_model->setRgbColor(QColor(2, 2, 2));
    m_controllers->release(k0D18);
    scan.join();
    QCOMPARE(commandColor(m_controllers->commands(k0D18).last()), QStringLiteral("1 1 1"));

    // Completing the send of 1 1 1 must not clear the newer command, or the user's last change
    // would be lost.
    QVERIFY(!m_model->pendingCommand().isEmpty());
    m_manager->onScan();
    QCOMPARE(commandColor(m_controllers->commands(k0D18).last()), QStringLiteral("2 2 2"));
}

void tst_LightingManager::emergencyCommands()
{
    m_manager->initLighting();
    // The two commands differ only in the last byte, the pattern: 3 for this warning, 0 to end it.
    const QString warning = QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,0x03");
    const QString end = QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,0x00");
    QVERIFY(m_manager->runEmergency(warning));
    QCOMPARE(m_controllers->commands(k0D18).last(), warning);
    QCOMPARE(m_model->pendingCommand(), QString());

    QVERIFY(m_manager->stopEmergency(end));
    QCOMPARE(m_controllers->commands(k0D18).last(), end);
    // The user's lighting goes out again on the next scan.
    QVERIFY(!m_model->pendingCommand().isEmpty());
    m_manager->onScan();
    QVERIFY(m_controllers->commands(k0D18).last().startsWith(QStringLiteral("0x01,0x83")));

    // Unanswered, both report it.
    m_controllers->unplug(k0D18);
    QVERIFY(!m_manager->runEmergency(warning));
    QVERIFY(!m_manager->stopEmergency(end));
}

void tst_LightingManager::emergencyWithoutAKnownVariantSendsNothing()
{
    // The 0D18 controller is plugged in and would answer, but initLighting() has not run, so the
    // manager has no variant to address and must not guess one.
    m_manager->runEmergency(QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,0x03"));
    QCOMPARE(m_controllers->sent().size(), 0);
}

QTEST_GUILESS_MAIN(tst_LightingManager)
#include "tst_lightingmanager.moc"
