#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <mutex>

class LightingManager;
class QThread;
class QTimer;

// Decides which warning pattern the machine's lighting shows. It collects the reasons
// (a missing CPU or GPU cooler, overheating, abnormal cooling reported by the Velmora
// controller), shows the one of highest priority through the lighting manager and
// ends the warning when no reason is left, so the user's lighting comes back.
//
// Both coolers missing, or abnormal cooling, is the both-failed mode: its pattern is
// sent once from a thread of its own, and ended when the condition clears.
//
// A command the lighting controller did not answer (it was busy, or the transport lock
// was held past its 500 ms by a stalled controller) is sent again at the next
// evaluation, so a pattern is never left on show, or missing, for good.
//
// Threads: the setters, onAbnormal and evaluate run on the thread the manager lives
// in (the main thread); the both-failed command is sent from the failed thread and
// reapply runs on the watchdog thread. The decision state is guarded by m_lock, which
// is also held while the chosen command goes out, so commands reach the controller in
// the order they were decided. The failed thread is only started and joined on the
// manager's own thread, never while m_lock is held.
class EmergencyManager : public QObject
{
    Q_OBJECT
public:
    // Reason keys; a smaller key has the higher priority.
    enum Reason { CpuUndetected = 0, GpuUndetected = 1, Overheat = 2 };
    static constexpr int kNoReason = 4;
    static constexpr int kNormalMode = 4;
    static constexpr int kBothFailedMode = 3;

    static const QString kEndCommand;
    static const QString kBothFailedCommand;
    // The warning command of a reason key.
    static QString warningCommand(int reason);

    explicit EmergencyManager(QObject *parent = nullptr);
    ~EmergencyManager() override;

    // Not owned.
    void setLightingManager(LightingManager *lightingManager);

    void setCpuUndetected(bool undetected);
    void setGpuUndetected(bool undetected);
    void setOverheat(bool overheat);

    void evaluate();
    // Ends a reason's warning, if one shows.
    void stop();
    // Sends the warning on show again, after the lighting controller was re-initialised.
    void reapply();

    // The reason on show (0 to 2), or kNoReason.
    int status() const;
    int mode() const;
    bool isActive() const;
    QString currentCommand() const;

public slots:
    void onAbnormal(bool status);

private slots:
    void onCPUAndGPUFailedTimeout();

private:
    void setReason(Reason reason, bool present);
    void startFailedMode();
    void stopFailedTimer();
    void stopLocked();
    // Each sends through the lighting manager and records whether it was answered.
    void runLocked(const QString &command);
    void endLocked();
    void resendUnansweredLocked();

    mutable std::mutex m_lock;
    int m_status = kNoReason;
    QMap<int, int> m_reasons;
    QString m_currentCommand;
    bool m_active = false;
    LightingManager *m_lightingManager = nullptr;
    QTimer *m_failedTimer = nullptr;
    QThread *m_failedThread = nullptr;
    int m_mode = kNormalMode;
    bool m_abnormal = false;
    bool m_failedCommandSent = false;
    QString m_lastSent;
    bool m_lastSentAnswered = true;
};
