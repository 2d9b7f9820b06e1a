// Runs one Qt Quick test file (-input <file>) against the dashboard's scene: the same
// registrations, context properties and models as the program, on a platform manager
// that is never started. The test file drives the models through "feeder". Any QML
// warning fails the run.

#include "app/dashboardscene.h"
#include "devices/zephclock.h"
#include "devices/zephmanager.h"
#include "settings/appsettings.h"
#include "sysinfo/helpcentermanager.h"
#include "sysinfo/settingsinfomanager.h"
#include "testfeeder.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

namespace {

class SceneSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Qt Quick Test puts in a message handler of its own: the engine's own report of
        // its warnings is what is kept.
        connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                m_warnings.append(warning.toString());
        });
        // The notification windows are built once per process on the settings of AppData.
        qputenv("AppData", m_dataFolder.filePath(QStringLiteral("appdata")).toUtf8());
        DashboardScene::loadFonts();
        const QString data = m_dataFolder.filePath(QStringLiteral("data"));
        // Update checks go to a port of this machine where nothing listens: they fail at once.
        const QString settingsFile = AppSettings::settingsFilePath(data);
        QDir().mkpath(QFileInfo(settingsFile).path());
        QFile file(settingsFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(settingsDocument({{"SoftwareUpdate/ServerUrl", "https://127.0.0.1:1/software"}}));
        file.close();
        m_settings = std::make_unique<AppSettings>(data, data + QStringLiteral("/native.ini"));
        m_systemInfo = std::make_unique<SettingsInfoManager>(QString(),
                                                             data + QStringLiteral("/SystemInformation.json"));
        m_zeph = std::make_unique<ZephManager>(
            m_settings.get(), QCoreApplication::applicationDirPath(), [](const QStringList &) { return QString(); },
            std::make_shared<ZephClock>());
        m_scene = std::make_unique<DashboardScene>(*engine, m_zeph.get(), m_settings.get(), m_systemInfo.get());
        m_feeder = std::make_unique<TestFeeder>(m_zeph.get(), m_settings.get(), m_scene.get());
        engine->rootContext()->setContextProperty(QStringLiteral("feeder"), m_feeder.get());
        // A desktop without a web browser, whatever this machine has: no link opens, and
        // the help center's programs are looked for where the program looks.
        m_helpCenter = std::make_unique<HelpCenterManager>(
            HelpCenterManager::defaultFallbackProgram(), [](const QString &, const QString &) {},
            [](const QUrl &) { return false; });
        engine->rootContext()->setContextProperty(QStringLiteral("helpCenterManager"), m_helpCenter.get());
    }

    void cleanupTestCase()
    {
        m_zeph->shutdown();
        m_systemInfo->stop();
        m_feeder.reset();
        m_scene.reset();
        m_helpCenter.reset();
        m_zeph.reset();
        m_systemInfo.reset();
        m_settings.reset();
    }

public:
    QString warnings() const { return m_warnings.join(QLatin1Char('\n')); }

private:
    QStringList m_warnings;
    QTemporaryDir m_dataFolder;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<SettingsInfoManager> m_systemInfo;
    std::unique_ptr<ZephManager> m_zeph;
    std::unique_ptr<DashboardScene> m_scene;
    std::unique_ptr<TestFeeder> m_feeder;
    std::unique_ptr<HelpCenterManager> m_helpCenter;
};

} // namespace

int main(int argc, char **argv)
{
    // The charts and the tray icon need a QApplication, as in the program.
    QApplication app(argc, argv);
    SceneSetup setup;
    const int failures = quick_test_main_with_setup(argc, argv, "tst_dashboardqml", nullptr, &setup);
    if (!setup.warnings().isEmpty()) {
        std::fprintf(stderr, "FAIL: warnings were written:\n%s\n", qPrintable(setup.warnings()));
        return failures + 1;
    }
    return failures;
}

#include "tst_dashboardqml.moc"
