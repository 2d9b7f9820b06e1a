/*
 * Turns raw progress reports into the state and change signals of one operation at a time. start()
 * records the clock and resets the run, onProgressChanged() feeds the fraction and the estimate,
 * and stop() or onFinished() ends it. A start time of -1 means no run is being timed. The cooldown
 * has its own timer and is independent of the run.
 */
#include "update/progressmodel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// The estimate is revised on every 52nd update counted after the first 5 whole seconds,
// so that it does not jump with every chunk.
constexpr int kUpdatesBetweenEstimates = 51;
constexpr qint64 kSettleSeconds = 5;
constexpr qulonglong kMinimumEstimateSeconds = 120;
constexpr qulonglong kEstimateMarginSeconds = 30;
constexpr int kCooldownTickMs = 1000;

qint64 monotonicMs()
{
    // The timer starts at the first call, so only differences between two readings mean anything.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

ProgressModel::ProgressModel(QObject *parent, Clock clock)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : Clock(&monotonicMs))
{
}

qint64 ProgressModel::elapsedMs() const
{
    return m_startedAt < 0 ? 0 : m_clock() - m_startedAt;
}

int ProgressModel::elapsedTime() const
{
    return m_isRunning ? static_cast<int>(elapsedMs() / 1000) : 0;
}

void ProgressModel::setResultMessage(const QString &message)
{
    if (m_resultMessage == message)
        return;
    m_resultMessage = message;
    emit messageResultChanged();
}

void ProgressModel::setIsCanceling(bool canceling)
{
    if (m_isCanceling == canceling)
        return;
    m_isCanceling = canceling;
    emit isCancelingChanged();
}

void ProgressModel::start(bool skipSendEvent)
{
    m_startTimestamp = skipSendEvent ? 0 : QDateTime::currentMSecsSinceEpoch();
    // Restarting ends the earlier run first, so listeners see isRunning go false before the new
    // run is announced.
    if (m_isRunning)
        stop();
    m_progress = 0;
    m_isCanceling = false;
    m_isFinished = false;
    m_isSuccess = false;
    m_updateCount = 0;
    setResultMessage(QString());
    m_startedAt = m_clock();
    m_isRunning = true;
    emit progressChanged(m_progress);
    emit modelChanged();
}

void ProgressModel::stop()
{
    m_isRunning = false;
    m_startedAt = -1;
    emit modelChanged();
}

void ProgressModel::onProgressChanged(double fraction)
{
    if (!m_isRunning)
        return;
    // Refusing 0 also keeps the division below defined.
    if (fraction > 0 && fraction <= 1) {
        const qint64 elapsed = elapsedMs();
        // The count moves only once 6000 ms have passed; the old values 0 to 50 fail the test and
        // 51 passes.
        if (elapsed / 1000 > kSettleSeconds && m_updateCount++ >= kUpdatesBetweenEstimates) {
            m_updateCount = 0;
            // For example, 60 s at 0.25 gives 240 s, stored as 270 and shown as 4 minutes; 60 s at
            // 0.5 gives 120 s, which stays at the minimum.
            const double totalSeconds = elapsed / 1000.0 / fraction;
            m_etaSeconds = totalSeconds > kMinimumEstimateSeconds
                               ? static_cast<qulonglong>(totalSeconds) + kEstimateMarginSeconds
                               : kMinimumEstimateSeconds;
            emit modelChanged();
        }
        m_progress = fraction;
    }
    // Sent for a refused fraction as well, since elapsedTime is refreshed by the same signal.
    emit progressChanged(m_progress);
}

void ProgressModel::onFinished(qlonglong code)
{
    if (m_isRunning)
        m_isFinished = true;
    m_isSuccess = code == 0;
    if (m_isCanceling) {
        m_isCanceling = false;
        emit isCancelingChanged();
    }
    // Must come before m_isRunning is cleared, because onProgressChanged() ignores reports outside
    // a run.
    if (m_isSuccess)
        onProgressChanged(1.0);
    m_isRunning = false;
    m_startedAt = -1;
    emit modelChanged();
    emit finished(m_isSuccess);
}

void ProgressModel::setCooldown(qulonglong seconds)
{
    m_cooldown = seconds;
    if (!m_cooldownTimer) {
        m_cooldownTimer = new QTimer(this);
        m_cooldownTimer->setInterval(kCooldownTickMs);
    }
    // While a count-down is active only the number is replaced; the ticking goes on undisturbed.
    if (!m_cooldownTimer->isActive()) {
        connect(m_cooldownTimer, &QTimer::timeout, this, &ProgressModel::onCooldownCounted, Qt::UniqueConnection);
        m_cooldownTimer->start();
    }
    emit cooldownChanged();
}

void ProgressModel::onCooldownCounted()
{
    const qulonglong before = m_cooldown;
    if (m_cooldown > 0)
        --m_cooldown;
    // Going from 1 to 0 ends the count-down, and a cooldown set to 0 ends at its first tick.
    // deleteLater() is needed because this slot runs inside the timer's own signal.
    if (before <= 1 && m_cooldownTimer) {
        m_cooldownTimer->stop();
        m_cooldownTimer->deleteLater();
        m_cooldownTimer = nullptr;
    }
    emit cooldownChanged();
}
