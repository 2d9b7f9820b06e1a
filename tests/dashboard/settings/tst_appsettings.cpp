/*
 * Checks how AppSettings loads, changes and saves its values, which live in two places: an XML
 * settings file and a native INI store. A typical test writes a file with settingsDocument() and
 * value(), builds an AppSettings through Fixture::open(), and compares what it reports or what
 * save() leaves on disk. Opening the same Fixture twice stands for a restart, as the second object
 * knows just what the first one saved. Each Fixture has its own temporary folder, but environment
 * variables and the default locale belong to the whole process, so a change to them reaches later
 * tests unless it is undone.
 */
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "settings/settingsxmlformat.h"
#include "testfiles.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Handed to AppSettings as its clock, so results do not depend on the day of the run. The expected
// texts "Monday, February 9, 2026" and "2026-02-09" below have to change with it.
const QDate kToday(2026, 2, 9);

// Must keep the layout that save() produces, because saveKeepsUsbDebuggerOnlyWhenOn() compares the
// two byte for byte. The values go in unchecked, which lets another test pass nested groups.
QByteArray settingsDocument(const QByteArray &values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n" + values + "</settings>\n";
}

QByteArray value(const QByteArray &name, const QByteArray &text)
{
    return "\t<value name=\"" + name + "\">" + text + "</value>\n";
}

// A data folder and a native store of its own for each test.
struct Fixture {
    Fixture() { QVERIFY(dir.isValid()); }

    // Each call builds a new object from the files as they are at that moment, so anything it
    // should find must be written first. The Fixture has to outlive the result, since its end
    // deletes the folder.
    std::unique_ptr<AppSettings> open() const
    {
        return std::make_unique<AppSettings>(dataDirectory(), nativeStore(), [] { return kToday; });
    }
    QString dataDirectory() const { return dir.filePath(QStringLiteral("Vorlant/Pellix Dashboard")); }
    QString nativeStore() const { return dir.filePath(QStringLiteral("native/PellixDashboard.ini")); }
    QString settingsFile() const { return AppSettings::settingsFilePath(dataDirectory()); }
    // Hidden files are listed too, so a temporary file left behind by save() would show up.
    // Sorting by name gives a fixed order to compare with.
    QStringList configFiles() const
    {
        return QDir(QFileInfo(settingsFile()).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
};

} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsWithoutASettingsFile();
    void thresholdOverrides_data();
    void thresholdOverrides();
    void debuggerSwitchFromTheEnvironment_data();
    void debuggerSwitchFromTheEnvironment();
    void lastCheckDayInWords();
    void saveWritesTheGoldenFile();
    void saveKeepsUsbDebuggerOnlyWhenOn_data();
    void saveKeepsUsbDebuggerOnlyWhenOn();
    void nativeValuesSurviveARestart();
    void unreadableFileIsMovedAsideBeforeSaving_data();
    void unreadableFileIsMovedAsideBeforeSaving();
    void movedAsideFilesAreNotOverwritten();
    void valuesOfTheWrongKindFallBackToDefaults();
    void settersNotifyOnlyOnChange();
    void scaleFactorWithoutAScreen();
    void dataFolder_data();
    void dataFolder();
    void singletonUsesTheUsersDataFolder();
};

void TestAppSettings::init()
{
    // Runs before each test and each data row, so neither the caller's environment nor an earlier
    // row decides debuggerMode().
    qunsetenv("VORLANT_DEBUGGER");
}

void TestAppSettings::defaultsWithoutASettingsFile()
{
    Fixture f;
    const auto settings = f.open();

    QVERIFY(!settings->settingsFileUnreadable());
    QCOMPARE(settings->systemValue(), 0);
    QVERIFY(settings->isAutoCheckUpdate());
    QVERIFY(!settings->installing());
    QVERIFY(!settings->usbDebugger());
    QVERIFY(!settings->debuggerMode());
    QVERIFY(settings->serverUrl().startsWith(QLatin1String("https://")));
    QVERIFY(settings->serverUrl().endsWith(QLatin1String("/software/Pellix_Dashboard")));
    QVERIFY(settings->homepageUrl().startsWith(QLatin1String("https://")));
    QCOMPARE(settings->crashReportServerUrl(), QStringLiteral("https://crash.vorlant.com/"));
    QCOMPARE(settings->crashServiceKey(), QStringLiteral("7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a65"));
    // property() looks the value up by name at run time, so this also fails when the property is
    // renamed, which the compiler would not notice.
    QCOMPARE(settings->property("downloadsPageUrl").toString(), QStringLiteral("https://www.vorlant.com/downloads"));
    QCOMPARE(settings->lastCheckDate(), kToday);
    QCOMPARE(settings->currentVersion(), QStringLiteral("3.3.16"));
    QCOMPARE(settings->property("swVersion").toString(), QStringLiteral("3.3.16"));
    QCOMPARE(settings->currentVersionNumber(), QVersionNumber(3, 3, 16));
    QCOMPARE(settings->getUpdateState(), QStringLiteral("CheckForUpdate"));
    QCOMPARE(settings->cpuOverheatThreshold(), 0);
    QCOMPARE(settings->gpuYellowThreshold(), 0);
    QCOMPARE(settings->dataDirectory(), f.dataDirectory());
    QCOMPARE(settings->settingsFilePath(), f.dataDirectory() + "/config/PellixDashboard.xml");
    QVERIFY2(QFileInfo(QFileInfo(f.settingsFile()).path()).isDir(), "the config folder is made at start");
    QVERIFY2(!QFileInfo::exists(f.settingsFile()), "loading writes nothing");
}

