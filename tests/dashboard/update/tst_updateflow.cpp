// The update check, download and install of AppSettings against a local HTTPS update
// server (tests/support/updateserver.py) over real sockets.

#include "settings/appsettings.h"
#include "testfiles.h"
#include "update/downloader.h"
#include "update/manifestreader.h"
#include "updateserver.h"

#include <QBuffer>
#include <QJsonArray>
#include <QSettings>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString kManifestName = QStringLiteral("PellixDashboardVersion3.xml");
// Relative to the server's base URL, as a manifest entry gives it; the signature covers this text.
const QString kInstallerUrl = QStringLiteral("Setup/3.4.0/setup.sh");
// Short, so that the rows with a stalling server end well within kWaitMs.
constexpr int kTransferTimeoutMs = 1000;
constexpr int kWaitMs = 15000;
// How long the application loop runs after an install that must not quit.
constexpr int kQuitGraceMs = 300;
// Must differ from 0, the code with which quit() ends the event loop.
constexpr int kNoQuit = 3;

QString manifestPath()
{
    return UpdateServer::path(kManifestName);
}

QString installerPath()
{
    return UpdateServer::path(kInstallerUrl);
}

// A request as the server's log lists it. The listener's name comes first, so a request that
// reached the plain http port cannot pass for an https one.
QString get(const QString &path, const QString &listener = QStringLiteral("https"))
{
    return listener + QStringLiteral(" GET ") + path;
}

// toHex() gives lower-case digits, the form the check demands: a digest in upper case is refused.
QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QJsonObject body(const QByteArray &text)
{
    return QJsonObject{{QStringLiteral("body"), QString::fromUtf8(text)}};
}

// A route that serves the file at path; more adds options such as "stall" or "cut". The path is
// inserted last and so wins over a "file" key in more.
QJsonObject file(const QString &path, const QJsonObject &more = {})
{
    QJsonObject route = more;
    route.insert(QStringLiteral("file"), path);
    return route;
}

QJsonObject redirect(const QString &url)
{
    return QJsonObject{{QStringLiteral("redirect"), url}};
}

// On a key that both have, the value from more wins; startStalledDownload() relies on this to
// replace the installer's route.
QJsonObject merged(QJsonObject routes, const QJsonObject &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        routes.insert(it.key(), it.value());
    return routes;
}

// What entry() puts into the Signature attribute: a signature by the server's own key, none, bytes
// that are no signature, or one by another key.
enum class Signing { Good, Missing, Garbage, Foreign };

// Runs call from the application's event loop; true when it asked the application to quit.
bool quitsTheApplication(const std::function<void()> &call)
{
    // Delayed until exec() runs, since a quit() before the loop has started would have no effect.
    QTimer::singleShot(0, call);
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, [] { QCoreApplication::exit(kNoQuit); });
    // The way out when call does not quit: the loop then ends with kNoQuit instead of running on.
    grace.start(kQuitGraceMs);
    return QCoreApplication::exec() == 0;
}

// Swaps a file for another as soon as a reader has read it through and closed it: what a
// process of the same user can do between the check of a file and its start. Watches
// on a thread of its own, since the reader may not return to its event loop in between.
class SwapAfterRead
{
public:
    // The watch is in place before the constructor returns, so a read that begins afterwards
    // cannot be missed. IN_CLOEXEC keeps the descriptor from programs started meanwhile.
    SwapAfterRead(const QString &path, const QString &replacement)
        : m_path(QFile::encodeName(path))
        , m_replacement(QFile::encodeName(replacement))
        , m_inotify(inotify_init1(IN_CLOEXEC))
    {
        // IN_CLOSE_NOWRITE reports the close of a file that was open for reading. If either
        // inotify call fails, no thread starts and isWatching() tells the test so.
        if (m_inotify >= 0 && inotify_add_watch(m_inotify, m_path.constData(), IN_CLOSE_NOWRITE) >= 0)
            m_thread = std::thread([this] { watch(); });
    }
    ~SwapAfterRead()
    {
        // Destroying a thread that is still joinable would end the program. The join comes before
        // the close, so the descriptor stays valid while poll() uses it, and it takes kWaitMs at
        // most.
        if (m_thread.joinable())
            m_thread.join();
        if (m_inotify >= 0)
            ::close(m_inotify);
    }
    // Holds from a successful setup until swapped() has joined the thread, so ask before that.
    bool isWatching() const { return m_thread.joinable(); }
    // Waits for the swap; true when it happened.
    bool swapped()
    {
        // The join also orders the threads: m_swapped is read after watch() has written it, so it
        // needs no lock.
        if (m_thread.joinable())
            m_thread.join();
        return m_swapped;
    }

private:
    void watch()
    {
        pollfd ready{m_inotify, POLLIN, 0};
        // The first event is enough and is not read from the descriptor. rename() replaces the
        // path in one step, but works only within one file system; here both files lie below the
        // test's work folder. After a timeout m_swapped stays false.
        if (::poll(&ready, 1, kWaitMs) == 1)
            m_swapped = ::rename(m_replacement.constData(), m_path.constData()) == 0;
    }

    const QByteArray m_path;
    const QByteArray m_replacement;
    const int m_inotify;
    bool m_swapped = false;
    // Declared last, so the paths, the descriptor and m_swapped are initialised before the thread
    // can use them.
    std::thread m_thread;
};

} // namespace

