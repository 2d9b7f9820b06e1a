/*
 * Drives CpuIdSdkImpl against test libraries, one folder per behaviour, and checks the lines it
 * logs, the values it answers and the calls the library saw. The library keeps that call record
 * itself, and the helpers read or clear it through two extra exports resolved from the same file.
 * The record can hold calls of an earlier test on the same folder, so a test that compares it as a
 * whole has to clear it first or use a folder of its own.
 */
#include "cpuidsdkimpl.h"
#include "logcapture.h"

#include <QLibrary>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kCategory = QStringLiteral("cpuid.service.lib.controller|");

// The folder of a test library built with one behaviour.
QString sdkDirectory(const QString &behaviour)
{
    return QStringLiteral(FAKE_SDK_DIR "/") + behaviour;
}

// Handed to initializeSdk and expected back in the library's init record, where arg() writes it in
// decimal as 2147483327.
constexpr int kConfigMask = 0x7FFFFEBF;

QFunctionPointer testExport(const QString &behaviour, const char *name)
{
    // The temporary QLibrary does not unload in its destructor, so the returned pointer stays
    // usable. It is null when the file or the export cannot be found, which both callers check.
    return QLibrary(sdkDirectory(behaviour) + QStringLiteral("/libcpuidsdk64.so")).resolve(name);
}

// The calls the test library of that folder has recorded since the last reset.
QString recordedCalls(const QString &behaviour)
{
    const auto calls = reinterpret_cast<const char *(*)()>(testExport(behaviour, "fakeSdkCalls"));
    return calls ? QString::fromLatin1(calls()) : QString();
}

void resetCalls(const QString &behaviour)
{
    if (const auto reset = reinterpret_cast<void (*)()>(testExport(behaviour, "fakeSdkReset")))
        reset();
}

} // namespace

class tst_CpuIdSdkImpl : public QObject
{
    Q_OBJECT

private slots:
    void initializeFails_data();
    void initializeFails();
    void initializesAndForwards();
    void uninitializedCallsAnswerSentinels();
    void uninitializeTwiceIsHarmless();
    void defaultDirectoryIsTheExecutables();
};

// A null calls value means the record is not looked at, while "" demands that it is empty.
// keepsLibrary tells whether the failed object still holds its library for uninitialize to deal
// with.
void tst_CpuIdSdkImpl::initializeFails_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("critical");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("keepsLibrary");

    QTest::newRow("no library") << "missing" << "Could not load cpuid library." << QString() << true;
    QTest::newRow("no QueryInterface export")
        << "noexport" << "Could not load cpuid library." << QString() << true;
    QTest::newRow("one identifier answers null")
        << "nullidentifier" << "Could not initialize sdk. Could not load sdk functions!" << "" << false;
    // Without an SDK object there is nothing to close, so the record stops at create. The three
    // rows that follow fail after init and therefore have to close and destroy too.
    QTest::newRow("no instance") << "noinstance" << "Could not create sdk object" << "create;" << false;
    QTest::newRow("driver error")
        << "driver" << "Could not initialize sdk. Driver error. -7" << "create;init;close;destroy;" << false;
    QTest::newRow("virtual machine")
        << "virtualmachine" << "Could not initialize sdk. Virtual machine detected!." << "create;init;close;destroy;"
        << false;
    QTest::newRow("mutex locked")
        << "mutex" << "Could not initialize sdk. SDK mutex locked." << "create;init;close;destroy;" << false;
    // Any other error class is only returned: nothing logged, nothing released.
    QTest::newRow("unknown error class") << "unknownerror" << QString() << "create;init;" << true;
}

void tst_CpuIdSdkImpl::initializeFails()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, critical);
    QFETCH(QString, calls);
    QFETCH(bool, keepsLibrary);

    CpuIdSdkImpl sdk(sdkDirectory(behaviour));
    {
        // The block ends this capture before uninitialize runs, so each of the two steps is judged
        // on its own lines.
        LogCapture criticals(QtCriticalMsg);
        QVERIFY(!sdk.initializeSdk(kConfigMask));
        QVERIFY(!sdk.isInitialized());
        const QStringList lines = criticals.lines();
        if (critical.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            QCOMPARE(lines.size(), 1);
            // Only the start is compared, so a message may go on with details the row does not
            // give.
            QVERIFY2(lines.first().startsWith(kCategory + critical), qPrintable(lines.first()));
        }
    }
    if (!calls.isNull()) {
        QString recorded = recordedCalls(behaviour);
        // The init entry carries the folder, the file name and the mask. Cutting up to the next
        // semicolon turns "create;init <folder> cpuidsdk64.dll 2147483327;close;destroy;" into
        // "create;init;close;destroy;", so the rows need not know the build folder.
        recorded.replace(QRegularExpression(QStringLiteral("init [^;]*;")), QStringLiteral("init;"));
        QCOMPARE(recorded, calls);
    }

    // A library object kept by the failure is released by uninitialize; one that was
    // never loaded cannot be freed, which is logged.
    LogCapture criticals(QtCriticalMsg);
    sdk.uninitialize();
    // "noexport" fails with the same message as "missing", but no complaint is expected when it is
    // freed. That is why keepsLibrary alone does not decide whether a line is logged here.
    const bool neverLoaded = behaviour == QLatin1String("missing");
    QCOMPARE(criticals.lines().size(), keepsLibrary && neverLoaded ? 1 : 0);
    if (keepsLibrary && neverLoaded)
        QVERIFY(criticals.lines().first().startsWith(kCategory + "Could not free library! "));
}

