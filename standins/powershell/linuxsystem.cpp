/*
 * Reads facts about the machine from text and binary files under /etc, /proc, /sys and the PCI id
 * list, and turns them into plain strings, numbers and small records. Every read goes through
 * path(), which puts the file below m_root, so a test tree can replace the whole system. Nothing
 * is cached: each call opens its files again, and m_root is the only state. Read errors are not
 * reported as such; a missing file reads as empty, and each method turns that into its own empty,
 * zero, false or absent result.
 */
#include "linuxsystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cmath>

namespace {

// An SMBIOS 2.x entry point starts "_SM_", a 3.x one "_SM3_"; the version follows.
constexpr int kSmbios2MajorByte = 6;
// These offsets count from the start of the entry point. The 3.x anchor is one character longer
// than the 2.x one, and its version bytes sit one place later.
constexpr int kSmbios2MinorByte = 7;
constexpr int kSmbios3MajorByte = 7;
constexpr int kSmbios3MinorByte = 8;

// SMBIOS memory device (type 17) fields.
constexpr int kMemorySizeWord = 0x0C;            // KiB units when bit 15 is set, else MiB
// Bit 31 is not part of the size and is masked off when this field is read.
constexpr int kMemoryExtendedSizeDword = 0x1C;   // MiB, used when the size word is 0x7FFF
constexpr int kMemoryConfiguredSpeedWord = 0x20; // MT/s; 0xFFFF points to the extended one
// Lies well beyond the other fields, so a structure may be long enough for the speed word and
// still lack this one; its length is checked separately.
constexpr int kMemoryExtendedConfiguredSpeedDword = 0x58;

// The UEFI variable SecureBoot: four attribute bytes, then the value.
constexpr int kEfiVariableValueByte = 4;
// The kernel's efivarfs names each file after the variable and its vendor GUID. Like the other
// paths it has no leading slash.
const QString kSecureBootVariable =
    QStringLiteral("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c");

// The top byte of the 24-bit PCI class code: 0x030000 shifted right by 16 gives 0x03. The lower
// bytes tell kinds of display controller apart and are ignored.
constexpr quint32 kDisplayControllerClass = 0x03;

// Joins size bytes, lowest first, into a number by starting at the last one: the bytes 00 40 give
// 0x40, then 0x4000. The caller must have checked that offset + size lies within bytes, and size
// may be at most 4 for the result to fit.
quint32 readLe(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Base 16 accepts the text with or without the "0x" that sysfs writes. Text that is no number
// gives 0, the same as a real zero.
quint64 hexValue(const QString &text)
{
    bool ok = false;
    const quint64 value = text.trimmed().toULongLong(&ok, 16);
    return ok ? value : 0;
}

// For ids not listed, the first word of the pci.ids name is used without its comma: "Example,
// Inc." becomes "Example".
QString shortVendorName(quint16 vendorId, const QString &vendorName)
{
    switch (vendorId) {
    case 0x10DE: return QStringLiteral("NVIDIA");
    case 0x1002: return QStringLiteral("AMD");
    case 0x8086: return QStringLiteral("Intel(R)");
    default: return vendorName.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(','));
    }
}

} // namespace

// An empty root means the running system, which is what main passes when its environment variable
// is unset. Without this, QDir would take an empty path as the current directory.
LinuxSystem::LinuxSystem(const QString &root) : m_root(root.isEmpty() ? QStringLiteral("/") : root)
{
}

// relative must not begin with a slash: QDir::filePath returns an absolute path unchanged, which
// would leave m_root and read the real system.
QString LinuxSystem::path(const QString &relative) const
{
    return QDir(m_root).filePath(relative);
}