// A dashboard whose settings point at the test server: its own data folder (with a
// blank in its name, as on every machine) and native store.
struct Dashboard {
    // Settings file and native store are written first, so that AppSettings finds them when it is
    // constructed. With installing set, it starts like a dashboard that had begun an installation
    // before it was closed.
    Dashboard(const UpdateServer &server, UpdateServer::Listener listener = UpdateServer::Https,
              bool trustTestCa = true, bool installing = false)
    {
        QVector<QPair<QByteArray, QByteArray>> values{{"SoftwareUpdate/ServerUrl", server.baseUrl(listener).toUtf8()},
                                                      {"SoftwareUpdate/PublicKey", server.publicKey()}};
        // Without this entry the server's certificate comes from an unknown authority, and the
        // connection ends before any request.
        if (trustTestCa)
            values.append({"SoftwareUpdate/CaCertificates", server.caFile().toUtf8()});
        writeFile(AppSettings::settingsFilePath(dataDirectory()), settingsDocument(values));
        {
            // The inner block destroys this object, which writes the value to disk, before
            // AppSettings gets the same path.
            QSettings native(nativeStore(), QSettings::IniFormat);
            native.setValue(QStringLiteral("Installing"), installing);
        }
        settings = std::make_unique<AppSettings>(dataDirectory(), nativeStore());
        // Replaces the default timeout; startStalledDownload() puts the default back.
        settings->downloader()->setTransferTimeout(kTransferTimeoutMs);
    }

    QString dataDirectory() const { return dir.filePath(QStringLiteral("Vorlant/Pellix Dashboard")); }
    QString nativeStore() const { return dir.filePath(QStringLiteral("native/PellixDashboard.ini")); }
    QString installer() const { return dataDirectory() + QStringLiteral("/installer/setup.sh"); }
    // Hidden files are listed as well, so a leftover cannot escape; subfolders are not. A folder
    // that does not exist gives an empty list.
    QStringList installerFolderFiles() const
    {
        return QDir(dataDirectory() + QStringLiteral("/installer")).entryList(QDir::Files | QDir::Hidden);
    }
    // Looks into the store instead of asking AppSettings, to show what a later start would find.
    // An absent key reads as false.
    bool storedInstalling() const
    {
        return QSettings(nativeStore(), QSettings::IniFormat).value(QStringLiteral("Installing")).toBool();
    }
    QString state() const { return settings->getUpdateState(); }

    // Checks and waits for the end of the check.
    void check()
    {
        // The spy exists before the check starts, so an early signal is counted too. On a timeout
        // the macro returns from this helper alone; the calling test goes on with its failure
        // recorded.
        QSignalSpy finished(settings.get(), &AppSettings::checkSwUpdateFinished);
        settings->checkForUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    }
    // Downloads the offered installer and waits for the end of the download.
    void download()
    {
        settings->downloadSwUpdates();
        // The state must change within the call itself. Otherwise the wait below would see a state
        // other than "Downloading" and end at once.
        QCOMPARE(state(), QStringLiteral("Downloading"));
        QTRY_VERIFY_WITH_TIMEOUT(state() != QLatin1String("Downloading"), kWaitMs);
    }

    // Declared before settings and therefore destroyed after it: the folder still exists while
    // AppSettings cleans up.
    QTemporaryDir dir;
    std::unique_ptr<AppSettings> settings;
};

class TestUpdateFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this before each data row too, but after the _data function, so routes have to
    // be set in the test itself.
    void init();
    void checkOffersOnlyTrustedNewerVersions_data();
    void checkOffersOnlyTrustedNewerVersions();
    void downloadKeepsOnlyTheSignedInstaller_data();
    void downloadKeepsOnlyTheSignedInstaller();
    void installStartsTheInstallerWithUpdateAndQuits();
    void installStartsTheInstallerThatWasVerified();
    void theStartedInstallerKnowsItsOwnPath();
    void installRefusesAnInstallerItCannotTrustOrStart_data();
    void installRefusesAnInstallerItCannotTrustOrStart();
    void checkAfterAnInstallationDecides_data();
    void checkAfterAnInstallationDecides();
    void aLaterCheckReplacesTheOffer_data();
    void aLaterCheckReplacesTheOffer();
    void checkAndCancelDuringADownload();
    void closingDuringADownloadLeavesNoPartialInstaller();
    void aStalledDownloadShowsTheBytesReceived();
    void downloaderRunsOneTransferAtATime();
    void downloaderCutsOffABodyPastItsBound_data();
    void downloaderCutsOffABodyPastItsBound();
    void downloaderReportsBytesBeforeAPause_data();
    void downloaderReportsBytesBeforeAPause();

private:
    // With signedVersion set, the signature covers that version while the entry shows the other:
    // an entry altered after signing.
    QByteArray entry(const QString &version, const QString &url, const QByteArray &sha256,
                     Signing signing = Signing::Good, const QString &signedVersion = QString()) const;
    // The server offers 3.4.0 with installer at kInstallerUrl, plus more routes.
    void serveRelease(const QByteArray &installer, const QJsonObject &more = {}) const;
    QByteArray installerScript() const;
    // Starts the download of an installer whose server stops sending halfway, and
    // waits until the server has the request.
    void startStalledDownload(Dashboard &dashboard) const;
    // Serves route at the manifest's path and points downloader, trusting the test
    // server, at it with target to write into.
    void prepareDownloader(Downloader &downloader, QBuffer &target, const QJsonObject &route) const;

    UpdateServer m_server;
    QTemporaryDir m_work;
    QString m_temp;
    QString m_argsFile;
    QByteArray m_installer;
    QString m_installerFile;
};

void TestUpdateFlow::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(m_work.isValid());
    // The manifest's temporary file goes here, where a file left behind shows.
    m_temp = m_work.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(m_temp));
    // Temporary folders made from here on, those of the Dashboard objects included, also land in
    // m_temp.
    qputenv("TMPDIR", QFile::encodeName(m_temp));
    m_argsFile = m_work.filePath(QStringLiteral("installer-arguments"));
    // The script contains m_argsFile, so that path has to be set first.
    m_installer = installerScript();
    m_installerFile = m_server.addFile(QStringLiteral("setup.sh"), m_installer);
}

