/*
 * Turns reports of missing coolers, overheating and abnormal cooling into one lighting command at
 * a time. A report is recorded, then evaluate compares the wanted pattern with the one on show and
 * sends what changed. The command runs on the device thread if one is set, and its result is
 * posted back to the manager's own thread. An unanswered command is repeated by a later evaluate,
 * so retries depend on further reports coming in. Without a lighting manager nothing is sent.
 */
#include "devices/emergencymanager.h"

#include "core/postedcalls.h"
#include "core/workerthread.h"
#include "devices/lightingmanager.h"

#include "protocol/lightingcontroller.h"

#include <QtDebug>

const QString EmergencyManager::kEndCommand = LightingController::warningCommand(LightingController::kEndPattern);
const QString EmergencyManager::kBothFailedCommand =
    LightingController::warningCommand(LightingController::kBothFailedPattern);

QString EmergencyManager::warningCommand(int reason)
{
    switch (reason) {
    case CpuUndetected:
        return LightingController::warningCommand(LightingController::kCpuMissingPattern);
    case GpuUndetected:
        return LightingController::warningCommand(LightingController::kGpuMissingPattern);
    case Overheat:
        return LightingController::warningCommand(LightingController::kOverheatPattern);
    default:
        return QString();
    }
}

EmergencyManager::EmergencyManager(QObject *parent)
    : QObject(parent)
    , m_ownThreadCalls(new PostedCalls(this))
{
}

EmergencyManager::~EmergencyManager()
{
    stopFailedTimer();
}

void EmergencyManager::setLightingManager(LightingManager *lightingManager, WorkerThread *deviceThread)
{
    m_lightingManager = lightingManager;
    m_deviceThread = deviceThread;
}

void EmergencyManager::setReason(Reason reason, bool present)
{
    m_reasons[reason] = present ? 1 : 0;
}

void EmergencyManager::setCpuUndetected(bool undetected)
{
    // Evaluated at once like the other reasons: on a machine where no GPU cooler is
    // polled nothing else would ever show a missing CPU cooler.
    setReason(CpuUndetected, undetected);
    evaluate();
}

void EmergencyManager::setGpuUndetected(bool undetected)
{
    setReason(GpuUndetected, undetected);
    evaluate();
}

void EmergencyManager::setOverheat(bool overheat)
{
    setReason(Overheat, overheat);
    evaluate();
}

void EmergencyManager::onAbnormal(bool status)
{
    if (status == m_abnormal)
        return;
    m_abnormal = status;
    evaluate();
}

void EmergencyManager::evaluate()
{
    // QMap's operator[] inserts a missing key with 0, so a reason not reported yet counts as
    // absent here and in the loop below.
    const bool bothFailed = m_abnormal || (m_reasons[CpuUndetected] > 0 && m_reasons[GpuUndetected] > 0);
    if (bothFailed) {
        if (m_mode != kBothFailedMode)
            startFailedMode();
        else if (m_failedCommandSent)
            resendUnanswered();
        return;
    }
    if (m_mode != kNormalMode)
        stopFailedTimer();

    m_status = kNoReason;
    // QMap iterates in ascending key order, so the first present reason has the highest priority:
    // with GpuUndetected (1) and Overheat (2) both set, the status becomes 1.
    for (auto reason = m_reasons.cbegin(); reason != m_reasons.cend(); ++reason) {
        if (reason.value() > 0) {
            m_status = reason.key();
            break;
        }
    }

    if (m_status == kNoReason) {
        // A warning on show is ended once; after that m_active is false and later evaluations only
        // repeat an end command that went unanswered.
        if (m_active)
            end();
        else
            resendUnanswered();
        m_active = false;
        m_currentCommand.clear();
        return;
    }

    const QString command = warningCommand(m_status);
    if (m_currentCommand == command) {
        resendUnanswered();
        return;
    }
    m_currentCommand = command;
    run(command);
    m_active = true;
}

void EmergencyManager::send(const QString &command, bool ends)
{
    if (!m_lightingManager)
        return;
    m_lastSent = command;
    // Assumed answered while the command is in flight, so an evaluation in the meantime does not
    // queue it a second time.
    m_lastSentAnswered = true;
    // If command 4 fails after command 5 was decided, its result carries 4 while m_sequence is 5,
    // and commandDone drops it.
    const quint64 sequence = ++m_sequence;
    LightingManager *lighting = m_lightingManager;
    auto job = [this, lighting, command, ends, sequence] {
        const bool answered = ends ? lighting->stopEmergency(command) : lighting->runEmergency(command);
        m_ownThreadCalls->post([this, sequence, answered] { commandDone(sequence, answered); });
    };
    if (m_deviceThread)
        m_deviceThread->post(std::move(job));
    else
        job();
}

void EmergencyManager::commandDone(quint64 sequence, bool answered)
{
    // Only the last command sent matters: an older one has been overtaken.
    if (sequence == m_sequence)
        m_lastSentAnswered = answered;
}

void EmergencyManager::run(const QString &command)
{
    send(command, false);
}

void EmergencyManager::end()
{
    send(kEndCommand, true);
}

void EmergencyManager::resendUnanswered()
{
    if (m_lastSentAnswered || m_lastSent.isEmpty())
        return;
    // The end command has to go through stopEmergency again, since that call also has the user's
    // lighting rebuilt.
    if (m_lastSent == kEndCommand)
        end();
    else
        run(m_lastSent);
}

void EmergencyManager::startFailedMode()
{
    m_mode = kBothFailedMode;
    m_failedCommandSent = false;
    onCPUAndGPUFailedTimeout();
}

void EmergencyManager::onCPUAndGPUFailedTimeout()
{
    // The pattern goes out once per both-failed mode; it leaves active as it was.
    if (m_lightingManager && m_mode == kBothFailedMode && !m_failedCommandSent) {
        run(kBothFailedCommand);
        m_failedCommandSent = true;
    }
}

// Leaves the both-failed mode with at most one end command: sent here if no single reason was on
// show, otherwise by stop. Example: the CPU cooler goes missing, then the GPU cooler, then the GPU
// cooler returns. m_active is still true, so stop ends the pattern and clears m_currentCommand,
// and evaluate then sends the CPU warning afresh.
void EmergencyManager::stopFailedTimer()
{
    m_mode = kNormalMode;
    // The both-failed pattern is ended like any other warning once its cause is gone.
    if (m_failedCommandSent && !m_active)
        end();
    m_failedCommandSent = false;
    stop();
}

void EmergencyManager::stop()
{
    if (m_active)
        end();
    m_active = false;
    m_currentCommand.clear();
}

void EmergencyManager::reapply()
{
    if (!m_lightingManager)
        return;
    if (m_mode == kBothFailedMode && m_failedCommandSent)
        run(kBothFailedCommand);
    else if (m_active && m_mode == kNormalMode)
        run(m_currentCommand);
}
