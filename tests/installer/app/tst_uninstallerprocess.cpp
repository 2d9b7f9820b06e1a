// The Uninstaller as a user meets it, on a real X display: the product is installed into
// a system of its own through the setup library, the installed copy of the built
// Uninstaller is started there and driven by mouse clicks, and what is left of that
// system is checked once the program and its self-delete script have ended.

#include "installerrig.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

#include <csignal>
#include <set>
#include <sys/types.h>

namespace {

constexpr int kTitleBarHeight = 40;
// The band at the bottom of the window where a page keeps its buttons.
constexpr int kButtonBandHeight = 110;
// The title bar's close button, from the window's top right corner.
const QPoint kCloseButtonFromTopRight(20, 20);

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The accent colour of the step-forward buttons and the success headline, or its hovered shade.
bool isAccent(QColor color)
{
    return color.red() > 150 && color.green() > 150 && color.blue() < 90 && qAbs(color.red() - color.green()) < 40;
}

// The white of the title and the texts.
bool isWhite(QColor color)
{
    return color.red() > 200 && color.green() > 200 && color.blue() > 200;
}

// The red of the warning sign.
bool isWarningRed(QColor color)
{
    return color.red() > 200 && color.green() < 110 && color.blue() < 110;
}

// The bounds of the pixels of that kind inside area (none for a few stray ones), and how
// many there are.
QRect boundsOf(const QImage &image, QRect area, bool (*kind)(QColor), int *count = nullptr)
{
    area &= image.rect();
    QRect bounds;
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (kind(image.pixelColor(x, y))) {
                bounds |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    }
    if (count)
        *count = found;
    return found >= 50 ? bounds : QRect();
}

int countOf(const QImage &image, const QRect &area, bool (*kind)(QColor))
{
    int count = 0;
    boundsOf(image, area, kind, &count);
    return count;
}

// What the window shows, told apart by its colours.
enum class Page { Unknown, Uninstall, Progress, Success, Failure };

QRect buttonBand(const QImage &window)
{
    return QRect(0, window.height() - kButtonBandHeight, window.width(), kButtonBandHeight);
}

// The page area between the title bar and the button band.
QRect middle(const QImage &window)
{
    return QRect(0, kTitleBarHeight, window.width(), window.height() - kTitleBarHeight - kButtonBandHeight);
}

Page pageShown(const QImage &window)
{
    // Nothing drawn yet: no title.
    if (window.isNull() || countOf(window, QRect(0, 0, window.width(), kTitleBarHeight), isWhite) < 50)
        return Page::Unknown;
    const QRect centre = middle(window).adjusted(window.width() / 3, 0, -window.width() / 3, 0);
    const QRect leftEdge = middle(window).adjusted(0, 0, -(window.width() - 150), 0);
    // Only the progress page has no step-forward button.
    if (boundsOf(window, buttonBand(window), isAccent).isNull())
        return Page::Progress;
    // The uninstall page's warning sits at the left; the result's sign and headline in the centre.
    if (countOf(window, leftEdge, isWarningRed) >= 50)
        return Page::Uninstall;
    if (countOf(window, centre, isAccent) >= 50)
        return Page::Success;
    if (countOf(window, centre, isWarningRed) >= 50)
        return Page::Failure;
    return Page::Unknown;
}

const char *pageName(Page page)
{
    switch (page) {
    case Page::Uninstall: return "uninstall";
    case Page::Progress: return "progress";
    case Page::Success: return "finished";
    case Page::Failure: return "failed";
    case Page::Unknown: break;
    }
    return "unknown";
}

// The ids of every process whose command line names something below folder.
QList<qint64> processesUsing(const QString &folder)
{
    QList<qint64> pids;
    const QByteArray wanted = QFile::encodeName(folder) + '/';
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && pid != QCoreApplication::applicationPid()
            && readFile(QStringLiteral("/proc/%1/cmdline").arg(entry)).contains(wanted))
            pids << pid;
    }
    return pids;
}

} // namespace

class TestUninstallerProcess : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void removesTheProductAndShowsSuccess_data();
    void removesTheProductAndShowsSuccess();
    void failingStepShowsTheFailureForm();

