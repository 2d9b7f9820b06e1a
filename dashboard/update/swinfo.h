#pragma once

#include "update/progressmodel.h"
#include "update/swpkginfo.h"

#include <QObject>
#include <QString>

#include <optional>

// The offered update as QML sees it ("appSettings.swModel"): its version and the
// progress of its installer download.
class SwInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString newVersion READ newVersion NOTIFY newVersionChanged)
    Q_PROPERTY(QObject *progressModel READ progressModel NOTIFY progressChanged)
public:
    // runningVersion is shown as newVersion while no package is offered.
    explicit SwInfo(const QString &runningVersion, QObject *parent = nullptr);

    // Replaces the offered package; emits nothing (AppSettings announces swModelChanged).
    void setPackage(const SwPkgInfo &package);
    // No package is offered any more; emits nothing either.
    void clearPackage();
    const SwPkgInfo *package() const { return m_package ? &*m_package : nullptr; }
    QString newVersion() const;
    ProgressModel *progressModel() { return &m_progress; }

signals:
    void newVersionChanged();
    void progressChanged();
    // The installer download ended; success only when the verified installer is in place.
    void finished(bool success);

public slots:
    void onDownloadFinished(bool success);

private:
    ProgressModel m_progress;
    const QString m_runningVersion;
    std::optional<SwPkgInfo> m_package;
};
