#pragma once

#include "core/objectlink.h"
#include "devices/hidlink.h"
#include "devices/missedpolls.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

class LightingModel;

// Speaks to the lighting controller (0D18 or 0D28, usage page FF1B): finds the variant
// that answers, reads the controller's lighting state once a second for the lighting
// model, sends the commands the model prepares, and carries the warning patterns of
// the emergency manager.
//
// Threads: everything that talks to the controller runs on the platform manager's
// device thread, in the order it was queued there (scan ticks, initialisations and
// warning commands alike). The model lives on the interface thread: its readings and
// its detected and unDetected signals are posted to it; only its command hand-over
// (pending command) is used from here directly. The presence flags are atomics and the
// product id is kept under a lock of its own, for the threads that read them.
class LightingManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMissedPollsUndetected = MissedPolls::kMissedPollsUndetected;

    explicit LightingManager(HidLink hidLink = realHidLink(), QObject *parent = nullptr);
    ~LightingManager() override;

    // Not owned; null unbinds it, after which nothing more reaches the old model.
    void setModel(LightingModel *model);
    LightingModel *model() const { return m_model.get(); }

    // Sends the command ("0x01,0x81", the status read, when empty) to the variant pid
    // (the stored one when empty) and, when that one does not answer, once to the other
    // variant. Returns the report that answers the command, or empty when none does or
    // no variant is known.
    QString sendLightingCommand(const QString &pid, const QString &command);

    // Identifies the variant, reads the controller's state and sends the user's setting.
    void initLighting();
    // One status read with the presence bookkeeping.
    void pollStatus();
    // Sends the model's pending command and returns the answer.
    QString sendPending();
    // The one-second step: the pending command if there is one, else a status read.
    void onScan();

    // Both return whether the controller answered the command.
    bool runEmergency(const QString &command);
    // Sends the command that ends a warning and lets the next scan restore the user's
    // lighting.
    bool stopEmergency(const QString &command);

    // The lighting state in a status reply (LightingController::statusText); empty when
    // no status report answers.
    static QString statusPart(const QString &reply);

    // From this deadline on no command is sent any more: every command then counts as
    // unanswered. Shutdown sets it, so that a stalled controller cannot hold it up.
    void setCutoff(QDeadlineTimer cutoff);

    QString productId() const;
    bool reinitPending() const { return m_reinitPending; }
    void setReinitPending(bool pending) { m_reinitPending = pending; }
    int failCount() const { return m_polls.count(); }
    bool isDetected() const { return m_polls.isDetected(); }

private:
    void setProductId(const QString &pid);
    QString pendingCommand() const;
    bool isCutOff() const;

    const HidLink m_hidLink;
    ObjectLink<LightingModel> m_model;
    MissedPolls m_polls{false};
    std::atomic<bool> m_reinitPending{false};
    mutable std::mutex m_productIdLock;   // guards the product id and the cutoff
    QString m_productId;
    QDeadlineTimer m_cutoff{QDeadlineTimer::Forever};
};