void TestAppSettings::thresholdOverrides_data()
{
    QTest::addColumn<QByteArray>("usbDebugger");  // empty: no such element
    QTest::addColumn<QVector<int>>("expected");   // CPU overheat, red, yellow, GPU overheat, red, yellow

    const QVector<int> overrides{85, 80, 60, 95, 88, 66};
    const QVector<int> none(6, 0);
    QTest::newRow("on") << QByteArray("true") << overrides;
    QTest::newRow("on, written as 1") << QByteArray("1") << overrides;
    QTest::newRow("off") << QByteArray("false") << none;
    QTest::newRow("absent") << QByteArray() << none;
    QTest::newRow("not a boolean") << QByteArray("sometimes") << none;
}

void TestAppSettings::thresholdOverrides()
{
    QFETCH(QByteArray, usbDebugger);
    QFETCH(QVector<int>, expected);

    Fixture f;
    QByteArray values = value("CPU_NormalColor", "40") + value("CPU_OverHeating", "85")
                        + value("CPU_RedColor", "80") + value("CPU_YellowColor", "60")
                        + value("GPU_NormalColor", "45") + value("GPU_OverHeating", "95")
                        + value("GPU_RedColor", "88") + value("GPU_YellowColor", "66");
    // Just UsbDebugger differs between the rows. The thresholds are in the file each time, so the
    // expected zeros show that they are ignored while the switch is off, missing or not a boolean.
    if (!usbDebugger.isEmpty())
        values += value("UsbDebugger", usbDebugger);
    writeFile(f.settingsFile(), settingsDocument(values));

    const auto settings = f.open();
    // The expected flag is derived from the thresholds: six zeros mean off. A new row with the
    // switch on therefore needs at least one threshold other than 0.
    QCOMPARE(settings->usbDebugger(), expected != QVector<int>(6, 0));
    const QVector<int> actual{settings->cpuOverheatThreshold(), settings->cpuRedThreshold(),
                              settings->cpuYellowThreshold(),   settings->gpuOverheatThreshold(),
                              settings->gpuRedThreshold(),      settings->gpuYellowThreshold()};
    QCOMPARE(actual, expected);
}

void TestAppSettings::debuggerSwitchFromTheEnvironment_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("debuggerMode");

    QTest::newRow("absent") << false << QByteArray() << false;
    QTest::newRow("1") << true << QByteArray("1") << true;
    QTest::newRow("true") << true << QByteArray("true") << true;
    QTest::newRow("TRUE with blanks around") << true << QByteArray("  TRUE \t") << true;
    QTest::newRow("yes") << true << QByteArray("yes") << false;
    QTest::newRow("0") << true << QByteArray("0") << false;
    QTest::newRow("empty") << true << QByteArray("") << false;
    // Ten blanks, four letters and one blank make 15 characters, read as true. One more blank
    // makes 16 and the switch stays off, so the limit counts the blanks as well.
    QTest::newRow("15 characters") << true << QByteArray("          true ") << true;
    QTest::newRow("16 characters read as empty") << true << QByteArray("           true ") << false;
}

void TestAppSettings::debuggerSwitchFromTheEnvironment()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, text);
    QFETCH(bool, debuggerMode);

    if (set)
        qputenv("VORLANT_DEBUGGER", text);
    Fixture f;
    QCOMPARE(f.open()->debuggerMode(), debuggerMode);
}

