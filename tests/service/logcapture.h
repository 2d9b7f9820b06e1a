/*
 * Routes Qt's log messages into a list for as long as a LogCapture lives. Qt's handler is a plain
 * function without user data, so handle() finds the instance through the static s_current, which
 * leaves room for one capture at a time. Messages of other types are dropped, not passed to the
 * previous handler.
 */
#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the Qt log messages written while it exists, as "category|text" lines of
// one message type.
class LogCapture
{
public:
    explicit LogCapture(QtMsgType type)
        : m_type(type)
    {
        // Set before the handler goes in, so the first message already finds the instance; the
        // destructor undoes both in reverse.
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker locker(&m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *capture = s_current;
        if (!capture || type != capture->m_type)
            return;
        QMutexLocker locker(&capture->m_mutex);
        capture->m_lines.append(QString::fromLatin1(context.category) + QLatin1Char('|') + message);
    }

    static inline LogCapture *s_current = nullptr;
    QtMsgType m_type;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
