/*
 * Deletes a folder on a background thread whose pauses are waits on a condition variable, so
 * stop() can end them early. The mutex guards the stop flag and the attempt count.
 */
#include "app/litefoldercleanup.h"

#include "settings/datafolder.h"

#include <QDir>

#include <chrono>

QString LiteFolderCleanup::defaultFolder()
{
    return QDir(appDataFolder()).filePath(QStringLiteral("Vorlant/Pellix Dashboard Lite"));
}

LiteFolderCleanup::LiteFolderCleanup(QString folder, int startDelayMs, int retryDelayMs)
    : m_folder(std::move(folder))
    , m_startDelayMs(startDelayMs)
    , m_retryDelayMs(retryDelayMs)
{
}

LiteFolderCleanup::~LiteFolderCleanup()
{
    stop();
}

void LiteFolderCleanup::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void LiteFolderCleanup::stop()
{
    {
        // Set under the lock, so the flag cannot change between the waiter's check and its sleep,
        // where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

int LiteFolderCleanup::attempts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_attempts;
}

bool LiteFolderCleanup::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The flag is checked before sleeping too, so an earlier stop() still counts.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void LiteFolderCleanup::run()
{
    if (!pause(m_startDelayMs))
        return;
    // With the default delays, removals come about 2, 3, 4, 5 and 6 seconds after start(), ending
    // early once the folder is gone.
    for (int attempt = 0; attempt < kMaxAttempts && QDir(m_folder).exists(); ++attempt) {
        QDir(m_folder).removeRecursively();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_attempts;
        }
        if (!pause(m_retryDelayMs))
            return;
    }
}