void TestAppSettings::lastCheckDayInWords()
{
    Fixture f;
    // A default-constructed QLocale copies the current default. That is put back before the first
    // QCOMPARE, because a failing one returns at once and would leave later tests with the US
    // locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto settings = f.open();
    const QString day = settings->swLastCheckDay();
    QLocale::setDefault(previous);

    QCOMPARE(day, QStringLiteral("Monday, February 9, 2026"));
    QCOMPARE(settings->property("swVersionLastCheck").toDate(), kToday);
}

void TestAppSettings::saveWritesTheGoldenFile()
{
    Fixture f;
    const auto settings = f.open();
    settings->setSystemValue(3);
    settings->save();

    // Compares the whole text, so a change to the order, the layout, the version or kToday also
    // needs a new golden file.
    QCOMPARE(readFile(f.settingsFile()), readFile(QFINDTESTDATA("data/PellixDashboard.xml")));
    QCOMPARE(f.configFiles(), QStringList{QStringLiteral("PellixDashboard.xml")});
}

void TestAppSettings::saveKeepsUsbDebuggerOnlyWhenOn_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("kept");

    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("not a boolean") << QByteArray("maybe") << false;
}

void TestAppSettings::saveKeepsUsbDebuggerOnlyWhenOn()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, kept);

    Fixture f;
    const QByteArray serverUrl = value("SoftwareUpdate/ServerUrl", "https://mirror.example/software/Pellix_Dashboard");
    writeFile(f.settingsFile(), settingsDocument(value("CPU_OverHeating", "85") + serverUrl
                                                 + value("SoftwareUpdate/SystemValue", "4")
                                                 + value("UsbDebugger", before)));
    f.open()->save();

    // The names come out in alphabetical order, with LastCheckDate and Version added, which the
    // input lacks. CPU_OverHeating stays even in the rows where the switch is off and the
    // threshold has no effect.
    QByteArray expected = value("CPU_OverHeating", "85") + value("SoftwareUpdate/LastCheckDate", "2026-02-09")
                          + serverUrl + value("SoftwareUpdate/SystemValue", "4")
                          + value("SoftwareUpdate/Version", "3.3.16");
    if (kept)
        expected += value("UsbDebugger", before);
    QCOMPARE(readFile(f.settingsFile()), settingsDocument(expected));
    QCOMPARE(f.open()->serverUrl(), QStringLiteral("https://mirror.example/software/Pellix_Dashboard"));
}

void TestAppSettings::nativeValuesSurviveARestart()
{
    Fixture f;
    {
        const auto settings = f.open();
        // Both values are the opposite of the defaults, so the second object cannot pass the
        // checks below by falling back to them.
        settings->setAutoCheckUpdate(false);
        settings->setInstalling(true);
        QVERIFY2(!QFileInfo::exists(f.nativeStore()), "changes stay in memory until save()");
        settings->save();
    }
    const auto settings = f.open();
    QVERIFY(!settings->isAutoCheckUpdate());
    QVERIFY(settings->installing());
    // A plain QSettings reads the store here, which pins the key names and the INI format on disk
    // and not just what AppSettings reads back.
    QSettings native(f.nativeStore(), QSettings::IniFormat);
    QCOMPARE(native.value(QStringLiteral("AutoCheckUpdate")).toBool(), false);
    QCOMPARE(native.value(QStringLiteral("Installing")).toBool(), true);
}

void TestAppSettings::unreadableFileIsMovedAsideBeforeSaving_data()
{
    QTest::addColumn<QByteArray>("content");

    // Valid as it stands, with values that differ from the defaults (4, true, 85), so a partly
    // read file would show in the checks of the test.
    const QByteArray full = settingsDocument(value("SoftwareUpdate/SystemValue", "4") + value("UsbDebugger", "true")
                                             + value("CPU_OverHeating", "85"));
    QTest::newRow("not well-formed") << QByteArray("<settings><value name=\"UsbDebugger\">true</settings>");
    QTest::newRow("empty") << QByteArray();
    // The 30 bytes are the 12 of the closing settings line and 18 of the line before, so the text
    // stops inside a name, after CPU_OverHe. The two values ahead of it are complete, yet must not
    // be used.
    QTest::newRow("truncated") << full.left(full.size() - 30);
    QTest::newRow("not XML") << QByteArray("[General]\nUsbDebugger=true\n");
    QTest::newRow("no settings element") << QByteArray("<?xml version=\"1.0\"?><other/>");
    // Refused before its depth runs the stack out, like any other unreadable file.
    QTest::newRow("groups nested 100,000 deep")
        << settingsDocument(value("SoftwareUpdate/SystemValue", "4") + value("UsbDebugger", "true")
                            + value("CPU_OverHeating", "85") + QByteArray("<group name=\"g\">").repeated(100000)
                            + QByteArray("</group>").repeated(100000));
    // Blanks after the root element are allowed in XML, so only the size can rule this file out:
    // it is longer than kMaxFileBytes by the length of "full".
    QTest::newRow("well-formed, past the size bound")
        << full + QByteArray(int(SettingsXmlFormat::kMaxFileBytes), ' ');
}

