/*
 * Decides whether the tray notice is still owed, combining a flag loaded from the INI file once at
 * construction with a fresh tray query at each call.
 */
#include "app/traynotice.h"

#include <QSettings>
#include <QSystemTrayIcon>
#include <QtDebug>

#include <utility>

namespace {

const QString kGivenKey = QStringLiteral("NoTrayCloseNoticeGiven");

} // namespace

bool TrayNotice::isSystemTrayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayNotice::TrayNotice(const QString &storeFile, TrayQuery trayQuery, QObject *parent)
    : QObject(parent)
    , m_storeFile(storeFile)
    , m_trayQuery(std::move(trayQuery))
    , m_given(QSettings(storeFile, QSettings::IniFormat).value(kGivenKey, false).toBool())
{
}

// The tray is asked each time: a tray can come or go while the program runs.
bool TrayNotice::isDue() const
{
    return !m_given && !m_trayQuery();
}

void TrayNotice::markGiven()
{
    if (m_given)
        return;
    // Set before the file is written, so a failed save still silences the notice for this run.
    m_given = true;
    QSettings store(m_storeFile, QSettings::IniFormat);
    store.setValue(kGivenKey, true);
    // Writes now, so that status() can report a failure of this save.
    store.sync();
    if (store.status() != QSettings::NoError)
        qWarning().noquote() << "Cannot record the tray notice in" << m_storeFile;
    emit dueChanged();
}
