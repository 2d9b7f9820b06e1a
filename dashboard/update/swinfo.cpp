/*
 * Pairs the offered package with its download progress, falling back to the running version when
 * none is offered.
 */
#include "update/swinfo.h"

SwInfo::SwInfo(const QString &runningVersion, QObject *parent)
    : QObject(parent)
    , m_progress(this)
    , m_runningVersion(runningVersion)
{
}

void SwInfo::setPackage(const SwPkgInfo &package)
{
    m_package = package;
}

void SwInfo::clearPackage()
{
    m_package.reset();
}

QString SwInfo::newVersion() const
{
    return m_package ? m_package->version() : m_runningVersion;
}

void SwInfo::onDownloadFinished(bool success)
{
    // The model is settled first, so handlers of finished() read its final state.
    m_progress.onFinished(success ? 0 : 1);
    emit finished(success);
}