void TestAppSettings::unreadableFileIsMovedAsideBeforeSaving()
{
    QFETCH(QByteArray, content);

    Fixture f;
    writeFile(f.settingsFile(), content);
    const auto settings = f.open();

    QVERIFY(settings->settingsFileUnreadable());
    QVERIFY(!settings->usbDebugger());
    QCOMPARE(settings->systemValue(), 0);
    QCOMPARE(settings->cpuOverheatThreshold(), 0);
    QCOMPARE(settings->lastCheckDate(), kToday);
    QCOMPARE(readFile(f.settingsFile()), content);

    settings->setSystemValue(3);
    // Has to come before save(). It is a check too: the test fails if the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unreadable settings file kept as .*\\.bad$")));
    settings->save();

    QCOMPARE(readFile(f.settingsFile() + ".bad"), content);
    // The golden file of saveWritesTheGoldenFile() fits here because both tests start from
    // defaults and set just the system value to 3. Nothing from the unreadable file gets through.
    QCOMPARE(readFile(f.settingsFile()), readFile(QFINDTESTDATA("data/PellixDashboard.xml")));
    QVERIFY(!settings->settingsFileUnreadable());
    QCOMPARE(f.configFiles(), (QStringList{"PellixDashboard.xml", "PellixDashboard.xml.bad"}));
}

void TestAppSettings::movedAsideFilesAreNotOverwritten()
{
    Fixture f;
    writeFile(f.settingsFile() + ".bad", "first");
    writeFile(f.settingsFile(), "second");
    // The name .bad is taken, so "second" is kept as .bad.1. In the next round .bad.1 is taken
    // too, and "third" goes to .bad.2.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\.bad\\.1$")));
    f.open()->save();
    writeFile(f.settingsFile(), "third");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\.bad\\.2$")));
    f.open()->save();

    QCOMPARE(readFile(f.settingsFile() + ".bad"), QByteArray("first"));
    QCOMPARE(readFile(f.settingsFile() + ".bad.1"), QByteArray("second"));
    QCOMPARE(readFile(f.settingsFile() + ".bad.2"), QByteArray("third"));
    QVERIFY(readFile(f.settingsFile()).startsWith("<?xml"));
}

void TestAppSettings::valuesOfTheWrongKindFallBackToDefaults()
{
    Fixture f;
    // A bad value spoils only itself, and the file still counts as readable. UsbDebugger has to be
    // true, because with it off the thresholds would be 0 whatever the file said. "9x" must give
    // 0, not 9.
    writeFile(f.settingsFile(),
              settingsDocument(value("CPU_OverHeating", "hot") + value("GPU_RedColor", "9x")
                               + value("SoftwareUpdate/LastCheckDate", "yesterday")
                               + value("SoftwareUpdate/ServerUrl", "")
                               + value("SoftwareUpdate/SystemValue", "three") + value("UsbDebugger", "true")));
    writeFile(f.nativeStore(), "[General]\nAutoCheckUpdate=perhaps\nInstalling=@Invalid()\n");
    const auto settings = f.open();

    QVERIFY(!settings->settingsFileUnreadable());
    QVERIFY(settings->usbDebugger());
    QCOMPARE(settings->cpuOverheatThreshold(), 0);
    QCOMPARE(settings->gpuRedThreshold(), 0);
    QCOMPARE(settings->lastCheckDate(), kToday);
    QVERIFY(settings->serverUrl().endsWith(QLatin1String("/software/Pellix_Dashboard")));
    QCOMPARE(settings->systemValue(), 0);
    QVERIFY(settings->isAutoCheckUpdate());
    QVERIFY(!settings->installing());
}