void TestUpdateFlow::init()
{
    m_server.clearRequests();
    m_server.setRoutes({});
    // With the old file gone, its existence shows that an installer ran during the current test.
    QFile::remove(m_argsFile);
}

// Started with --update alone, it leaves "--update" and a line end. The file is created even
// without arguments, so its absence means the script did not run.
QByteArray TestUpdateFlow::installerScript() const
{
    // Records each argument on a line of its own.
    return "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '" + m_argsFile.toUtf8()
           + "'\n";
}

QByteArray TestUpdateFlow::entry(const QString &version, const QString &url, const QByteArray &sha256,
                                 Signing signing, const QString &signedVersion) const
{
    // Version, path and digest are what is signed; changing one of them afterwards breaks the
    // signature.
    const QByteArray text = UpdateServer::signedText(signedVersion.isEmpty() ? version : signedVersion, url, sha256);
    QByteArray signature;
    switch (signing) {
    case Signing::Good:
        signature = m_server.sign(text);
        break;
    case Signing::Foreign:
        signature = m_server.sign(text, UpdateServer::Foreign);
        break;
    case Signing::Garbage:
        // Well-formed Base64 of 64 bytes, so it decodes, but it signs nothing.
        signature = QByteArray(64, 'x').toBase64();
        break;
    case Signing::Missing:
        break;
    }
    return UpdateServer::entry(version, url, sha256, signature);
}

// The digest in the manifest is taken from the same bytes that are served, so the offer and its
// download match unless more replaces a route.
void TestUpdateFlow::serveRelease(const QByteArray &installer, const QJsonObject &more) const
{
    const QString served = m_server.addFile(QStringLiteral("release/setup.sh"), installer);
    const QJsonObject routes{
        {manifestPath(), body(UpdateServer::manifest(entry(QStringLiteral("3.4.0"), kInstallerUrl, sha256Hex(installer))))},
        {installerPath(), file(served)},
    };
    m_server.setRoutes(merged(routes, more));
}

void TestUpdateFlow::startStalledDownload(Dashboard &dashboard) const
{
    serveRelease(m_installer, {{installerPath(), file(m_installerFile, {{QStringLiteral("stall"), true}})}});
    // The short timeout of the Dashboard constructor would end the stalled transfer while the test
    // still looks at it.
    dashboard.settings->downloader()->setTransferTimeout(Downloader::kDefaultTransferTimeoutMs);
    dashboard.check();
    dashboard.settings->downloadSwUpdates();
    // The server's log shows that the transfer is under way; the state changes to "Downloading"
    // earlier, before any request has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests().contains(get(installerPath())), kWaitMs);
}

// Does not start the transfer, so a test can still set a size bound or attach a spy.
void TestUpdateFlow::prepareDownloader(Downloader &downloader, QBuffer &target, const QJsonObject &route) const
{
    m_server.setRoutes({{manifestPath(), route}});
    downloader.setExtraCaCertificates(QSslCertificate::fromPath(m_server.caFile()));
    downloader.setTarget(&target, QUrl(m_server.baseUrl() + "/" + kManifestName));
}

