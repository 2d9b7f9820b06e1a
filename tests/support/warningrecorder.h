#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps the warnings and worse written while it exists, and still passes every message
// on, so that a QML mistake anywhere in a scene can fail the test that loaded it.
class WarningRecorder
{
public:
    WarningRecorder()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningRecorder::handle);
    }
    ~WarningRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_warnings.clear();
    }
    bool isEmpty() const
    {
        QMutexLocker locker(&m_mutex);
        return m_warnings.isEmpty();
    }
    // The warnings so far, one a line.
    QString text() const
    {
        QMutexLocker locker(&m_mutex);
        return m_warnings.join(QLatin1Char('\n'));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        WarningRecorder *recorder = s_current;
        if (recorder && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)) {
            QMutexLocker locker(&recorder->m_mutex);
            recorder->m_warnings.append(message);
        }
        if (recorder)
            recorder->m_previous(type, context, message);
    }

    static inline WarningRecorder *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
};