void tst_CpuIdSdkImpl::initializesAndForwards()
{
    const QString directory = sdkDirectory(QStringLiteral("good"));
    // Other tests load the same folder, and their calls would otherwise stand in front of the
    // exact record compared below.
    resetCalls("good");
    CpuIdSdkImpl sdk(directory);
    QVERIFY(sdk.initializeSdk(kConfigMask));
    QVERIFY(sdk.isInitialized());
    // The folder without a trailing separator and the SDK's own file name.
    QCOMPARE(recordedCalls("good"),
             QStringLiteral("create;init %1 cpuidsdk64.dll %2;").arg(directory).arg(kConfigMask));

    sdk.refreshInformation();
    QCOMPARE(sdk.numberOfDevices(), 2);
    QCOMPARE(sdk.deviceClass(0), 0x04);
    QCOMPARE(sdk.deviceClass(1), 0x20);
    QCOMPARE(QByteArray(sdk.deviceName(1)), QByteArray("NVIDIA Test Card"));
    QCOMPARE(sdk.deviceName(0), nullptr);
    // The expected 13288 contains the class argument 0x3000 (12288), so a class lost on the way to
    // the library would show.
    QCOMPARE(sdk.numberOfSensors(1, 0x3000), 1000 + 0x3000);

    int id = 0, raw = 0;
    char *name = nullptr;
    float value = 0, minimum = 0, maximum = 0;
    QVERIFY(sdk.sensorInfo(1, 2, 0x2000, &id, &name, &raw, &value, &minimum, &maximum));
    // The class 0x2000 plus the sensor index 2, which shows that both arguments arrive.
    QCOMPARE(id, 0x2002);
    QCOMPARE(QByteArray(name), QByteArray("Package"));
    QCOMPARE(raw, 41);
    QCOMPARE(value, 42.5f);
    QCOMPARE(minimum, 30.0f);
    QCOMPARE(maximum, 60.0f);

    sdk.uninitialize();
    QVERIFY(!sdk.isInitialized());
    // The queries made since the refresh leave no entry, so close has to follow it directly, and
    // destroy has to come after close.
    QVERIFY(recordedCalls("good").endsWith("refresh;close;destroy;"));
}

void tst_CpuIdSdkImpl::uninitializedCallsAnswerSentinels()
{
    CpuIdSdkImpl sdk(sdkDirectory(QStringLiteral("good")));
    LogCapture warnings(QtWarningMsg);

    sdk.refreshInformation();
    QCOMPARE(sdk.numberOfDevices(), -1);
    QCOMPARE(sdk.deviceClass(0), -1);
    QCOMPARE(sdk.deviceName(0), nullptr);
    QCOMPARE(sdk.numberOfSensors(0, 0x2000), -1);
    // Each output starts with a value of its own, so any write by the refused call would be
    // noticed below.
    int id = 5, raw = 6;
    char marker[] = "untouched";
    char *name = marker;
    float value = 7, minimum = 8, maximum = 9;
    QVERIFY(!sdk.sensorInfo(0, 0, 0x2000, &id, &name, &raw, &value, &minimum, &maximum));
    QCOMPARE(id, 5);
    QCOMPARE(name, marker);
    QCOMPARE(raw, 6);
    QCOMPARE(value, 7.0f);
    QCOMPARE(minimum, 8.0f);
    QCOMPARE(maximum, 9.0f);

    const QString warning = kCategory + QStringLiteral("Warning: CPUID sdk is not initialized!");
    // One warning for each of the six calls above, including refreshInformation, which has no
    // return value to show the refusal.
    QCOMPARE(warnings.lines().size(), 6);
    for (const QString &line : warnings.lines())
        QCOMPARE(line, warning);
}

void tst_CpuIdSdkImpl::uninitializeTwiceIsHarmless()
{
    CpuIdSdkImpl sdk(sdkDirectory(QStringLiteral("good")));
    QVERIFY(sdk.initializeSdk(kConfigMask));
    LogCapture criticals(QtCriticalMsg);
    sdk.uninitialize();
    // Compared with itself after the second call, so entries from earlier tests do not matter and
    // no reset is needed.
    const QString afterFirst = recordedCalls("good");
    sdk.uninitialize();
    QCOMPARE(recordedCalls("good"), afterFirst);
    QVERIFY(criticals.lines().isEmpty());
    QCOMPARE(sdk.numberOfDevices(), -1);
}

void tst_CpuIdSdkImpl::defaultDirectoryIsTheExecutables()
{
    // This test's folder holds no SDK library, so the default lookup fails there.
    CpuIdSdkImpl sdk;
    LogCapture criticals(QtCriticalMsg);
    QVERIFY(!sdk.initializeSdk(kConfigMask));
    QCOMPARE(criticals.lines().size(), 1);
    // The folder cannot be asked for directly; the path named in the load failure is what reveals
    // it.
    QVERIFY(criticals.lines().first().contains(QCoreApplication::applicationDirPath() + "/libcpuidsdk64.so"));
}

QTEST_GUILESS_MAIN(tst_CpuIdSdkImpl)
#include "tst_cpuidsdkimpl.moc"