void TestUpdateFlow::checkOffersOnlyTrustedNewerVersions_data()
{
    QTest::addColumn<QJsonObject>("routes");
    QTest::addColumn<int>("listener");
    QTest::addColumn<bool>("trustTestCa");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QStringList>("requests");
    // The check got a manifest with an entry it can trust, whether newer or not.
    QTest::addColumn<bool>("answered");

    const QByteArray sha = sha256Hex(m_installer);
    const QString https = m_server.baseUrl(UpdateServer::Https);
    const QString http = m_server.baseUrl(UpdateServer::Http);
    // The usual outcome: one request for the manifest and no other.
    const QStringList manifestOnly{get(manifestPath())};
    const auto served = [&](const QByteArray &entries) {
        return QJsonObject{{manifestPath(), body(UpdateServer::manifest(entries))}};
    };
    // Fills in the common columns. An empty requests list becomes manifestOnly, and a row that
    // offers a version counts as answered. A trusted manifest with nothing newer has to pass
    // answered itself.
    const auto row = [&](const char *name, const QJsonObject &routes, const QString &offered,
                         const QStringList &requests = {}, bool answered = false) {
        QTest::newRow(name) << routes << int(UpdateServer::Https) << true << offered
                            << (requests.isEmpty() ? manifestOnly : requests) << (answered || !offered.isEmpty());
    };

    row("a signed newer version", served(entry("3.4.0", kInstallerUrl, sha)), "3.4.0");
    // Equal to the running 3.3.16: no offer, yet the check has not failed.
    row("only the running version", served(entry("3.3.16", kInstallerUrl, sha)), "", {}, true);
    row("the highest version, not the last listed",
        served(entry("3.5.0", kInstallerUrl, sha) + entry("3.3.15", kInstallerUrl, sha)
               + entry("3.4.0", kInstallerUrl, sha)),
        "3.5.0");
    // The entry that cannot be trusted does not spoil the manifest; the next best one, 3.4.0, is
    // offered.
    row("a higher entry with a foreign signature is passed over",
        served(entry("3.4.0", kInstallerUrl, sha) + entry("3.9.0", kInstallerUrl, sha, Signing::Foreign)), "3.4.0");
    row("manifest not found", {}, "");
    // The body would be accepted with another status, so it is the 500 that rules it out.
    QJsonObject failing = body(UpdateServer::manifest(entry("3.4.0", kInstallerUrl, sha)));
    failing.insert(QStringLiteral("status"), 500);
    row("server error", {{manifestPath(), failing}}, "");
    row("an HTML page", {{manifestPath(), body("<html><body><h1>Down for maintenance</h1></body></html>")}}, "");
    row("malformed", {{manifestPath(), body(UpdateServer::manifest(entry("3.4.0", kInstallerUrl, sha)).left(60))}}, "");
    // The element's name is not part of the signed text. The signature still fits, and the
    // spelling alone hides the entry.
    row("lower-case element name",
        served(entry("3.4.0", kInstallerUrl, sha).replace("CurrentVersion", "currentversion")), "");
    row("signature missing", served(entry("3.4.0", kInstallerUrl, sha, Signing::Missing)), "");
    row("signature not valid", served(entry("3.4.0", kInstallerUrl, sha, Signing::Garbage)), "");
    row("signed by a foreign key", served(entry("3.4.0", kInstallerUrl, sha, Signing::Foreign)), "");
    row("version altered after signing", served(entry("3.5.0", kInstallerUrl, sha, Signing::Good, "3.4.0")), "");
    // This version, the two digests below and the paths in the loop are signed just as they stand.
    // The signature is good, so the form of the value is what refuses them.
    row("version with a suffix", served(entry("3.4.0-beta", kInstallerUrl, sha)), "");
    row("digest in upper case", served(entry("3.4.0", kInstallerUrl, sha.toUpper())), "");
    // 62 of the 64 hex digits of a SHA-256 digest.
    row("digest too short", served(entry("3.4.0", kInstallerUrl, sha.left(62))), "");
    // Paths that climb up, start at the root, name another host, contain a hidden or empty part, a
    // blank or a backslash, or spell ".." in percent form.
    for (const char *url : {"../setup.sh", "Setup/../../setup.sh", "/software/setup.sh", "https://example.com/setup.sh",
                            "Setup/.setup.sh", "Setup//setup.sh", "Setup/set up.sh", "Setup\\setup.sh",
                            "Setup/%2e%2e/setup.sh", ""}) {
        const QByteArray name = "unsafe installer path \"" + QByteArray(url) + "\"";
        row(name.constData(), served(entry("3.4.0", QString::fromLatin1(url), sha)), "");
    }
    const QString moved = UpdateServer::path(QStringLiteral("moved/manifest.xml"));
    // Both requests are expected, the manifest's own path first and then the one it was moved to.
    row("redirected from https to https",
        {{manifestPath(), redirect(https + "/moved/manifest.xml")},
         {moved, body(UpdateServer::manifest(entry("3.4.0", kInstallerUrl, sha)))}},
        "3.4.0", {get(manifestPath()), get(moved)});
    // The expected log ends with the https request: the redirect is received but not followed.
    row("redirected from https to http", {{manifestPath(), redirect(http + "/" + kManifestName)}}, "");
    QJsonObject stalling = body(UpdateServer::manifest(entry("3.4.0", kInstallerUrl, sha)));
    stalling.insert(QStringLiteral("stall"), true);
    row("a server that stalls", {{manifestPath(), stalling}}, "");

    // No announced length and no end, with bytes still arriving: the size bound has to stop this
    // one.
    QJsonObject endless = body(UpdateServer::manifest(entry("3.4.0", kInstallerUrl, sha)));
    endless.insert(QStringLiteral("content_length"), false);
    endless.insert(QStringLiteral("endless"), true);
    row("without Content-Length, never ending", {{manifestPath(), endless}}, "");
    // The comment's blanks alone reach the bound. The good entry in front of them is refused along
    // with the rest.
    const QByteArray padding = "<!--" + QByteArray(int(kManifestMaxBytes), ' ') + "-->";
    row("longer than 256 KiB", served(entry("3.4.0", kInstallerUrl, sha) + padding), "");
    const QByteArray open = "<CurrentVersion Version=\"3.4.0\">";
    row("100,000 nested entries", served(open.repeated(100000) + QByteArray("</CurrentVersion>").repeated(100000)),
        "");
    row("60,000 entries left open", served(open.repeated(60000)), "");
    // 62 levels of <a> and the entry make 63; the elements that manifest() puts around them bring
    // the row to 65.
    row("65 levels", served(QByteArray("<a>").repeated(62) + entry("3.4.0", kInstallerUrl, sha)
                            + QByteArray("</a>").repeated(62)),
        "");
    const QByteArray signedEntry = entry("3.4.0", kInstallerUrl, sha);
    // Exactly at the bound on entries; the row below is one past it.
    row("1,000 signed entries", served(signedEntry.repeated(1000)), "3.4.0");
    row("1,001 signed entries", served(signedEntry.repeated(1001)), "");

    const QJsonObject good = served(entry("3.4.0", kInstallerUrl, sha));
    // Added without row(), which would turn the empty list into one manifest request. The TLS
    // handshake fails here, so the server logs nothing.
    QTest::newRow("unknown certificate authority")
        << good << int(UpdateServer::Https) << false << QString() << QStringList() << false;
    // The authority is trusted in this row, but the certificate names another host.
    QTest::newRow("wrong host name") << good << int(UpdateServer::WrongHost) << true << QString() << QStringList()
                                     << false;
}

