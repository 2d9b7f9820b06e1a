#pragma once

#include "core/objectlink.h"
#include "sysinfo/powershellquery.h"
#include "sysinfo/sectionsettingsmodel.h"
#include "sysinfo/systeminfoparser.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>


// Collects the system information once per start on a thread of its own, through
// PowerShell, and publishes it in sections to the GUI thread's SectionSettingsModel.
//
// The last collection is kept in a JSON cache, so the page shows the previous values
// at once; the page is rebuilt, and the cache rewritten, only when something other
// than the free memory changed.
//
// Threads: setSectionModel() and start() on the GUI thread, before the collection;
// afterwards the maps belong to the worker thread alone, and the sections reach the
// model through queued calls. runPowerShellQuery() may be called from any thread.
class SettingsInfoManager : public QObject
{
    Q_OBJECT
public:
    // The process-wide manager: the PowerShell program of powerShellProgram() and the
    // cache of defaultCacheFilePath().
    static SettingsInfoManager *instance();
    // "<generic local data folder>/Vorlant/SystemInformation.json".
    static QString defaultCacheFilePath();

    // Without a parent, as start() moves the manager to a thread of its own.
    SettingsInfoManager(const QString &powerShellProgram, const QString &cacheFilePath,
                        int queryTimeoutMs = kPowerShellTimeoutMs);
    ~SettingsInfoManager() override;

    // The model that receives the sections; its completedFetchData() follows ours. On
    // the model's thread; null, before the model goes, leaves later sections undelivered.
    void setSectionModel(SectionSettingsModel *model);
    // Moves the manager to its worker thread, where getSystemInfo() runs at once; the
    // thread ends with the collection.
    void start();
    // Lets a collection under way end after its current query, and waits for that.
    void stop();
    // Waits at most timeoutMs for the collection started by start() to end.
    bool waitForCollection(int timeoutMs);

    QString runPowerShellQuery(const QStringList &arguments) const;

public slots:
    void getSystemInfo();

signals:
    // New sections are on their way to the model.
    void completedFetchData();

private:
    void collectAndPublish();
    bool loadCache();
    void collectSystemInfo();
    void publishSections(const SystemInfoMap &map);
    void saveCache() const;

    const QString m_powerShellProgram;
    const QString m_cacheFilePath;
    const int m_queryTimeoutMs;
    QThread m_thread;
    std::atomic<bool> m_stopping{false};
    // Set by the collection as its last step; see stop().
    std::atomic<bool> m_collectionEnded{false};
    ObjectLink<SectionSettingsModel> m_sectionModel;
    SystemInfoMap m_infoMap;
    SystemInfoMap m_cachedMap;
};
