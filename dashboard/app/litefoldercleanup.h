#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Removes the folder that the former Lite edition of the dashboard left in the user's
// application data: two seconds after start(), then up to four more times a second
// apart while the folder is still there. Failures are silent. stop() cuts the waits
// short and joins the thread, so nothing of it outlives the dashboard.
class LiteFolderCleanup
{
public:
    static constexpr int kStartDelayMs = 2000;
    static constexpr int kRetryDelayMs = 1000;
    static constexpr int kMaxAttempts = 5;

    // "<application data>/Vorlant/Pellix Dashboard Lite".
    static QString defaultFolder();

    explicit LiteFolderCleanup(QString folder = defaultFolder(), int startDelayMs = kStartDelayMs,
                               int retryDelayMs = kRetryDelayMs);
    ~LiteFolderCleanup();
    LiteFolderCleanup(const LiteFolderCleanup &) = delete;
    LiteFolderCleanup &operator=(const LiteFolderCleanup &) = delete;

    void start();
    void stop();
    // The removals tried so far; read after stop() or once the thread has ended.
    int attempts() const;

private:
    void run();
    // Waits ms or until stop(); false when stopped.
    bool pause(int ms);

    const QString m_folder;
    const int m_startDelayMs;
    const int m_retryDelayMs;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    int m_attempts = 0;
    std::thread m_thread;
};