void TestUpdateFlow::checkOffersOnlyTrustedNewerVersions()
{
    QFETCH(QJsonObject, routes);
    QFETCH(int, listener);
    QFETCH(bool, trustTestCa);
    QFETCH(QString, offered);
    QFETCH(QStringList, requests);
    QFETCH(bool, answered);
    m_server.setRoutes(routes);

    Dashboard dashboard(m_server, UpdateServer::Listener(listener), trustTestCa);
    QSignalSpy hasNewVersionChanged(dashboard.settings.get(), &AppSettings::hasNewVersionChanged);
    dashboard.check();
    // One signal for each check, whether it found a new version or not.
    QCOMPARE(hasNewVersionChanged.count(), 1);
    QCOMPARE(dashboard.settings->lastCheckFailed(), !answered);

    auto *swModel = qobject_cast<SwInfo *>(dashboard.settings->property("swModel").value<QObject *>());
    QVERIFY(swModel);
    if (offered.isEmpty()) {
        QCOMPARE(dashboard.state(), QStringLiteral("CheckForUpdate"));
        QVERIFY(!dashboard.settings->hasNewVersion());
        // Without an offer the model shows the running version as the new one.
        QCOMPARE(swModel->newVersion(), QStringLiteral("3.3.16"));
        // Nothing to download: the call asks the server for nothing.
        dashboard.settings->downloadSwUpdates();
        QCOMPARE(dashboard.state(), QStringLiteral("CheckForUpdate"));
    } else {
        QCOMPARE(dashboard.state(), QStringLiteral("Download"));
        QVERIFY(dashboard.settings->hasNewVersion());
        QCOMPARE(swModel->newVersion(), offered);
    }
    // Compared after the download call above, so a request made by that call would show up here.
    QCOMPARE(m_server.requests(), requests);
    QVERIFY(dashboard.installerFolderFiles().isEmpty());
    // Dashboard's own folder lies in m_temp as well; the filter lists files, so it does not count.
    QCOMPARE(QDir(m_temp).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestUpdateFlow::downloadKeepsOnlyTheSignedInstaller_data()
{
    QTest::addColumn<QJsonObject>("routes");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("requests");

    const QString https = m_server.baseUrl(UpdateServer::Https);
    const QString http = m_server.baseUrl(UpdateServer::Http);
    // A working script with one more line: only its digest gives it away.
    const QString other = m_server.addFile(QStringLiteral("other.sh"), m_installer + "# changed\n");
    const QString mirror = UpdateServer::path(QStringLiteral("mirror/setup.sh"));
    const QStringList fetched{get(manifestPath()), get(installerPath())};
    const auto installer = [&](const QJsonObject &more = {}) {
        return QJsonObject{{installerPath(), file(m_installerFile, more)}};
    };

    QTest::newRow("the signed installer") << installer() << true << fetched;
    // Without a length the end of the connection ends the body, and the digest has to show that it
    // is whole.
    QTest::newRow("without Content-Length")
        << installer({{QStringLiteral("content_length"), false}}) << true << fetched;
    QTest::newRow("digest mismatch") << QJsonObject{{installerPath(), file(other)}} << false << fetched;
    QTest::newRow("cut short with Content-Length") << installer({{QStringLiteral("cut"), 20}}) << false << fetched;
    // To the transfer this looks like a regular end. The digest is what tells the 20 bytes from
    // the full installer.
    QTest::newRow("cut short without Content-Length")
        << installer({{QStringLiteral("cut"), 20}, {QStringLiteral("content_length"), false}}) << false << fetched;
    QTest::newRow("a server that stalls") << installer({{QStringLiteral("stall"), true}}) << false << fetched;
    // A double, as in JSON: 3 GiB are 3,221,225,472 bytes, more than an int holds.
    QTest::newRow("announcing more than 2 GiB, never ending")
        << installer({{QStringLiteral("content_length"), 3.0 * 1024 * 1024 * 1024}, {QStringLiteral("endless"), true}})
        << false << fetched;
    QTest::newRow("not found") << QJsonObject() << false << fetched;
    QTest::newRow("redirected from https to https")
        << QJsonObject{{installerPath(), redirect(https + "/mirror/setup.sh")}, {mirror, file(m_installerFile)}}
        << true << (fetched + QStringList{get(mirror)});
    QTest::newRow("redirected from https to http")
        << QJsonObject{{installerPath(), redirect(http + "/" + kInstallerUrl)}} << false << fetched;

    // Six hops, one more than allowed.
    QJsonObject chain{{UpdateServer::path(QStringLiteral("hop6")), file(m_installerFile)}};
    QStringList hops = fetched;
    // The installer's path leads to hop1, hop1 to hop2, and so on to hop6, which holds the file.
    // The log ends at hop5: the sixth redirect is not followed, so hop6 is not asked for.
    for (int hop = 0; hop < 6; ++hop) {
        const QString from = hop == 0 ? installerPath() : UpdateServer::path(QStringLiteral("hop%1").arg(hop));
        chain.insert(from, redirect(https + QStringLiteral("/hop%1").arg(hop + 1)));
        if (hop > 0)
            hops << get(from);
    }
    QTest::newRow("too many redirects") << chain << false << hops;
}

void TestUpdateFlow::downloadKeepsOnlyTheSignedInstaller()
{
    QFETCH(QJsonObject, routes);
    QFETCH(bool, installed);
    QFETCH(QStringList, requests);
    QJsonObject serving = routes;
    // Each row gets the same good offer, signed for m_installer, so the rows differ in the
    // download alone.
    serving.insert(manifestPath(), body(UpdateServer::manifest(entry("3.4.0", kInstallerUrl, sha256Hex(m_installer)))));
    m_server.setRoutes(serving);

    Dashboard dashboard(m_server);
    dashboard.check();
    QCOMPARE(dashboard.state(), QStringLiteral("Download"));
    QSignalSpy finished(dashboard.settings->swModel(), &SwInfo::finished);
    dashboard.download();

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), installed);
    // Has to stand before the later check of the failing rows, which adds another manifest
    // request.
    QCOMPARE(m_server.requests(), requests);
    ProgressModel *progress = dashboard.settings->swModel()->progressModel();
    QCOMPARE(progress->isSuccess(), installed);
    QVERIFY(!progress->isRunning());
    if (installed) {
        QCOMPARE(dashboard.state(), QStringLiteral("Install"));
        QVERIFY(dashboard.settings->isDownloaded());
        QCOMPARE(progress->progress(), 1.0);
        QCOMPARE(readFile(dashboard.installer()), m_installer);
        QVERIFY(QFileInfo(dashboard.installer()).permissions() & QFile::ExeOwner);
        // No setup.sh.part remains beside the finished file.
        QCOMPARE(dashboard.installerFolderFiles(), QStringList{QStringLiteral("setup.sh")});
    } else {
        QCOMPARE(dashboard.state(), QStringLiteral("InstallFailed"));
        QVERIFY(!dashboard.settings->isDownloaded());
        QVERIFY(dashboard.installerFolderFiles().isEmpty());
        // A failed download blocks no later check.
        dashboard.check();
        QCOMPARE(dashboard.state(), QStringLiteral("Download"));
    }
    // Downloading must not run the installer; that waits for installSwUpdates().
    QVERIFY(!QFile::exists(m_argsFile));
}

