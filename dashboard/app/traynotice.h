#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Whether closing the window must first tell the user how to get it back: on a desktop
// without a system tray a hidden window has no icon to return through. The notice is
// due once; that it was given is kept in an INI file, so it stays given across starts.
// Published to QML as "trayNotice". GUI thread only.
class TrayNotice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool due READ isDue NOTIFY dueChanged)
public:
    // True when the desktop shows a system tray.
    using TrayQuery = std::function<bool()>;

    // The desktop's tray as Qt's widgets see it.
    static bool isSystemTrayAvailable();

    TrayNotice(const QString &storeFile, TrayQuery trayQuery, QObject *parent = nullptr);

    // True while there is no tray and the notice was never given.
    bool isDue() const;
    // Records that the user saw the notice.
    Q_INVOKABLE void markGiven();

signals:
    void dueChanged();

private:
    const QString m_storeFile;
    const TrayQuery m_trayQuery;
    bool m_given;
};
