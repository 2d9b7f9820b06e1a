#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// The progress of a long operation as the settings screen shows it: the fraction done,
// the time since the start, an estimate of the total in minutes and the end result,
// with a count-down ("cooldown") and a cancel flag for the screen's own use.
//
// The estimate is revised on every 52nd progress update after the first 5 s: the
// elapsed time over the fraction done, plus 30 s, and never under 2 minutes.
//
// GUI thread only.
class ProgressModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int elapsedTime READ elapsedTime NOTIFY progressChanged)
    Q_PROPERTY(int minutesETA READ minutesETA NOTIFY modelChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY modelChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY modelChanged)
    Q_PROPERTY(bool isSuccess READ isSuccess NOTIFY modelChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage WRITE setResultMessage NOTIFY messageResultChanged)
    Q_PROPERTY(qulonglong cooldown READ cooldown WRITE setCooldown NOTIFY cooldownChanged)
    Q_PROPERTY(bool isCanceling READ isCanceling WRITE setIsCanceling NOTIFY isCancelingChanged)
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit ProgressModel(QObject *parent = nullptr, Clock clock = {});

    double progress() const { return m_progress; }
    // Whole seconds since start(); 0 when not running.
    int elapsedTime() const;
    int minutesETA() const { return static_cast<int>(m_etaSeconds / 60); }
    bool isRunning() const { return m_isRunning; }
    bool isFinished() const { return m_isFinished; }
    bool isSuccess() const { return m_isSuccess; }
    QString resultMessage() const { return m_resultMessage; }
    void setResultMessage(const QString &message);
    qulonglong cooldown() const { return m_cooldown; }
    // Counts down once a second from seconds to 0.
    void setCooldown(qulonglong seconds);
    bool isCanceling() const { return m_isCanceling; }
    void setIsCanceling(bool canceling);
    // When start() was called, in ms since the epoch; 0 when it was told to skip that.
    qint64 startTimestamp() const { return m_startTimestamp; }

    Q_INVOKABLE void start(bool skipSendEvent = false);
    Q_INVOKABLE void stop();

signals:
    void cooldownChanged();
    void modelChanged();
    void progressChanged(double progress);
    void finished(bool success);
    void messageResultChanged();
    void isCancelingChanged();

public slots:
    // fraction is 0 to 1; other values leave the progress as it was.
    void onProgressChanged(double fraction);
    // code 0 is success.
    void onFinished(qlonglong code);
    void onCooldownCounted();

private:
    qint64 elapsedMs() const;

    const Clock m_clock;
    qint64 m_startTimestamp = 0;
    double m_progress = 0;
    bool m_isRunning = false;
    bool m_isCanceling = false;
    bool m_isFinished = false;
    bool m_isSuccess = false;
    qint64 m_startedAt = -1;
    qulonglong m_cooldown = 0;
    qulonglong m_etaSeconds = 0;
    int m_updateCount = 0;
    QTimer *m_cooldownTimer = nullptr;
    QString m_resultMessage;
};
