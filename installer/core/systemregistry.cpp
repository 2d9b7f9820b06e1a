#include "systemregistry.h"

#include "installerplatform.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Changes a copy of the store beside it and renames the copy over the store, so a store
// that cannot be written stays as it was, on disk and for every reader in this process
// (QSettings keeps a failed change pending in its shared cache of the file).
template<typename Change>
bool changeStore(const QString &file, const Change &change)
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.path()))
        return false;
    QTemporaryFile copy(file + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return false;
    QFile original(file);
    if (original.open(QIODevice::ReadOnly)) {
        if (copy.write(original.readAll()) < 0)
            return false;
    } else if (original.exists()) {
        return false;
    }
    copy.close();
    {
        QSettings store(copy.fileName(), QSettings::IniFormat);
        change(store);
        store.sync();
        if (store.status() != QSettings::NoError)
            return false;
    }
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!QFile::setPermissions(copy.fileName(), readable)
        || ::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(file).constData()) != 0)
        return false;
    copy.setAutoRemove(false);
    return true;
}

} // namespace

SystemRegistry::SystemRegistry()
    : SystemRegistry(InstallerPlatform::systemRegistryFile())
{
}

SystemRegistry::SystemRegistry(const QString &file)
    : m_file(file)
{
}

QString SystemRegistry::uninstallKeys()
{
    return QStringLiteral("SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall");
}

QString SystemRegistry::uninstallKey(const QString &name)
{
    return uninstallKeys() + QLatin1Char('/') + name;
}

QString SystemRegistry::runKey()
{
    return QStringLiteral("SOFTWARE/Microsoft/Windows/CurrentVersion/Run");
}

QString SystemRegistry::privacyKey(const QString &appName)
{
    return QStringLiteral("SOFTWARE/Vorlant/%1/Privacy").arg(appName);
}

QVariant SystemRegistry::value(const QString &key, const QString &name) const
{
    const QSettings store(m_file, QSettings::IniFormat);
    return store.value(key + QLatin1Char('/') + name);
}

bool SystemRegistry::contains(const QString &key, const QString &name) const
{
    const QSettings store(m_file, QSettings::IniFormat);
    return store.contains(key + QLatin1Char('/') + name);
}

bool SystemRegistry::hasSubKey(const QString &key, const QString &name) const
{
    QSettings store(m_file, QSettings::IniFormat);
    store.beginGroup(key);
    return store.childGroups().contains(name);
}

bool SystemRegistry::setValues(const QString &key, const Values &values)
{
    return changeStore(m_file, [&](QSettings &store) {
        store.beginGroup(key);
        for (const auto &value : values)
            store.setValue(value.first, value.second);
        store.endGroup();
    });
}

bool SystemRegistry::removeKey(const QString &key)
{
    {
        QSettings store(m_file, QSettings::IniFormat);
        store.beginGroup(key);
        if (store.allKeys().isEmpty())
            return true;
    }
    return changeStore(m_file, [&](QSettings &store) { store.remove(key); });
}

bool SystemRegistry::removeValue(const QString &key, const QString &name)
{
    if (!contains(key, name))
        return true;
    return changeStore(m_file, [&](QSettings &store) { store.remove(key + QLatin1Char('/') + name); });
}
