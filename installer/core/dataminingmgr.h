#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

// The user's usage-data consent, with its time stamp and analytics identity, and the
// operating system facts the analytics client reports. The pages see it as
// "dataMiningMgr"; the installation writes the consent to the system store.
class DataMiningMgr : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dataSharingEnabled READ dataSharingEnabled WRITE setDataSharingEnabled
                   NOTIFY dataSharingEnabledChanged)
    Q_PROPERTY(bool showDataCollection READ showDataCollection WRITE setShowDataCollection
                   NOTIFY showDataCollectionChanged)
    Q_PROPERTY(bool legalAreaDetected READ legalAreaDetected WRITE setLegalAreaDetected
                   NOTIFY legalAreaDetectedChanged)

public:
    // The one of this process, created on first use and never destroyed.
    static DataMiningMgr *instance();

    // A manager of its own (tests).
    explicit DataMiningMgr(QObject *parent = nullptr);

    bool dataSharingEnabled() const { return m_dataSharingEnabled.load(); }
    // Switching on stamps the current UTC time; switching off keeps the last stamp.
    void setDataSharingEnabled(bool enabled);
    qint64 dataSharingTimestamp() const { return m_dataSharingTimestamp.load(); }

    // The identity as stored: a placeholder of 254 "?" until the analytics service gives one.
    QString mpid() const;
    void setMpid(const QString &mpid);
    // The identity as the system store keeps it: the text before its first "?".
    QString storedMpid() const;

    QString osVersion() const { return m_osVersion; }
    QString osBuild() const { return m_osBuild; }
    QString osName() const { return m_osName; }

    bool legalAreaDetected() const { return m_legalAreaDetected; }
    void setLegalAreaDetected(bool detected);
    bool showDataCollection() const { return m_showDataCollection; }
    void setShowDataCollection(bool show);

    // Runs systeminfo through PowerShell (at most timeoutMs) and keeps the system's
    // name, version and build from its output.
    void querySystemInfo(int timeoutMs = 30000);
    // Takes the facts from the text systeminfo printed, split at "\r\n"; fewer than
    // four lines leave them as they were.
    void parseSystemInfo(const QString &output);

    // The PowerShell command line of the query.
    static QStringList systemInfoArguments();

signals:
    void dataSharingEnabledChanged();
    void showDataCollectionChanged();
    void legalAreaDetectedChanged();

private:
    std::atomic<bool> m_dataSharingEnabled{false};
    std::atomic<qint64> m_dataSharingTimestamp{0};
    QString m_mpid;
    QString m_spare1;
    QString m_spare2;
    QString m_osVersion;
    QString m_osBuild;
    QString m_osName;
    bool m_legalAreaDetected = true;
    bool m_showDataCollection = false;
};