// A file that cannot be opened and an empty one give the same empty result. Callers that index
// into the bytes have to check the size first.
QByteArray LinuxSystem::readFile(const QString &relative) const
{
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Trims the newline that ends most kernel files and folds inner runs of white space into one
// blank, so the result fits on one output line.
QString LinuxSystem::readText(const QString &relative) const
{
    return QString::fromUtf8(readFile(relative)).simplified();
}

QString LinuxSystem::hostName() const
{
    return readText(QStringLiteral("proc/sys/kernel/hostname"));
}

namespace {

// The line must start with the name and "=", so looking for NAME does not stop at PRETTY_NAME. The
// first such line wins. A value that opens with a quote loses its first and last characters:
// "Example Linux" in quotes becomes Example Linux without them.
QString osReleaseField(const QByteArray &osRelease, const QString &name)
{
    const QStringList lines = QString::fromUtf8(osRelease).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(name + QLatin1Char('=')))
            continue;
        QString value = line.mid(name.size() + 1).trimmed();
        if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))))
            value = value.mid(1, value.size() - 2);
        return value.simplified();
    }
    return QString();
}

} // namespace

QString LinuxSystem::osPrettyName() const
{
    return osReleaseField(readFile(QStringLiteral("etc/os-release")), QStringLiteral("PRETTY_NAME"));
}

QString LinuxSystem::osVersionId() const
{
    return osReleaseField(readFile(QStringLiteral("etc/os-release")), QStringLiteral("VERSION_ID"));
}

QString LinuxSystem::osName() const
{
    return osReleaseField(readFile(QStringLiteral("etc/os-release")), QStringLiteral("NAME"));
}

QString LinuxSystem::kernelRelease() const
{
    return readText(QStringLiteral("proc/sys/kernel/osrelease"));
}

QString LinuxSystem::machine() const
{
    // The kernel's own architecture name, as uname reports it.
    const QString arch = readText(QStringLiteral("proc/sys/kernel/arch"));
    // The fallback is the architecture of the running Qt process, even with a test root. Qt says
    // "arm64" where the kernel says "aarch64", so users of the result must accept both.
    return arch.isEmpty() ? QSysInfo::currentCpuArchitecture() : arch;
}

// field is a file name in that folder. The kernel normally lets only root read some of them, such
// as product_serial; for other users these come back empty.
QString LinuxSystem::dmi(const QString &field) const
{
    return readText(QStringLiteral("sys/class/dmi/id/") + field);
}

// Returns the value from the first line of that name, which is the first processor's, since
// /proc/cpuinfo repeats its block for each one. Names are padded with tabs before the colon, hence
// the trim before the comparison.
QString LinuxSystem::cpuInfoField(const QString &name) const
{
    const QStringList lines = QString::fromUtf8(readFile(QStringLiteral("proc/cpuinfo"))).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed() == name)
            return line.mid(colon + 1).simplified();
    }
    return QString();
}

QString LinuxSystem::cpuModelName() const
{
    return cpuInfoField(QStringLiteral("model name"));
}

