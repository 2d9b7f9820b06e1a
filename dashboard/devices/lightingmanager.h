#pragma once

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
// Threads: onScan, pollStatus and sendPending run on the lighting scan thread;
// initLighting on the main, a device initialisation or the watchdog thread;
// runEmergency and stopEmergency on the emergency manager's callers. The presence
// flags are atomics and the product id is kept under a lock of its own; transactions
// are serialised by the transport. The model's pending command is handed over by
// value and cleared only while it is still the text that was sent.
class LightingManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMissedPollsUndetected = 5;

    explicit LightingManager(QObject *parent = nullptr);
    ~LightingManager() override;

    // Not owned.
    void setModel(LightingModel *model);
    LightingModel *model() const { return m_model; }

    // Sends the command ("0x01,0x81", the status read, when empty) to the variant pid
    // (the stored one when empty) and, when that one is silent, once to the other
    // variant. Empty when neither answers or no variant is known.
    QString sendLightingCommand(const QString &pid, const QString &command);

    // Identifies the variant, reads the controller's state and sends the user's setting.
    void initLighting();
    // One status read with the presence bookkeeping.
    void pollStatus();
    // Sends the model's pending command and returns the reply.
    QString sendPending();
    // The one-second step: the pending command if there is one, else a status read.
    void onScan();

    // Both return whether the controller answered the command.
    bool runEmergency(const QString &command);
    // Sends the command that ends a warning and lets the next scan restore the user's
    // lighting.
    bool stopEmergency(const QString &command);

    // The lighting state in a status reply: reply bytes 5 to 12 as eight fields.
    static QString statusPart(const QString &reply);

    QString productId() const;
    bool reinitPending() const { return m_reinitPending; }
    void setReinitPending(bool pending) { m_reinitPending = pending; }
    int failCount() const { return m_failCount; }
    bool isDetected() const { return m_detected; }

private:
    void setProductId(const QString &pid);

    std::atomic<LightingModel *> m_model{nullptr};
    std::atomic<int> m_failCount{0};
    std::atomic<bool> m_detected{false};
    std::atomic<bool> m_reinitPending{false};
    mutable std::mutex m_productIdLock;
    QString m_productId;
};
