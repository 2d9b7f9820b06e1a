#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class LightingManager;
class PostedCalls;
class WorkerThread;

// Decides which warning pattern the machine's lighting shows. It collects the reasons
// (a missing CPU or GPU cooler, overheating, abnormal cooling reported by the Velmora
// controller), shows the one of highest priority through the lighting manager and
// ends the warning when no reason is left, so the user's lighting comes back.
//
// Both coolers missing, or abnormal cooling, is the both-failed mode: its pattern is
// sent once when the mode begins, and ended when the condition clears.
//
// A command the lighting controller did not answer (it was busy, or the transport lock
// was held past its 500 ms by a stalled controller) is sent again at the next
// evaluation, so a pattern is never left on show, or missing, for good.
//
// Threads: the decisions are made on the thread the manager lives in (the interface
// thread), where all its state stays. The commands go to the device thread's queue,
// in the order they were decided, and whether each was answered comes back queued;
// without a device thread they are sent at once on the calling thread.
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

    // Neither is owned; the device thread, when given, carries every command.
    void setLightingManager(LightingManager *lightingManager, WorkerThread *deviceThread = nullptr);

    void setCpuUndetected(bool undetected);
    void setGpuUndetected(bool undetected);
    void setOverheat(bool overheat);

    void evaluate();
    // Ends a reason's warning, if one shows.
    void stop();
    // Sends the warning on show again, after the lighting controller was re-initialised.
    void reapply();

    // The reason on show (0 to 2), or kNoReason.
    int status() const { return m_status; }
    int mode() const { return m_mode; }
    bool isActive() const { return m_active; }

public slots:
    void onAbnormal(bool status);

private slots:
    void onCPUAndGPUFailedTimeout();

private:
    void setReason(Reason reason, bool present);
    void startFailedMode();
    void stopFailedTimer();
    // Each queues a command for the lighting manager and records it as the last sent.
    void run(const QString &command);
    void end();
    void send(const QString &command, bool ends);
    void commandDone(quint64 sequence, bool answered);
    void resendUnanswered();

    int m_status = kNoReason;
    QMap<int, int> m_reasons;
    QString m_currentCommand;
    bool m_active = false;
    LightingManager *m_lightingManager = nullptr;
    WorkerThread *m_deviceThread = nullptr;
    int m_mode = kNormalMode;
    bool m_abnormal = false;
    bool m_failedCommandSent = false;
    QString m_lastSent;
    // Not known to be unanswered: true until the controller's silence is reported.
    bool m_lastSentAnswered = true;
    quint64 m_sequence = 0;
    // Whether a command was answered comes back through these.
    PostedCalls *const m_ownThreadCalls;
};
