#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A small sysfs tree shaped as the kernel lays it out: devices under devices/, the PCI
// bus and the hwmon class as links to them, each hwmon chip below its device with a
// "device" link back up.
class FakeSysfs
{
public:
    QString root() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

    void write(const QString &path, const QByteArray &content) const
    {
        const QString full = m_dir.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content + '\n');
    }

    // A PCI device; its power state file only when runtimeStatus is given.
    QString pciDevice(const QString &address, const QByteArray &pciClass, const QByteArray &vendor,
                      const QByteArray &device, const QByteArray &runtimeStatus = {}) const
    {
        const QString folder = QStringLiteral("devices/pci0000:00/") + address;
        write(folder + "/class", pciClass);
        write(folder + "/vendor", vendor);
        write(folder + "/device", device);
        if (!runtimeStatus.isEmpty())
            setRuntimeStatus(address, runtimeStatus);
        link(QStringLiteral("bus/pci/devices/") + address, QStringLiteral("../../../") + folder);
        return folder;
    }

    void setRuntimeStatus(const QString &address, const QByteArray &status) const
    {
        write(QStringLiteral("devices/pci0000:00/%1/power/runtime_status").arg(address), status);
    }

    // hwmonN of a device folder, with "name=value" attributes such as "temp1_input=52000".
    void chip(int number, const QString &deviceFolder, const QByteArray &name, const QStringList &attributes) const
    {
        const QString hwmon = QStringLiteral("hwmon%1").arg(number);
        const QString folder = deviceFolder + "/hwmon/" + hwmon;
        write(folder + "/name", name);
        for (const QString &attribute : attributes)
            write(folder + '/' + attribute.section('=', 0, 0), attribute.section('=', 1).toUtf8());
        link(folder + "/device", QStringLiteral("../.."));
        link(QStringLiteral("class/hwmon/") + hwmon, QStringLiteral("../../") + folder);
    }

    // What a module unload does to a chip: its open files stop answering, its folders go.
    void removeChip(int number) const
    {
        const QString classLink = m_dir.filePath(QStringLiteral("class/hwmon/hwmon%1").arg(number));
        const QString folder = QFileInfo(classLink).canonicalFilePath();
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            QFile(file.filePath()).resize(0);
        QDir(folder).removeRecursively();
        QFile::remove(classLink);
    }

private:
    void link(const QString &path, const QString &target) const
    {
        const QString full = m_dir.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile::link(target, full);
    }

    QTemporaryDir m_dir;
};
