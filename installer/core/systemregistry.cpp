/*
 * Keeps registry-like entries in one INI file, with the key path as the group and the value name
 * as its last part. The class holds just the file's name: reads open their own QSettings on it,
 * and writes go through changeStore, which reports whether the change reached the file. The
 * removals first look whether there is anything to remove and otherwise succeed without writing.
 */
#include "systemregistry.h"

#include "installerplatform.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Writes through a fresh settings object, flushed and checked: QSettings reports a
// failed write only through its status after sync().
template<typename Change>
bool changeStore(const QString &file, const Change &change)
{
    // mkpath also succeeds when the folder is already there, so this fails only when the folder
    // cannot be made.
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    QSettings store(file, QSettings::IniFormat);
    change(store);
    store.sync();
    return store.status() == QSettings::NoError;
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
    // A missing value comes back as an invalid QVariant, whose text is empty; uninstallEntryValue
    // relies on that.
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
    // childGroups lists one level: with a value at "a/b/c/v", the key "a" has the sub-key "b" but
    // not "c".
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
        // allKeys looks at every depth, so a key that holds nothing but sub-keys with values still
        // counts as present. The block closes this settings object before changeStore opens its
        // own on the same file.
        if (store.allKeys().isEmpty())
            return true;
    }
    return changeStore(m_file, [&](QSettings &store) { store.remove(key); });
}

bool SystemRegistry::removeValue(const QString &key, const QString &name)
{
    // An absent value is a success without a write, so it needs no write access to the file.
    if (!contains(key, name))
        return true;
    return changeStore(m_file, [&](QSettings &store) { store.remove(key + QLatin1Char('/') + name); });
}
