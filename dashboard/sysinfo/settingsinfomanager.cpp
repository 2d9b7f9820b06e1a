/*
 * Gathers system values by running PowerShell queries one after another on a worker thread.
 * start() moves the object there and getSystemInfo() drives the work: show the cached values if
 * there are any, collect fresh ones into m_infoMap, then save and publish them if needed. stop()
 * sets an atomic flag that is checked between queries, and an interrupted collection is neither
 * saved nor published. setSectionModel() belongs before start(), so that the first sections have a
 * receiver.
 */
#include "sysinfo/settingsinfomanager.h"

#include "core/atomicfile.h"
#include "sysinfo/sectionsettingsmodel.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

SettingsInfoManager *SettingsInfoManager::instance()
{
    // Created on the first call; C++ guarantees that concurrent first calls build just one.
    static auto *manager = new SettingsInfoManager(powerShellProgram(), defaultCacheFilePath());
    return manager;
}

QString SettingsInfoManager::defaultCacheFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Vorlant/SystemInformation.json"));
}

SettingsInfoManager::SettingsInfoManager(const QString &powerShellProgram, const QString &cacheFilePath,
                                         int queryTimeoutMs)
    : m_powerShellProgram(powerShellProgram),
      m_cacheFilePath(cacheFilePath),
      m_queryTimeoutMs(queryTimeoutMs)
{
    m_thread.setObjectName(QStringLiteral("SystemInformation"));
}

SettingsInfoManager::~SettingsInfoManager()
{
    stop();
}

void SettingsInfoManager::stop()
{
    // The flag must be set before waiting, or the worker would go on through all remaining
    // queries. quit() alone cannot interrupt a running query, so with the default limits this wait
    // can last about 15 seconds: 10 for the query and 5 for ending a killed process.
    m_stopping = true;
    m_thread.quit();
    m_thread.wait();
    // Read after QThread::wait(), which orders the collection's writes before what
    // follows in a way ThreadSanitizer cannot see inside the uninstrumented Qt library.
    m_collectionEnded.load(std::memory_order_acquire);
}

void SettingsInfoManager::setSectionModel(SectionSettingsModel *model)
{
    m_sectionModel.set(model);
    // Once the manager lives on the worker thread, this signal is queued to the model's thread.
    if (model)
        connect(this, &SettingsInfoManager::completedFetchData, model, &SectionSettingsModel::completedFetchData);
}

void SettingsInfoManager::start()
{
    // Must come before the thread starts, so that the started signal runs getSystemInfo() on the
    // worker. Qt refuses to move an object that has a parent.
    moveToThread(&m_thread);
    connect(&m_thread, &QThread::started, this, &SettingsInfoManager::getSystemInfo);
    m_thread.start();
}

QString SettingsInfoManager::runPowerShellQuery(const QStringList &arguments) const
{
    return ::runPowerShellQuery(arguments, m_powerShellProgram, m_queryTimeoutMs);
}

bool SettingsInfoManager::waitForCollection(int timeoutMs)
{
    // Also returns true at once if the thread was never started.
    return m_thread.wait(QDeadlineTimer(timeoutMs));
}

void SettingsInfoManager::getSystemInfo()
{
    collectAndPublish();
    m_collectionEnded.store(true, std::memory_order_release);
    // Called directly on another thread, the collection leaves m_thread alone. On the worker,
    // quit() ends the event loop, which lets waitForCollection() return.
    if (QThread::currentThread() == &m_thread)
        m_thread.quit();
}

void SettingsInfoManager::collectAndPublish()
{
    if (loadCache()) {
        publishSections(m_cachedMap);
        emit completedFetchData();
        collectSystemInfo();
        // m_stopping is tested first because a stopped collection leaves m_infoMap incomplete, and
        // comparing or saving it would lose good cached values.
        if (m_stopping || !cacheDiffers(m_cachedMap, m_infoMap))
            return;
    } else {
        collectSystemInfo();
        if (m_stopping)
            return;
    }
    saveCache();
    publishSections(m_infoMap);
    emit completedFetchData();
}

bool SettingsInfoManager::loadCache()
{
    QFile file(m_cacheFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Broken JSON and a top-level array both end here and count as having no cache.
    if (!document.isObject()) {
        qDebug() << "System information cache is not a JSON object, ignoring it:" << m_cacheFilePath;
        return false;
    }
    m_cachedMap.clear();
    const QJsonObject object = document.object();
    // Values are turned into text: a number 5 becomes "5", while a nested object becomes an empty
    // string.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        m_cachedMap.insert(it.key(), it.value().toVariant().toString());
    return true;
}

void SettingsInfoManager::collectSystemInfo()
{
    m_infoMap.clear();
    parseSystemInfoOutput(runPowerShellQuery(PowerShellQueries::systemInfo()), &m_infoMap);
    const QVector<PowerShellQueries::SingleValueQuery> queries = PowerShellQueries::singleValueQueries();
    for (const PowerShellQueries::SingleValueQuery &query : queries) {
        // Checked before each query, so a stop costs at most the one already running.
        if (m_stopping)
            return;
        m_infoMap.insert(query.key, singleQueryValue(runPowerShellQuery(query.arguments), query));
    }
    if (m_stopping)
        return;
    parseStorageOutput(runPowerShellQuery(PowerShellQueries::storage()), &m_infoMap);
}

void SettingsInfoManager::publishSections(const SystemInfoMap &map)
{
    if (!m_sectionModel)
        return;
    const QVector<SettingsSection> sections = systemInfoSections(map);
    // The lambda holds its own copy of the sections, as it may run on the model's thread after
    // this function has returned.
    m_sectionModel.post([sections](SectionSettingsModel *model) { model->setSections(sections); });
}

void SettingsInfoManager::saveCache() const
{
    QJsonObject object;
    for (auto it = m_infoMap.cbegin(); it != m_infoMap.cend(); ++it)
        object.insert(it.key(), it.value());
    // On a first run the folder may not exist yet, and the write needs it.
    QDir().mkpath(QFileInfo(m_cacheFilePath).path());
    QString error;
    // A failed write is only logged; the fresh values are still published afterwards.
    if (!writeFileAtomically(m_cacheFilePath, QJsonDocument(object).toJson(QJsonDocument::Indented), &error))
        qDebug() << "System information cache could not be written:" << m_cacheFilePath << error;
}