void TestUpdateFlow::installStartsTheInstallerWithUpdateAndQuits()
{
    serveRelease(m_installer);
    Dashboard dashboard(m_server);
    dashboard.check();
    dashboard.download();
    QCOMPARE(dashboard.state(), QStringLiteral("Install"));

    QVERIFY(quitsTheApplication([&] { dashboard.settings->installSwUpdates(); }));
    // The installer is a process of its own and may still be writing when the loop ends, hence the
    // wait for the content.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(m_argsFile), QByteArray("--update\n"), kWaitMs);
    QCOMPARE(dashboard.state(), QStringLiteral("Install"));
    QVERIFY(dashboard.settings->installing());
    // Stored, because the dashboard quits: the first check after its next start decides from this
    // flag whether the installation worked.
    QVERIFY(dashboard.storedInstalling());
}

void TestUpdateFlow::installStartsTheInstallerThatWasVerified()
{
    serveRelease(m_installer);
    Dashboard dashboard(m_server);
    dashboard.check();
    dashboard.download();
    QCOMPARE(dashboard.state(), QStringLiteral("Install"));

    const QString replacement = m_work.filePath(QStringLiteral("replacement.sh"));
    // Writes to the same file as the real installer, so the content tells which of the two ran.
    writeFile(replacement, "#!/bin/sh\necho swapped > '" + m_argsFile.toUtf8() + "'\n");
    // Executable, so that a start of the swapped file would work and be seen.
    QVERIFY(QFile::setPermissions(replacement, QFile::permissions(replacement) | QFile::ExeOwner));
    // Set up after the download, so the first read it sees belongs to the install.
    SwapAfterRead swap(dashboard.installer(), replacement);
    QVERIFY(swap.isWatching());

    QVERIFY(quitsTheApplication([&] { dashboard.settings->installSwUpdates(); }));
    // Without this the test could pass although no swap took place, and would show nothing.
    QVERIFY(swap.swapped());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_argsFile), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(m_argsFile), QByteArray("--update\n"), kWaitMs);
}

