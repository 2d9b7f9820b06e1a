#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The system store of the product's entries (the local-machine registry hive): an INI
// file where a registry path is a group path with "/" separators. Every write is
// flushed to disk before it reports, so a file that cannot be written fails the step.
class SystemRegistry
{
public:
    // The store of this system (InstallerPlatform::systemRegistryFile()).
    SystemRegistry();
    explicit SystemRegistry(const QString &file);

    // "SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall/" followed by name.
    static QString uninstallKey(const QString &name);
    // The key holding every uninstall entry.
    static QString uninstallKeys();
    static QString runKey();
    // "SOFTWARE/Vorlant/<appName>/Privacy".
    static QString privacyKey(const QString &appName);

    QVariant value(const QString &key, const QString &name) const;
    bool contains(const QString &key, const QString &name) const;
    // Whether key has the sub-key name.
    bool hasSubKey(const QString &key, const QString &name) const;

    using Values = QVector<QPair<QString, QVariant>>;
    // Sets the values under key in their order, overwriting earlier ones.
    bool setValues(const QString &key, const Values &values);
    // Removes key with everything below it; a key that is not there is no failure.
    bool removeKey(const QString &key);
    bool removeValue(const QString &key, const QString &name);

private:
    QString m_file;
};
