#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The facts the PowerShell stand-in reports, read from the Linux files that hold them
// (/etc/os-release, /proc, /sys). Every path is taken below a root folder, "/" for
// the running system; tests point it at a fake tree. A fact whose source is missing
// or unreadable is empty (or absent).
class LinuxSystem
{
public:
    struct DisplayAdapter {
        QString slot;            // PCI address, "0000:01:00.0"
        quint16 vendorId = 0;
        quint16 deviceId = 0;
        quint16 subsystemVendorId = 0;
        quint16 subsystemDeviceId = 0;
        quint8 revision = 0;
        QString name;            // as Windows names it, e.g. "NVIDIA GeForce RTX 4070 SUPER"
        quint64 largestMemoryWindow = 0;
        quint64 dedicatedMemory = 0;  // 0 when the driver does not say
    };

    struct Disk {
        QString model;
        quint64 sizeBytes = 0;
    };

    struct MemoryModules {
        quint64 totalBytes = 0;
        int slowestConfiguredSpeed = 0;  // MT/s, 0 when no module reports one
    };

    explicit LinuxSystem(const QString &root = QStringLiteral("/"));

    QString hostName() const;
    QString osPrettyName() const;
    QString osVersionId() const;
    QString osName() const;
    QString kernelRelease() const;
    QString machine() const;

    QString dmi(const QString &field) const;  // /sys/class/dmi/id/<field>, simplified

    QString cpuModelName() const;
    int cpuMaxMhz() const;      // 0 when unknown
    int cpuCoreCount() const;
    int cpuLogicalCount() const;
    std::optional<quint32> cpuMicrocode() const;

    quint64 memTotalBytes() const;
    quint64 memAvailableBytes() const;
    MemoryModules memoryModules() const;  // from the SMBIOS memory device tables

    // SMBIOS major and minor version from the firmware's entry point.
    std::optional<QPair<int, int>> smbiosVersion() const;
    bool isUefi() const;
    bool isSecureBootOn() const;

    QVector<DisplayAdapter> displayAdapters() const;
    QVector<Disk> solidStateDisks() const;  // NVMe, or not rotational

private:
    QString path(const QString &relative) const;
    QByteArray readFile(const QString &relative) const;
    QString readText(const QString &relative) const;
    QString cpuInfoField(const QString &name) const;
    QString pciDeviceName(quint16 vendorId, quint16 deviceId) const;

    QString m_root;
};