// An installer that starts itself again by its own path, as the setup program does to
// ask for root, finds a file there: its private copy, not the download.
void TestUpdateFlow::theStartedInstallerKnowsItsOwnPath()
{
    const QString output = m_work.filePath(QStringLiteral("probe-output"));
    // The installer inherits the environment of this process and finds the name of its output file
    // there.
    qputenv("PELLIX_INSTALLER_PROBE_OUTPUT", QFile::encodeName(output));
    serveRelease(readFile(QStringLiteral(PELLIX_INSTALLER_PROBE)));
    Dashboard dashboard(m_server);
    dashboard.check();
    dashboard.download();
    QCOMPARE(dashboard.state(), QStringLiteral("Install"));

    QVERIFY(quitsTheApplication([&] { dashboard.settings->installSwUpdates(); }));
    // Waits for the last line, not for the file, which exists and is empty before the probe writes
    // to it.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(output).endsWith("--update\n"), kWaitMs);
    const QStringList lines = QString::fromUtf8(readFile(output)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The probe's own path, whether that is a file, and its one argument.
    QCOMPARE(lines.size(), 3);
    const QFileInfo self(lines.at(0));
    QCOMPARE(lines.at(1), QStringLiteral("file"));
    QCOMPARE(self.fileName(), QStringLiteral("setup.sh"));
    // The copy has another path but the same bytes as the checked download.
    QCOMPARE(readFile(self.filePath()), readFile(dashboard.installer()));
    QDir folder = self.dir();
    QVERIFY(folder.dirName().startsWith(QLatin1String("start-")));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // Group and others have no rights on the folder, so other users cannot reach or replace the
    // copy in it.
    QCOMPARE(QFileInfo(folder.absolutePath()).permissions() & others, QFile::Permissions());
    QVERIFY(folder.cdUp());
    // The private folder lies directly inside the installer folder.
    QCOMPARE(folder.absolutePath(), QFileInfo(dashboard.installer()).absolutePath());
}

void TestUpdateFlow::installRefusesAnInstallerItCannotTrustOrStart_data()
{
    QTest::addColumn<QByteArray>("installer");
    QTest::addColumn<bool>("alterAfterDownload");

    QTest::newRow("changed after its download") << m_installer << true;
    // Signature and digest are good, so the check passes; the start fails because the interpreter
    // named in the first line does not exist.
    QTest::newRow("cannot start") << QByteArray("#!/nonexistent/pellix-shell\nexit 0\n") << false;
}

void TestUpdateFlow::installRefusesAnInstallerItCannotTrustOrStart()
{
    QFETCH(QByteArray, installer);
    QFETCH(bool, alterAfterDownload);
    serveRelease(installer);
    Dashboard dashboard(m_server);
    dashboard.check();
    dashboard.download();
    QCOMPARE(dashboard.state(), QStringLiteral("Install"));
    // The file object ends with this block, which closes it and writes the added line out before
    // the install reads the file.
    if (alterAfterDownload) {
        QFile file(dashboard.installer());
        QVERIFY(file.open(QIODevice::Append));
        file.write("echo changed\n");
    }

    QSignalSpy errorOccured(dashboard.settings.get(), &AppSettings::errorOccured);
    QVERIFY(!quitsTheApplication([&] { dashboard.settings->installSwUpdates(); }));
    QCOMPARE(dashboard.state(), QStringLiteral("InstallFailed"));
    QCOMPARE(errorOccured.count(), 1);
    QVERIFY(!dashboard.settings->installing());
    QVERIFY(!dashboard.storedInstalling());
    QVERIFY(!QFile::exists(m_argsFile));
    // A file that no longer matches its digest is deleted; one that merely failed to start stays.
    QCOMPARE(QFile::exists(dashboard.installer()), !alterAfterDownload);
}

void TestUpdateFlow::checkAfterAnInstallationDecides_data()
{
    QTest::addColumn<QJsonObject>("routes");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("stillInstalling");

    const QByteArray sha = sha256Hex(m_installer);
    QTest::newRow("the new version is still offered")
        << QJsonObject{{manifestPath(), body(UpdateServer::manifest(entry("3.4.0", kInstallerUrl, sha)))}}
        << QStringLiteral("InstallFailed") << false;
    QTest::newRow("the running version is the newest")
        << QJsonObject{{manifestPath(), body(UpdateServer::manifest(entry("3.3.16", kInstallerUrl, sha)))}}
        << QStringLiteral("InstallSuccess") << false;
    // An entry that cannot be trusted must not settle the question; the flag stays set, so a later
    // check can.
    QTest::newRow("no trusted entry: no decision")
        << QJsonObject{{manifestPath(), body(UpdateServer::manifest(entry("3.3.16", kInstallerUrl, sha, Signing::Foreign)))}}
        << QStringLiteral("CheckForUpdate") << true;
    QTest::newRow("no manifest: no decision") << QJsonObject() << QStringLiteral("CheckForUpdate") << true;
}

void TestUpdateFlow::checkAfterAnInstallationDecides()
{
    QFETCH(QJsonObject, routes);
    QFETCH(QString, state);
    QFETCH(bool, stillInstalling);
    m_server.setRoutes(routes);

    // The last argument stores Installing as true, as if the installer had been started before the
    // dashboard quit.
    Dashboard dashboard(m_server, UpdateServer::Https, true, true);
    dashboard.check();
    QCOMPARE(dashboard.state(), state);
    // Saved first, so that the store shows the flag as the check left it.
    dashboard.settings->save();
    QCOMPARE(dashboard.storedInstalling(), stillInstalling);
    QCOMPARE(m_server.requests(), QStringList{get(manifestPath())});
}

void TestUpdateFlow::aLaterCheckReplacesTheOffer_data()
{
    QTest::addColumn<bool>("downloadFirst");
    QTest::addColumn<QString>("laterVersion");
    // How often the later entry is repeated: 1 for a normal manifest, 1,001 for one beyond the
    // bound.
    QTest::addColumn<int>("laterEntries");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("downloaded");

    QTest::newRow("the offered version is withdrawn")
        << false << "3.3.16" << 1 << "CheckForUpdate" << "3.3.16" << false;
    QTest::newRow("a downloaded version is withdrawn")
        << true << "3.3.16" << 1 << "CheckForUpdate" << "3.3.16" << false;
    QTest::newRow("a newer version after the download") << true << "3.5.0" << 1 << "Download" << "3.5.0" << false;
    // The same offer again keeps the download, so the user need not fetch it twice.
    QTest::newRow("the same version after the download") << true << "3.4.0" << 1 << "Install" << "3.4.0" << true;
    // Refused whole: nothing of it is applied, the earlier offer stands.
    QTest::newRow("a manifest beyond a bound after the offer")
        << false << "3.3.16" << 1001 << "Download" << "3.4.0" << false;
    QTest::newRow("a manifest beyond a bound after the download")
        << true << "3.5.0" << 1001 << "Install" << "3.4.0" << true;
}

void TestUpdateFlow::aLaterCheckReplacesTheOffer()
{
    QFETCH(bool, downloadFirst);
    QFETCH(QString, laterVersion);
    QFETCH(int, laterEntries);
    QFETCH(QString, state);
    QFETCH(QString, offered);
    QFETCH(bool, downloaded);
    serveRelease(m_installer);
    Dashboard dashboard(m_server);
    dashboard.check();
    if (downloadFirst)
        dashboard.download();

    // Version 3.4.0 keeps its path and so repeats the first offer exactly; other versions get a
    // path of their own.
    const QString url = laterVersion == QLatin1String("3.4.0") ? kInstallerUrl : QStringLiteral("Setup/later/setup.sh");
    const QByteArray later = entry(laterVersion, url, sha256Hex(m_installer)).repeated(laterEntries);
    m_server.setRoutes({{manifestPath(), body(UpdateServer::manifest(later))}});
    dashboard.check();
    QCOMPARE(dashboard.state(), state);
    QCOMPARE(dashboard.settings->swModel()->newVersion(), offered);
    QCOMPARE(dashboard.settings->hasNewVersion(), offered != QLatin1String("3.3.16"));
    QCOMPARE(dashboard.settings->isDownloaded(), downloaded);
}

void TestUpdateFlow::checkAndCancelDuringADownload()
{
    Dashboard dashboard(m_server);
    startStalledDownload(dashboard);

    QSignalSpy checkFinished(dashboard.settings.get(), &AppSettings::checkSwUpdateFinished);
    // No event loop runs between this call and stopDownloadSw(), so the state below is what the
    // call itself leaves: the download goes on.
    dashboard.settings->checkForUpdate();
    QCOMPARE(dashboard.state(), QStringLiteral("Downloading"));

    dashboard.settings->stopDownloadSw();
    QCOMPARE(dashboard.state(), QStringLiteral("InstallFailed"));
    QVERIFY(dashboard.installerFolderFiles().isEmpty());
    QCOMPARE(checkFinished.count(), 0);
    // The second check has sent no request for the manifest.
    QCOMPARE(m_server.requests(), (QStringList{get(manifestPath()), get(installerPath())}));
}

void TestUpdateFlow::closingDuringADownloadLeavesNoPartialInstaller()
{
    Dashboard dashboard(m_server);
    startStalledDownload(dashboard);
    // An unfinished download has a name of its own, so it cannot be taken for the installer.
    QCOMPARE(dashboard.installerFolderFiles(), QStringList{QStringLiteral("setup.sh.part")});

    // Destroys AppSettings in mid-transfer while the folder, owned by the Dashboard, stays for
    // inspection.
    dashboard.settings.reset();
    QVERIFY(dashboard.installerFolderFiles().isEmpty());
}

void TestUpdateFlow::aStalledDownloadShowsTheBytesReceived()
{
    Dashboard dashboard(m_server);
    startStalledDownload(dashboard);
    // The whole-number division comes first, since the server sends whole bytes: of 101 bytes,
    // half would be 50, and the fraction 50/101.
    const double half = double(m_installer.size() / 2) / m_installer.size();
    QTRY_COMPARE_WITH_TIMEOUT(dashboard.settings->swModel()->progressModel()->progress(), half, kWaitMs);
    QCOMPARE(dashboard.state(), QStringLiteral("Downloading"));
}

void TestUpdateFlow::downloaderRunsOneTransferAtATime()
{
    Downloader downloader;
    QBuffer target;
    prepareDownloader(downloader, target, body("<Software/>"));
    QSignalSpy finished(&downloader, &Downloader::finished);
    downloader.start();
    // Ignored while the first transfer runs: one request and one finished signal follow, and the
    // target holds the body once.
    downloader.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(target.data(), QByteArray("<Software/>"));
    QCOMPARE(m_server.requests(), QStringList{get(manifestPath())});

    // With no transfer running, stop() still reports an end, and an unsuccessful one.
    downloader.stop();
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(0).toBool(), false);
}