void TestAppSettings::settersNotifyOnlyOnChange()
{
    Fixture f;
    const auto settings = f.open();
    QSignalSpy systemValue(settings.get(), &AppSettings::systemValueChanged);
    QSignalSpy autoCheck(settings.get(), &AppSettings::isAutoCheckUpdateChanged);
    QSignalSpy updateState(settings.get(), &AppSettings::updateStateChanged);
    QSignalSpy otherGpu(settings.get(), &AppSettings::otherGpuChanged);
    QSignalSpy deviceName(settings.get(), &AppSettings::deviceNameChanged);
    QSignalSpy devicePid(settings.get(), &AppSettings::devicePIDChanged);

    // 0 is the value already held, the first 3 is a change and the second is not, so three calls
    // make one signal.
    settings->setSystemValue(0);
    settings->setSystemValue(3);
    settings->setSystemValue(3);
    settings->setAutoCheckUpdate(true);
    // setProperty() returns true just for a property declared in the class, so these calls check
    // the property names and that they can be written.
    QVERIFY(settings->setProperty("autoCheckUpdate", false));
    settings->setUpdateState(QStringLiteral("CheckForUpdate"));
    QVERIFY(settings->setProperty("updateState", QStringLiteral("Downloading")));
    QVERIFY(settings->setProperty("isOtherGpus", true));
    settings->setIsOtherGpus(true);
    // The exception to the rule: setDeviceInfo() signals on each call, so two calls with equal
    // values give a count of 2 for both signals.
    settings->setDeviceInfo(QStringLiteral("Velmora"), QStringLiteral("0D27"));
    settings->setDeviceInfo(QStringLiteral("Velmora"), QStringLiteral("0D27"));

    QCOMPARE(systemValue.count(), 1);
    QCOMPARE(autoCheck.count(), 1);
    QCOMPARE(updateState.count(), 1);
    QCOMPARE(otherGpu.count(), 1);
    QCOMPARE(deviceName.count(), 2);
    QCOMPARE(devicePid.count(), 2);
    QCOMPARE(settings->systemValue(), 3);
    QVERIFY(!settings->isAutoCheckUpdate());
    QCOMPARE(settings->getUpdateState(), QStringLiteral("Downloading"));
    QVERIFY(settings->isOtherGpus());
    QCOMPARE(settings->property("deviceName").toString(), QStringLiteral("Velmora"));
    QCOMPARE(settings->property("devicePID").toString(), QStringLiteral("0D27"));
}

void TestAppSettings::scaleFactorWithoutAScreen()
{
    Fixture f;
    // A plain string must match the whole message, and the test fails if the warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, "Failed to get DPI for monitor. Using default scale factor of 1.0.");
    QCOMPARE(f.open()->getWindowsScaleFactor(), 1.0f);
}

void TestAppSettings::dataFolder_data()
{
    QTest::addColumn<QByteArray>("appData");
    QTest::addColumn<QByteArray>("xdgDataHome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("AppData first") << QByteArray("/a/Roaming") << QByteArray("/x/share")
                                   << "/a/Roaming/Vorlant/Pellix Dashboard";
    QTest::newRow("then XDG_DATA_HOME") << QByteArray() << QByteArray("/x/share")
                                        << "/x/share/Vorlant/Pellix Dashboard";
    QTest::newRow("then the home folder") << QByteArray() << QByteArray()
                                          << "/home/someone/.local/share/Vorlant/Pellix Dashboard";
}

void TestAppSettings::dataFolder()
{
    QFETCH(QByteArray, appData);
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QString, expected);

    // The old values are put back before QCOMPARE, which returns early on a failure and would
    // leave later tests with the changed environment.
    const QByteArray home = qgetenv("HOME");
    const QByteArray oldAppData = qgetenv("AppData");
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", "/home/someone");
    appData.isEmpty() ? qunsetenv("AppData") : qputenv("AppData", appData);
    xdgDataHome.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", xdgDataHome);
    const QString folder = dashboardDataFolder();
    qputenv("HOME", home);
    oldAppData.isEmpty() ? qunsetenv("AppData") : qputenv("AppData", oldAppData);
    oldXdg.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldXdg);

    QCOMPARE(folder, expected);
}

void TestAppSettings::singletonUsesTheUsersDataFolder()
{
    QTemporaryDir appData;
    QVERIFY(appData.isValid());
    // The first call of instance() in the process settles the folder, so the variable must be set
    // before it, and no test that runs earlier may call instance().
    qputenv("AppData", appData.path().toUtf8());
    AppSettings *settings = AppSettings::instance();
    qunsetenv("AppData");

    QCOMPARE(AppSettings::instance(), settings);
    QCOMPARE(settings->dataDirectory(), appData.path() + "/Vorlant/Pellix Dashboard");
    QVERIFY(QFileInfo(appData.path() + "/Vorlant/Pellix Dashboard/config").isDir());
}

// Creates a QCoreApplication without any screen, which scaleFactorWithoutAScreen() depends on.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