private:
    // Installs the product with the built Uninstaller through the library, and puts the
    // user's files and a running service beside it.
    void installProduct(const QString &language);
    // A copy of sleep named Airloom at path, running.
    QProcess *startService(const QString &path);
    // Starts the installed Uninstaller and waits for its window.
    void startUninstaller();
    QImage grab() const;
    QImage saveScreenshot(const QImage &image, const QString &name) const;
    // Waits for the page, taking a screenshot of every page passed on the way; the last one.
    QImage waitForPage(Page page, int timeoutMs);
    void click(const QPoint &point) const;
    // Clicks the accented button in the area.
    void clickAccentButton(const QImage &window, const QRect &area);
    // After the program has ended: its script removes the install folder and ends.
    void verifyInstallFolderGoes();

    std::unique_ptr<InstallerRig> m_rig;
    std::unique_ptr<QProcess> m_uninstaller;
    std::vector<std::unique_ptr<QProcess>> m_services;
    QString m_window;
    QString m_language;
    std::set<Page> m_shot; // the pages of which a screenshot was taken
};

void TestUninstallerProcess::init()
{
    m_rig = std::make_unique<InstallerRig>();
    m_rig->setUp(QStringLiteral(UNINSTALLER_PATH));
}

void TestUninstallerProcess::cleanup()
{
    if (m_uninstaller) {
        m_uninstaller->kill();
        m_uninstaller->waitForFinished(5000);
        m_uninstaller.reset();
    }
    for (auto &service : m_services) {
        service->kill();
        service->waitForFinished(5000);
    }
    m_services.clear();
    // What the program left running below the test's folder (its self-delete script).
    if (m_rig) {
        for (qint64 pid : processesUsing(m_rig->dir.path()))
            ::kill(pid_t(pid), SIGKILL);
    }
    m_rig.reset();
    m_window.clear();
    m_shot.clear();
}

void TestUninstallerProcess::installProduct(const QString &language)
{
    TestWorker worker(*m_rig, InstallationController::ModeInstall);
    QCOMPARE(worker.run(), int(InstallationController::ERR_NONE));
    m_rig->clearLogs();
    const QString target = m_rig->target();
    QVERIFY(QFileInfo(target + "/Uninstaller").size() > 1000000);

    // The dashboard's settings name the language; its update flags go, other settings stay.
    writeFile(m_rig->appData() + "/Vorlant/Pellix Dashboard/config/Vorlant/PellixDashboard.xml",
              settingsDocument({{"Language/Current", language.toUtf8()}}));
    writeFile(m_rig->appData() + "/Vorlant/Other Product/keep", "k");
    writeFile(m_rig->path("home/.config/Vorlant/PellixDashboard.conf"),
              "[General]\nAutoCheckUpdate=true\nInstalling=true\nTheme=dark\n");
    for (const char *cache : {"PellixDashboard", "PellixInstaller", "Uninstaller", "Unrelated"})
        writeFile(m_rig->localAppData() + "/" + cache + "/file", "c");

    // The running service, and a program of the same name outside the system, which
    // the removal must leave alone.
    QVERIFY(QFile::remove(target + "/Airloom"));
    QVERIFY(startService(target + "/Airloom"));
    QVERIFY(startService(m_rig->path("system-neighbour/Airloom")));
    // The dashboard takes its time to quit, so the progress page shows for a while.
    m_rig->setFake(QStringLiteral("dashboard-slow"), true);
}

QProcess *TestUninstallerProcess::startService(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), path))
        return nullptr;
    auto service = std::make_unique<QProcess>();
    service->start(path, {QStringLiteral("300")});
    if (!service->waitForStarted(5000))
        return nullptr;
    m_services.push_back(std::move(service));
    return m_services.back().get();
}

void TestUninstallerProcess::startUninstaller()
{
    const QString runtime = m_rig->path("runtime");
    const QString temp = m_rig->path("tmp");
    QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(temp));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The rig's environment (system root, home, data folders, fake systemctl first).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("TMPDIR"), temp);
    // Font caches go elsewhere than the product's cache folders.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_rig->path("xdg-cache"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));

    m_uninstaller = std::make_unique<QProcess>();
    m_uninstaller->setProcessEnvironment(environment);
    m_uninstaller->setProcessChannelMode(QProcess::ForwardedChannels);
    m_uninstaller->start(m_rig->target() + "/Uninstaller", QStringList());
    QVERIFY(m_uninstaller->waitForStarted(5000));

    QDeadlineTimer deadline(20000);
    while (m_window.isEmpty() && !deadline.hasExpired() && m_uninstaller->state() == QProcess::Running) {
        m_window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Pellix Dashboard Uninstaller$")})
                       .section(QLatin1Char('\n'), 0, 0);
        if (m_window.isEmpty())
            QTest::qWait(100);
    }
    QVERIFY2(!m_window.isEmpty(), "the Uninstaller showed no window");
    QCOMPARE(xdotool({QStringLiteral("getwindowpid"), m_window}).toLongLong(), m_uninstaller->processId());
}

