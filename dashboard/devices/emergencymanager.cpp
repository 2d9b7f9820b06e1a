#include "emergencymanager.h"

#include "lightingmanager.h"

#include <QThread>
#include <QTimer>
#include <QtDebug>

namespace {

// The lighting controller's warning command; the last byte names the pattern.
QString patternCommand(int pattern)
{
    return QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,0x%1").arg(pattern, 2, 10, QLatin1Char('0'));
}

constexpr int kEndPattern = 0;
constexpr int kGpuMissingPattern = 1;
constexpr int kCpuMissingPattern = 2;
constexpr int kOverheatPattern = 3;
constexpr int kBothFailedPattern = 4;

} // namespace

const QString EmergencyManager::kEndCommand = patternCommand(kEndPattern);
const QString EmergencyManager::kBothFailedCommand = patternCommand(kBothFailedPattern);

QString EmergencyManager::warningCommand(int reason)
{
    switch (reason) {
    case CpuUndetected:
        return patternCommand(kCpuMissingPattern);
    case GpuUndetected:
        return patternCommand(kGpuMissingPattern);
    case Overheat:
        return patternCommand(kOverheatPattern);
    default:
        return QString();
    }
}

EmergencyManager::EmergencyManager(QObject *parent)
    : QObject(parent)
{
}

EmergencyManager::~EmergencyManager()
{
    stopFailedTimer();
}

void EmergencyManager::setLightingManager(LightingManager *lightingManager)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lightingManager = lightingManager;
}

void EmergencyManager::setReason(Reason reason, bool present)
{
    std::lock_guard<std::mutex> guard(m_lock);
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
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (status == m_abnormal)
            return;
        m_abnormal = status;
    }
    qDebug() << "xxx onAbnormal" << status;
    evaluate();
}

void EmergencyManager::evaluate()
{
    bool bothFailed = false;
    bool leaveFailedMode = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        bothFailed = m_abnormal || (m_reasons[CpuUndetected] > 0 && m_reasons[GpuUndetected] > 0);
        leaveFailedMode = !bothFailed && m_mode != kNormalMode;
    }
    if (bothFailed) {
        if (!m_failedTimer || !m_failedThread) {
            startFailedMode();
        } else {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_failedCommandSent)
                resendUnansweredLocked();
        }
        return;
    }
    if (leaveFailedMode)
        stopFailedTimer();

    std::lock_guard<std::mutex> guard(m_lock);
    m_status = kNoReason;
    for (auto reason = m_reasons.cbegin(); reason != m_reasons.cend(); ++reason) {
        if (reason.value() > 0) {
            m_status = reason.key();
            break;
        }
    }

    if (m_status == kNoReason) {
        if (m_active)
            endLocked();
        else
            resendUnansweredLocked();
        m_active = false;
        m_currentCommand.clear();
        return;
    }

    const QString command = warningCommand(m_status);
    if (m_currentCommand == command) {
        resendUnansweredLocked();
        return;
    }
    m_currentCommand = command;
    if (m_mode == kNormalMode)
        runLocked(command);
    m_active = true;
}

void EmergencyManager::runLocked(const QString &command)
{
    if (!m_lightingManager)
        return;
    m_lastSent = command;
    m_lastSentAnswered = m_lightingManager->runEmergency(command);
}

void EmergencyManager::endLocked()
{
    if (!m_lightingManager)
        return;
    m_lastSent = kEndCommand;
    m_lastSentAnswered = m_lightingManager->stopEmergency(kEndCommand);
}

void EmergencyManager::resendUnansweredLocked()
{
    if (m_lastSentAnswered || m_lastSent.isEmpty())
        return;
    if (m_lastSent == kEndCommand)
        endLocked();
    else
        runLocked(m_lastSent);
}

void EmergencyManager::startFailedMode()
{
    m_failedTimer = new QTimer;
    m_failedThread = new QThread(this);
    // One shot: the pattern goes out once per both-failed mode, so a repeating
    // zero-interval timer would only keep a core busy.
    m_failedTimer->setSingleShot(true);
    m_failedTimer->moveToThread(m_failedThread);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_mode = kBothFailedMode;
        m_failedCommandSent = false;
    }
    connect(m_failedTimer, &QTimer::timeout, this, &EmergencyManager::onCPUAndGPUFailedTimeout, Qt::DirectConnection);
    connect(m_failedThread, &QThread::started, m_failedTimer, qOverload<>(&QTimer::start));
    // A timer that has not fired yet is stopped on its own thread as that thread ends.
    connect(m_failedThread, &QThread::finished, m_failedTimer, &QTimer::stop, Qt::DirectConnection);
    m_failedThread->start();
}

void EmergencyManager::onCPUAndGPUFailedTimeout()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_lightingManager && m_mode == kBothFailedMode && !m_failedCommandSent) {
        runLocked(kBothFailedCommand);
        m_failedCommandSent = true;
    }
}

void EmergencyManager::stopFailedTimer()
{
    {
        // From here on the failed thread sends nothing more.
        std::lock_guard<std::mutex> guard(m_lock);
        m_mode = kNormalMode;
    }
    if (m_failedTimer || m_failedThread) {
        if (m_failedThread) {
            m_failedThread->quit();
            m_failedThread->wait();
        }
        if (m_failedTimer)
            m_failedTimer->disconnect(this);
        delete m_failedTimer;
        delete m_failedThread;
        m_failedTimer = nullptr;
        m_failedThread = nullptr;
    }

    std::lock_guard<std::mutex> guard(m_lock);
    // The both-failed pattern is ended like any other warning once its cause is gone.
    if (m_failedCommandSent && !m_active)
        endLocked();
    m_failedCommandSent = false;
    stopLocked();
}

void EmergencyManager::stop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    stopLocked();
}

void EmergencyManager::stopLocked()
{
    if (m_active)
        endLocked();
    m_active = false;
    m_currentCommand.clear();
}

void EmergencyManager::reapply()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_lightingManager)
        return;
    if (m_mode == kBothFailedMode && m_failedCommandSent)
        runLocked(kBothFailedCommand);
    else if (m_active && m_mode == kNormalMode)
        runLocked(m_currentCommand);
}

int EmergencyManager::status() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_status;
}

int EmergencyManager::mode() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_mode;
}

bool EmergencyManager::isActive() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_active;
}

QString EmergencyManager::currentCommand() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_currentCommand;
}
