#pragma once

// The dashboard's scene as the user gets it, for the tests of the window: qrc:/main.qml
// loaded through the same setup as the program, on the real platform manager, settings
// and models of a private data folder, against the virtual machine the test started.

#include "app/dashboardscene.h"
#include "devices/zephclock.h"
#include "devices/zephmanager.h"
#include "quickitems.h"
#include "settings/appsettings.h"
#include "sysinfo/powershellquery.h"
#include "sysinfo/settingsinfomanager.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class SceneRig
{
public:
    // The data folder is dataFolder, the platform manager's PowerShell powerShell. The
    // system information page gets no program at all and stays empty, which the scene
    // must take: its queries would only slow the tests, and with no program they start
    // no process.
    SceneRig(const QString &dataFolder, const QString &powerShell)
    {
        m_settings = std::make_unique<AppSettings>(dataFolder, dataFolder + QStringLiteral("/native.ini"));
        // The update toast checks the update server at start: not from the tests.
        m_settings->setAutoCheckUpdate(false);
        m_systemInfo = std::make_unique<SettingsInfoManager>(QString(),
                                                             dataFolder + QStringLiteral("/SystemInformation.json"));
        m_zeph = std::make_unique<ZephManager>(
            m_settings.get(), QStringLiteral(DASHBOARD_BUILD_DIR),
            [powerShell](const QStringList &arguments) { return runPowerShellQuery(arguments, powerShell); },
            std::make_shared<ZephClock>());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_scene = std::make_unique<DashboardScene>(*m_engine, m_zeph.get(), m_settings.get(), m_systemInfo.get());
        m_engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    }

    // The window goes first: its bindings read the scene's objects to the end.
    ~SceneRig()
    {
        m_engine.reset();
        m_zeph->shutdown();
        m_systemInfo->stop();
        m_scene.reset();
    }

    SceneRig(const SceneRig &) = delete;
    SceneRig &operator=(const SceneRig &) = delete;

    AppSettings *settings() const { return m_settings.get(); }
    ZephManager *zeph() const { return m_zeph.get(); }
    DashboardScene *scene() const { return m_scene.get(); }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }

    QQuickWindow *window() const
    {
        const auto roots = m_engine->rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
    }

    QQuickItem *item(const QString &objectName) const { return findItem(window()->contentItem(), objectName); }

    void click(QQuickItem *target) const
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private:
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<SettingsInfoManager> m_systemInfo;
    std::unique_ptr<ZephManager> m_zeph;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<DashboardScene> m_scene;
};