QImage TestUninstallerProcess::grab() const
{
    return QGuiApplication::primaryScreen()->grabWindow(m_window.toULongLong()).toImage();
}

QImage TestUninstallerProcess::saveScreenshot(const QImage &image, const QString &name) const
{
    const QString path = QDir(QStringLiteral(SCREENSHOT_DIR))
                             .filePath(QStringLiteral("uninstaller-%1-%2.png").arg(m_language, name));
    image.save(path);
    qInfo("Screenshot: %s", qPrintable(path));
    return image;
}

QImage TestUninstallerProcess::waitForPage(Page page, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    Page shown = Page::Unknown;
    QImage image;
    QElapsedTimer onPage;
    while (!deadline.hasExpired()) {
        image = grab();
        const Page now = pageShown(image);
        if (now != shown) {
            shown = now;
            onPage.start();
        }
        // A page counts once it has been drawn still for a moment: the window may be
        // between two frames when it is grabbed.
        if (shown != Page::Unknown && onPage.elapsed() >= 400 && !m_shot.count(shown)) {
            saveScreenshot(image, QString::fromLatin1(pageName(shown)));
            m_shot.insert(shown);
        }
        if (shown == page && m_shot.count(page))
            return image;
        QTest::qWait(100);
    }
    saveScreenshot(image, QStringLiteral("timeout"));
    return QImage();
}

void TestUninstallerProcess::click(const QPoint &point) const
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(point.x()),
             QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void TestUninstallerProcess::clickAccentButton(const QImage &window, const QRect &area)
{
    const QRect button = boundsOf(window, area, isAccent);
    QVERIFY2(!button.isNull(), "no accented button");
    QVERIFY2(button.width() >= 100 && button.height() >= 30, "the accented area is no button");
    click(button.center());
}

void TestUninstallerProcess::verifyInstallFolderGoes()
{
    QVERIFY(m_uninstaller->waitForFinished(15000));
    QCOMPARE(m_uninstaller->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_uninstaller->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_rig->target()), 20000);
    QVERIFY(QFileInfo::exists(m_rig->root() + "/opt/Vorlant"));
    // The script has removed itself and its folder, and nothing of the run still runs.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(m_rig->path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList(), 10000);
    QList<qint64> ours;
    for (const auto &service : m_services)
        ours << service->processId();
    QTRY_COMPARE_WITH_TIMEOUT(processesUsing(m_rig->root()), QList<qint64>(), 10000);
    for (qint64 pid : processesUsing(m_rig->dir.path()))
        QVERIFY2(ours.contains(pid), qPrintable(QStringLiteral("process %1 left behind").arg(pid)));
}

void TestUninstallerProcess::removesTheProductAndShowsSuccess_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en_US");
    QTest::newRow("French") << QStringLiteral("fr_FR");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP");
}