void TestUpdateFlow::downloaderCutsOffABodyPastItsBound_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<bool>("success");

    // The bound is 1000 bytes.
    const QByteArray atBound(1000, 'x');
    const QJsonObject noLength{{QStringLiteral("content_length"), false}};
    QTest::newRow("at the bound") << body(atBound) << true;
    QTest::newRow("at the bound without Content-Length") << merged(body(atBound), noLength) << true;
    // 1,001 bytes and no announced length: the excess shows while the body is being received.
    QTest::newRow("one byte past it without Content-Length") << merged(body(atBound + 'x'), noLength) << false;
    QTest::newRow("never ending without Content-Length")
        << merged(body(atBound), {{QStringLiteral("content_length"), false}, {QStringLiteral("endless"), true}})
        << false;
    // The announced length is one past the bound, while the body starts with a single byte and
    // never ends.
    QTest::newRow("announcing more, never ending")
        << merged(body("x"), {{QStringLiteral("content_length"), 1001}, {QStringLiteral("endless"), true}}) << false;
    // The body ends at its Content-Length, whatever follows it.
    QTest::newRow("more than its Content-Length")
        << merged(body(atBound), {{QStringLiteral("content_length"), 10}, {QStringLiteral("endless"), true}})
        << true;
}

void TestUpdateFlow::downloaderCutsOffABodyPastItsBound()
{
    QFETCH(QJsonObject, route);
    QFETCH(bool, success);
    constexpr qint64 bound = 1000;
    Downloader downloader;
    QBuffer target;
    prepareDownloader(downloader, target, route);
    // Set before start(), so the bound holds from the first byte.
    downloader.setMaximumSize(bound);
    QSignalSpy finished(&downloader, &Downloader::finished);
    downloader.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.at(0).at(0).toBool(), success);
    // Even a body that is cut off must not put more than the bound into the target.
    QVERIFY(target.data().size() <= bound);
    QVERIFY(!downloader.isLoading());
}

void TestUpdateFlow::downloaderReportsBytesBeforeAPause_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<double>("fraction");

    // The server sends half of the 1000 bytes, then nothing for minutes.
    const QJsonObject stalling = merged(body(QByteArray(1000, 'x')), {{QStringLiteral("stall"), true}});
    QTest::newRow("with Content-Length") << stalling << 0.5;
    // With no total to divide by, the fraction stays 0, but the progress must still be reported.
    QTest::newRow("without Content-Length") << merged(stalling, {{QStringLiteral("content_length"), false}}) << 0.0;
}

void TestUpdateFlow::downloaderReportsBytesBeforeAPause()
{
    QFETCH(QJsonObject, route);
    QFETCH(double, fraction);
    // What the screen promises: the bytes received show within a second of their arrival.
    constexpr int kShownWithinMs = 1000;
    Downloader downloader;
    QBuffer target;
    prepareDownloader(downloader, target, route);
    QSignalSpy progress(&downloader, &Downloader::progressChanged);
    downloader.start();
    QTRY_COMPARE_WITH_TIMEOUT(target.size(), qint64(500), kWaitMs);
    // The time starts once the 500 bytes are in the target. The check for an empty list comes
    // first, as last() needs an element.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toDouble() == fraction, kShownWithinMs);
    // The progress came during the pause, not from the end of the transfer.
    QVERIFY(downloader.isLoading());
    downloader.stop();
}

QTEST_GUILESS_MAIN(TestUpdateFlow)
#include "tst_updateflow.moc"