// The cpufreq limit is in kHz, so 5600000 gives 5600. Where there is no such file, the "cpu MHz"
// line is used instead; that is a current clock, not a maximum, and 3792.874 rounds to 3793.
int LinuxSystem::cpuMaxMhz() const
{
    bool ok = false;
    const qint64 khz = readText(QStringLiteral("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).toLongLong(&ok);
    if (ok && khz > 0)
        return int(khz / 1000);
    const double mhz = cpuInfoField(QStringLiteral("cpu MHz")).toDouble(&ok);
    return ok ? int(std::lround(mhz)) : 0;
}

// Counts distinct pairs of socket and core. Two hardware threads of core 3 in socket 0 both add
// "0/3" and count once, while core 3 of socket 1 adds "1/3". This relies on "physical id" coming
// before "core id" in each processor's block. Where no core ids are listed, each logical processor
// counts as a core.
int LinuxSystem::cpuCoreCount() const
{
    QSet<QString> cores;
    QString physicalId;
    const QStringList lines = QString::fromUtf8(readFile(QStringLiteral("proc/cpuinfo"))).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (name == QLatin1String("physical id"))
            physicalId = value;
        else if (name == QLatin1String("core id"))
            cores.insert(physicalId + QLatin1Char('/') + value);
    }
    return cores.isEmpty() ? cpuLogicalCount() : cores.size();
}

int LinuxSystem::cpuLogicalCount() const
{
    // The multiline option lets ^ match at the start of each line, so one match is found per
    // processor block. An unreadable file gives 0.
    static const QRegularExpression processorLine(QStringLiteral("^processor\\s*:"),
                                                  QRegularExpression::MultilineOption);
    const QString cpuInfo = QString::fromUtf8(readFile(QStringLiteral("proc/cpuinfo")));
    int count = 0;
    auto matches = processorLine.globalMatch(cpuInfo);
    while (matches.hasNext()) {
        matches.next();
        ++count;
    }
    return count;
}

// Absent means no readable "microcode" line, which keeps it apart from a revision of 0.
std::optional<quint32> LinuxSystem::cpuMicrocode() const
{
    const QString text = cpuInfoField(QStringLiteral("microcode"));
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 0);  // base 0 reads the kernel's "0x" prefix as hex
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

namespace {

// The colon is part of the comparison, so a longer name with the same beginning does not match.
// The kernel's "kB" here means 1024 bytes: "MemTotal: 32768000 kB" gives 33554432000. A missing
// line gives 0.
quint64 memInfoBytes(const QByteArray &memInfo, const QString &name)
{
    const QStringList lines = QString::fromUtf8(memInfo).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(name + QLatin1Char(':')))
            continue;
        const QStringList words = line.mid(name.size() + 1).simplified().split(QLatin1Char(' '));
        return words.value(0).toULongLong() * 1024;
    }
    return 0;
}

} // namespace

quint64 LinuxSystem::memTotalBytes() const
{
    return memInfoBytes(readFile(QStringLiteral("proc/meminfo")), QStringLiteral("MemTotal"));
}

quint64 LinuxSystem::memAvailableBytes() const
{
    return memInfoBytes(readFile(QStringLiteral("proc/meminfo")), QStringLiteral("MemAvailable"));
}

// Each "17-<n>" folder is one memory slot, and its raw file holds the whole structure, so the
// field offsets count from its first byte. The kernel normally lets only root read these files;
// other users then get a total of 0, and callers need another source.
LinuxSystem::MemoryModules LinuxSystem::memoryModules() const
{
    MemoryModules modules;
    const QDir entries(path(QStringLiteral("sys/firmware/dmi/entries")));
    const QStringList memoryDevices = entries.entryList({QStringLiteral("17-*")}, QDir::Dirs, QDir::Name);
    for (const QString &device : memoryDevices) {
        const QByteArray raw = readFile(QStringLiteral("sys/firmware/dmi/entries/%1/raw").arg(device));
        if (raw.size() < kMemorySizeWord + 2)
            continue;
        const quint32 sizeWord = readLe(raw, kMemorySizeWord, 2);
        if (sizeWord == 0 || sizeWord == 0xFFFF)  // empty slot, or size unknown
            continue;
        quint64 bytes = 0;
        // The widening to 64 bits must come before the shift, as 32 GiB no longer fits in 32 bits.
        // A size word of 0x4000 is 16384 MiB, or 16 GiB; a 32 GiB module has 0x7FFF there and
        // 0x8000 MiB in the extended field.
        if (sizeWord == 0x7FFF && raw.size() >= kMemoryExtendedSizeDword + 4)
            bytes = quint64(readLe(raw, kMemoryExtendedSizeDword, 4) & 0x7FFFFFFF) << 20;
        else if (sizeWord & 0x8000)
            bytes = quint64(sizeWord & 0x7FFF) << 10;
        else
            bytes = quint64(sizeWord) << 20;
        modules.totalBytes += bytes;

        // The size is already added at this point, so a module too short to state a speed still
        // counts towards the total.
        if (raw.size() < kMemoryConfiguredSpeedWord + 2)
            continue;
        int speed = int(readLe(raw, kMemoryConfiguredSpeedWord, 2));
        if (speed == 0xFFFF)
            speed = raw.size() >= kMemoryExtendedConfiguredSpeedDword + 4
                ? int(readLe(raw, kMemoryExtendedConfiguredSpeedDword, 4) & 0x7FFFFFFF)
                : 0;
        // Zero in the result means that no speed has been seen yet, so the first known speed
        // replaces it. Modules at 6000 and 5600 MT/s give 5600.
        if (speed > 0 && (modules.slowestConfiguredSpeed == 0 || speed < modules.slowestConfiguredSpeed))
            modules.slowestConfiguredSpeed = speed;
    }
    return modules;
}