void TestUninstallerProcess::removesTheProductAndShowsSuccess()
{
    QFETCH(QString, language);
    m_language = language;
    installProduct(language);
    if (QTest::currentTestFailed())
        return;
    QProcess *service = m_services.at(0).get();
    QProcess *neighbour = m_services.at(1).get();
    startUninstaller();
    if (QTest::currentTestFailed())
        return;

    const QImage uninstallPage = waitForPage(Page::Uninstall, 15000);
    QVERIFY2(!uninstallPage.isNull(), "no uninstall page");
    QCOMPARE(uninstallPage.size(), QSize(1000, 562));
    // Nothing is touched before the user agrees.
    QVERIFY(QFileInfo::exists(m_rig->target() + "/PellixDashboard"));
    QCOMPARE(service->state(), QProcess::Running);
    clickAccentButton(uninstallPage, buttonBand(uninstallPage));

    const QImage finished = waitForPage(Page::Success, 30000);
    QVERIFY2(!finished.isNull(), "no success page after the removal");
    QVERIFY2(m_shot.count(Page::Progress), "the progress page was never seen");

    // The removal is done, while the uninstaller itself still runs from its folder.
    QCOMPARE(InstallerRig::filesBelow(m_rig->target()), QStringList({"Uninstaller"}));
    QTRY_COMPARE_WITH_TIMEOUT(service->state(), QProcess::NotRunning, 5000);
    QCOMPARE(service->exitStatus(), QProcess::CrashExit);
    QCOMPARE(neighbour->state(), QProcess::Running);
    QCOMPARE(m_rig->log("dashboard"), QStringList({"--quit"}));
    QCOMPARE(m_rig->log("systemctl"), QStringList({"disable Airloom.service", "daemon-reload"}));
    QVERIFY(!SystemRegistry(m_rig->registryFile()).hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard"));
    QCOMPARE(InstallerRig::filesBelow(m_rig->path("home/Desktop")), QStringList());
    QSettings dashboardFlags(m_rig->path("home/.config/Vorlant/PellixDashboard.conf"), QSettings::IniFormat);
    QCOMPARE(dashboardFlags.allKeys(), QStringList({"Theme"}));

    // Finish takes the dashboard's settings and the caches along, then the program ends.
    clickAccentButton(finished, buttonBand(finished));
    verifyInstallFolderGoes();
    QCOMPARE(neighbour->state(), QProcess::Running);

    // What stays: the usage-data consent in the system store, and what is not the product's.
    QCOMPARE(InstallerRig::filesBelow(m_rig->root()), QStringList({"etc/pellix/hklm.ini"}));
    QSettings store(m_rig->registryFile(), QSettings::IniFormat);
    QCOMPARE(store.allKeys(), QStringList({"SOFTWARE/Vorlant/Pellix Dashboard/Privacy/DataSharingEnabled",
                                           "SOFTWARE/Vorlant/Pellix Dashboard/Privacy/DataSharingEnabledTimestamp",
                                           "SOFTWARE/Vorlant/Pellix Dashboard/Privacy/mpid"}));
    QCOMPARE(InstallerRig::filesBelow(m_rig->appData()), QStringList({"Vorlant/Other Product/keep"}));
    QCOMPARE(InstallerRig::filesBelow(m_rig->localAppData()), QStringList({"Unrelated/file"}));
}

void TestUninstallerProcess::failingStepShowsTheFailureForm()
{
    m_language = QStringLiteral("en_US");
    installProduct(m_language);
    if (QTest::currentTestFailed())
        return;
    m_rig->setFake(QStringLiteral("systemctl-fails"), true);
    startUninstaller();
    if (QTest::currentTestFailed())
        return;

    const QImage uninstallPage = waitForPage(Page::Uninstall, 15000);
    QVERIFY2(!uninstallPage.isNull(), "no uninstall page");
    clickAccentButton(uninstallPage, buttonBand(uninstallPage));
    const QImage failed = waitForPage(Page::Failure, 30000);
    QVERIFY2(!failed.isNull(), "no failure page after systemd refused the service's removal");
    QCOMPARE(countOf(failed, middle(failed), isAccent), 0);

    // The rest of the removal went on: the unit file went even though systemd said no.
    QVERIFY(!QFileInfo::exists(m_rig->unitFile()));
    QCOMPARE(InstallerRig::filesBelow(m_rig->target()), QStringList({"Uninstaller"}));

    // The title bar's close button asks first; Yes leaves as Finish does.
    click(QPoint(failed.width() - kCloseButtonFromTopRight.x(), kCloseButtonFromTopRight.y()));
    QImage overlay;
    const auto overlayShown = [&] {
        overlay = grab();
        return !boundsOf(overlay, middle(overlay), isAccent).isNull();
    };
    QTRY_VERIFY_WITH_TIMEOUT(overlayShown(), 5000);
    // Drawn whole before it is clicked: unchanged for a moment, as a page counts.
    QElapsedTimer still;
    still.start();
    const auto overlayStill = [&] {
        const QImage previous = overlay;
        overlay = grab();
        if (overlay != previous)
            still.restart();
        return still.elapsed() >= 400;
    };
    QTRY_VERIFY_WITH_TIMEOUT(overlayStill(), 5000);
    saveScreenshot(overlay, QStringLiteral("close-overlay"));
    QCOMPARE(m_uninstaller->state(), QProcess::Running);
    clickAccentButton(overlay, middle(overlay));
    verifyInstallFolderGoes();

    // A failed removal keeps the dashboard's settings; the caches go all the same.
    QCOMPARE(InstallerRig::filesBelow(m_rig->appData()),
             QStringList({"Vorlant/Other Product/keep", "Vorlant/Pellix Dashboard/config/Vorlant/PellixDashboard.xml"}));
    QCOMPARE(InstallerRig::filesBelow(m_rig->localAppData()), QStringList({"Unrelated/file"}));
    QCOMPARE(InstallerRig::filesBelow(m_rig->root()), QStringList({"etc/pellix/hklm.ini"}));
}

QTEST_MAIN(TestUninstallerProcess)
#include "tst_uninstallerprocess.moc"
