#pragma once

#include "core/objectlink.h"
#include "devices/hidlink.h"
#include "devices/missedpolls.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

class CoolerModel;

// Speaks to one liquid cooler controller of a Quenby machine (0D16 CPU, 0D17 GPU):
// reads its status once a second for its cooler model, decides when the cooler counts
// as missing (the fifth unanswered poll in a row) and when it has come back, and
// sends the initialisation command.
//
// Threads: poll and decodeIntoModel run on the cooler scan thread, initCoolerUsb on a
// device initialisation or the watchdog thread, isPresent on the thread that
// identifies the machine. The model lives on the interface thread: each reading, and
// the model's detected and unDetected signals, are posted to it in the order they
// happen. The presence flags are atomics; the ids are set before the scans start and
// kept under a lock of their own.
class CoolerManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMissedPollsUndetected = MissedPolls::kMissedPollsUndetected;

    explicit CoolerManager(HidLink hidLink = realHidLink(), QObject *parent = nullptr);
    ~CoolerManager() override;

    // An empty text keeps the previous id.
    void setVid(const QString &vid);
    void setPid(const QString &pid);
    QString vid() const;
    QString pid() const;

    // Not owned. Until a model is bound every operation does nothing; null unbinds it,
    // after which nothing more reaches the old model.
    void setModel(CoolerModel *model);
    CoolerModel *model() const { return m_model.get(); }

    // One status read: true when the cooler answers (false without a model).
    bool isPresent();
    void initCoolerUsb();
    // One status read with the presence bookkeeping; the reply goes to the model.
    void poll();
    // Lets the model decode the reply of this tick's poll.
    void decodeIntoModel();

    // Set when the cooler answers after silence; the watchdog clears it and
    // re-initialises the cooler.
    bool reinitPending() const { return m_reinitPending; }
    void setReinitPending(bool pending) { m_reinitPending = pending; }

    int failCount() const { return m_polls.count(); }
    bool isDetected() const { return m_polls.isDetected(); }

private:
    // The cooler's status report in the reply to a command, or empty when none answers.
    QString transact(const QByteArray &command) const;

    const HidLink m_hidLink;
    mutable std::mutex m_idLock;
    QString m_vid;
    QString m_pid;
    ObjectLink<CoolerModel> m_model;
    MissedPolls m_polls{false};
    std::atomic<bool> m_reinitPending{false};
};