std::optional<QPair<int, int>> LinuxSystem::smbiosVersion() const
{
    const QByteArray entry = readFile(QStringLiteral("sys/firmware/dmi/tables/smbios_entry_point"));
    // Comparing the size with the highest index read keeps a truncated file from being read past
    // its end.
    if (entry.startsWith("_SM3_") && entry.size() > kSmbios3MinorByte)
        return QPair<int, int>(quint8(entry.at(kSmbios3MajorByte)), quint8(entry.at(kSmbios3MinorByte)));
    if (entry.startsWith("_SM_") && entry.size() > kSmbios2MinorByte)
        return QPair<int, int>(quint8(entry.at(kSmbios2MajorByte)), quint8(entry.at(kSmbios2MinorByte)));
    return std::nullopt;
}

bool LinuxSystem::isUefi() const
{
    return QFileInfo(path(QStringLiteral("sys/firmware/efi"))).isDir();
}

// On a machine started without UEFI the variable's file is missing, which reads as empty and so as
// off.
bool LinuxSystem::isSecureBootOn() const
{
    const QByteArray variable = readFile(kSecureBootVariable);
    return variable.size() > kEfiVariableValueByte && variable.at(kEfiVariableValueByte) == 1;
}

// Walks pci.ids from the top: vendor lines start at the margin, their devices follow after one
// tab, and subsystems after two. Because the device key holds exactly one tab before the id,
// subsystem lines cannot match it. The keys are lower-case hex padded to four digits, as in the
// file. An unreadable file, an unknown vendor and an unknown device each give an empty name.
QString LinuxSystem::pciDeviceName(quint16 vendorId, quint16 deviceId) const
{
    QFile file(path(QStringLiteral("usr/share/misc/pci.ids")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString vendorKey = QStringLiteral("%1").arg(vendorId, 4, 16, QLatin1Char('0'));
    const QString deviceKey = QStringLiteral("\t%1").arg(deviceId, 4, 16, QLatin1Char('0'));
    QString vendorName;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!line.startsWith(QLatin1Char('\t'))) {
            // A second line at the margin after ours ends the device list; reading on could pick
            // up another vendor's device with the same id.
            if (!vendorName.isEmpty())
                break;  // past our vendor's devices
            if (line.startsWith(vendorKey + QLatin1Char(' ')))
                vendorName = line.mid(4).simplified();
            continue;
        }
        if (vendorName.isEmpty() || !line.startsWith(deviceKey + QLatin1Char(' ')))
            continue;
        QString deviceName = line.mid(deviceKey.size()).simplified();
        // pci.ids writes "AD104 [GeForce RTX 4070 SUPER]": the marketing name is in brackets.
        const int open = deviceName.indexOf(QLatin1Char('['));
        const int close = deviceName.lastIndexOf(QLatin1Char(']'));
        if (open >= 0 && close > open)
            deviceName = deviceName.mid(open + 1, close - open - 1).simplified();
        const QString vendor = shortVendorName(vendorId, vendorName);
        // Adds the vendor only when the name does not start with it already, so that it is not
        // doubled.
        return deviceName.startsWith(vendor) ? deviceName : vendor + QLatin1Char(' ') + deviceName;
    }
    return QString();
}

