/*
 * Holds the consent state the pages bind to and the system facts read from a child process. The
 * property setters signal real changes only. querySystemInfo blocks its caller until the process
 * ends or times out, then hands the output to parseSystemInfo, which fills name, version and build
 * together.
 */
#include "dataminingmgr.h"

#include "sysinfo/powershellquery.h"
#include "systeminfoquery.h"

#include <QDateTime>
#include <QProcess>

namespace {

constexpr int kMpidLength = 254;
// systeminfo prints an empty line first, then "Host Name", "OS Name", "OS Version".
constexpr int kOsNameLine = 2;
constexpr int kOsVersionLine = 3;
constexpr int kKillWaitMs = 5000;

// Takes the text after the last colon; a line without a colon is returned whole, trimmed.
QString valueOfLine(const QString &line)
{
    return line.split(QLatin1Char(':')).last().trimmed();
}

} // namespace

DataMiningMgr *DataMiningMgr::instance()
{
    static DataMiningMgr *manager = new DataMiningMgr;
    return manager;
}

DataMiningMgr::DataMiningMgr(QObject *parent)
    : QObject(parent)
    , m_mpid(kMpidLength, QLatin1Char('?'))
{
}

void DataMiningMgr::setDataSharingEnabled(bool enabled)
{
    if (enabled == m_dataSharingEnabled.load())
        return;
    // The stamp is stored before the flag, so a thread that sees consent switched on also finds
    // its time.
    if (enabled)
        m_dataSharingTimestamp.store(QDateTime::currentMSecsSinceEpoch());
    m_dataSharingEnabled.store(enabled);
    emit dataSharingEnabledChanged();
}

QString DataMiningMgr::mpid() const
{
    return m_mpid;
}

void DataMiningMgr::setMpid(const QString &mpid)
{
    m_mpid = mpid;
}

QString DataMiningMgr::storedMpid() const
{
    return m_mpid.left(m_mpid.indexOf(QLatin1Char('?')));
}

void DataMiningMgr::setLegalAreaDetected(bool detected)
{
    if (detected == m_legalAreaDetected)
        return;
    m_legalAreaDetected = detected;
    emit legalAreaDetectedChanged();
}

void DataMiningMgr::setShowDataCollection(bool show)
{
    if (show == m_showDataCollection)
        return;
    m_showDataCollection = show;
    emit showDataCollectionChanged();
}

QStringList DataMiningMgr::systemInfoArguments()
{
    return installerSystemInfoQuery();
}

void DataMiningMgr::querySystemInfo(int timeoutMs)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(powerShellProgram(), systemInfoArguments(), QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs) || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return;
    }
    parseSystemInfo(QString::fromUtf8(process.readAllStandardOutput()));
}

void DataMiningMgr::parseSystemInfo(const QString &output)
{
    const QStringList lines = output.split(QStringLiteral("\r\n"));
    if (lines.size() <= kOsVersionLine)
        return;
    m_osName = valueOfLine(lines.at(kOsNameLine));
    // From "10.0.19045 N/A Build 19045" the first word becomes the version and the last the build;
    // a single word serves as both.
    const QStringList version = valueOfLine(lines.at(kOsVersionLine)).split(QLatin1Char(' '));
    m_osVersion = version.first();
    m_osBuild = version.last();
}
