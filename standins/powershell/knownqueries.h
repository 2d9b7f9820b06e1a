#pragma once

#include <QStringList>

#include <optional>

// The PowerShell command lines this stand-in answers, written out here as a Windows
// machine would receive them. Any other command line is an unknown command, and the
// stand-in fails it as the real shell would, so a query the product sends that no
// Windows tool knows fails a test instead of being answered.
enum class KnownQuery {
    SystemInfo,            // systeminfo: the dashboard's plain one and the setup program's "-C systeminfo"
    Storage,               // one line per SSD or NVMe disk: "<name>|<size> GB"
    VideoControllerNames,  // one graphics adapter name per line
    VideoControllerPnpIds, // one graphics adapter PnP device id per line
    OsBuild,
    Experience,
    SystemSku,
    SmbiosVersion,
    MicrocodeRevision,
    SecureBootState,
    Processor,
    SystemName,
    BiosMode,
    SystemSerialNumber,
    InstalledRam,
    MemorySpeed,
    GpuName,
    GpuMemory,
};

// The query that command line is, or none when the stand-in does not know it.
std::optional<KnownQuery> recogniseQuery(const QStringList &arguments);