// Lists the PCI devices in the order of their addresses and keeps the display controllers. An id
// file that is missing leaves 0 in its field.
QVector<LinuxSystem::DisplayAdapter> LinuxSystem::displayAdapters() const
{
    QVector<DisplayAdapter> adapters;
    const QDir devices(path(QStringLiteral("sys/bus/pci/devices")));
    const QStringList addresses = devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &slot : addresses) {
        const QString base = QStringLiteral("sys/bus/pci/devices/") + slot + QLatin1Char('/');
        if ((hexValue(readText(base + QStringLiteral("class"))) >> 16) != kDisplayControllerClass)
            continue;
        DisplayAdapter adapter;
        adapter.slot = slot;
        adapter.vendorId = quint16(hexValue(readText(base + QStringLiteral("vendor"))));
        adapter.deviceId = quint16(hexValue(readText(base + QStringLiteral("device"))));
        adapter.subsystemVendorId = quint16(hexValue(readText(base + QStringLiteral("subsystem_vendor"))));
        adapter.subsystemDeviceId = quint16(hexValue(readText(base + QStringLiteral("subsystem_device"))));
        adapter.revision = quint8(hexValue(readText(base + QStringLiteral("revision"))));
        adapter.name = pciDeviceName(adapter.vendorId, adapter.deviceId);
        if (adapter.name.isEmpty())
            adapter.name = QStringLiteral("Microsoft Basic Display Adapter");  // Windows without a driver
        // "resource": one "start end flags" line per memory window.
        const QStringList resources = QString::fromUtf8(readFile(base + QStringLiteral("resource"))).split(QLatin1Char('\n'));
        for (const QString &line : resources) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            if (fields.size() < 2)
                continue;
            const quint64 start = hexValue(fields.at(0));
            const quint64 end = hexValue(fields.at(1));
            // The end address is inclusive: 0xE0000000 to 0xEFFFFFFF is 0x10000000 bytes, or 256
            // MiB. Unused windows are written as zeros and are skipped because their end is not
            // above their start.
            if (end > start)
                adapter.largestMemoryWindow = qMax(adapter.largestMemoryWindow, end - start + 1);
        }
        bool ok = false;
        // A decimal byte count that only some graphics drivers provide; where the file is missing
        // the conversion fails and the size stays 0.
        const quint64 vram = readText(base + QStringLiteral("mem_info_vram_total")).toULongLong(&ok);
        adapter.dedicatedMemory = ok ? vram : 0;
        adapters.append(adapter);
    }
    return adapters;
}

QVector<LinuxSystem::Disk> LinuxSystem::solidStateDisks() const
{
    QVector<Disk> disks;
    const QDir block(path(QStringLiteral("sys/block")));
    const QStringList names = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString base = QStringLiteral("sys/block/") + name + QLatin1Char('/');
        // Loop, RAM and mapper devices have no hardware behind them.
        if (!QFileInfo::exists(path(base + QStringLiteral("device"))))
            continue;
        // NVMe disks are taken by name alone. Other disks must say "0" in queue/rotational, so one
        // without that file is left out.
        const bool nvme = name.startsWith(QLatin1String("nvme"));
        if (!nvme && readText(base + QStringLiteral("queue/rotational")) != QLatin1String("0"))
            continue;
        Disk disk;
        disk.model = readText(base + QStringLiteral("device/model"));
        if (disk.model.isEmpty())
            disk.model = name;
        // sysfs counts in units of 512 bytes whatever the disk's own sector size is: 1000215216
        // units are 512110190592 bytes.
        disk.sizeBytes = readText(base + QStringLiteral("size")).toULongLong() * 512;
        disks.append(disk);
    }
    return disks;
}
