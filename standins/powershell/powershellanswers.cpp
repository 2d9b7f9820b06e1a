/*
 * Turns a recognised command line into the text that the Windows tool would print, filled with
 * facts from LinuxSystem. The command line is first mapped to a KnownQuery, then one switch picks
 * the facts and small helpers lay them out as lines, tables or the systeminfo listing. Graphics
 * queries first gather a list of cards, either from the virtual machine or from the PCI devices,
 * and fail if a virtual machine is in use but silent. A fact that cannot be found usually leads to
 * empty output in an answer that still counts as known.
 */
#include "powershellanswers.h"

#include "knownqueries.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Ends every output line, the last one included, as Windows tools do. Callers split the text at
// this pair.
const QString kLineEnd = QStringLiteral("\r\n");
// systeminfo starts every value in this column.
constexpr int kSystemInfoValueColumn = 27;
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

// Terminates each text instead of separating them, so one text gives one complete line and an
// empty list gives no output at all. An empty text gives a blank line.
QString lines(const QStringList &texts)
{
    QString output;
    for (const QString &text : texts)
        output += text + kLineEnd;
    return output;
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// "Select-Object" prints a property as a table: a blank line, the header, dashes
// under it, the row, and two blank lines. Numbers are right-aligned to the header.
QString table(const QStringList &headers, const QStringList &values, bool rightAligned)
{
    // values must have at least as many entries as headers, since both are read at the same index.
    QStringList headerCells, dashCells, valueCells;
    for (int i = 0; i < headers.size(); ++i) {
        // The wider of header and value sets the column, and the dashes fill it.
        // "SMBIOSMajorVersion" has 18 characters, so a right-aligned "3" gets 17 blanks before it;
        // a value longer than its header widens the dashes instead.
        const int width = std::max(headers.at(i).size(), values.at(i).size());
        headerCells << headers.at(i).leftJustified(width);
        dashCells << QString(width, QLatin1Char('-'));
        valueCells << (rightAligned ? values.at(i).rightJustified(width) : values.at(i).leftJustified(width));
    }
    return lines({QString(), withoutTrailingBlanks(headerCells.join(QLatin1Char(' '))), dashCells.join(QLatin1Char(' ')),
                  withoutTrailingBlanks(valueCells.join(QLatin1Char(' '))), QString(), QString()});
}

// The locale is fixed so that the thousands separator is a comma whatever the user's settings are.
// The division drops the remainder: 33554432000 bytes give "32,000 MB".
QString groupedMegabytes(quint64 bytes)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qulonglong(bytes / (1024 * 1024)))
        + QStringLiteral(" MB");
}

// "Host Name:" has 10 characters and gets 17 blanks. The longest label used here, "Available
// Physical Memory:", has 26 and keeps one. A label longer than the column would not be cut but
// would push its value to the right.
QString systemInfoLine(const QString &label, const QString &value)
{
    return (label + QLatin1Char(':')).leftJustified(kSystemInfoValueColumn) + value;
}

QString windowsSystemType(const QString &machine)
{
    if (machine == QLatin1String("x86_64"))
        return QStringLiteral("x64-based PC");
    // The kernel calls this architecture aarch64, while the Qt fallback in LinuxSystem::machine
    // calls it arm64.
    if (machine == QLatin1String("aarch64") || machine == QLatin1String("arm64"))
        return QStringLiteral("ARM64-based PC");
    return QStringLiteral("X86-based PC");
}

QString systemInfoText(const LinuxSystem &system)
{
    // The empty first entry prints as a blank line before "Host Name", and counts as a line for a
    // reader that goes by position.
    QStringList out{QString()};
    // A fact without a value gets no line at all, not a label with nothing behind it.
    auto add = [&out](const QString &label, const QString &value) {
        if (!value.isEmpty())
            out << systemInfoLine(label, value);
    };
    add(QStringLiteral("Host Name"), system.hostName());
    add(QStringLiteral("OS Name"), system.osPrettyName());
    const QString versionId = system.osVersionId();
    const QString kernelRelease = system.kernelRelease();
    // The fixed words "N/A Build" make the text non-empty even without any facts, so the check in
    // add would not catch that case. When only the version id is missing, simplified() removes the
    // blank left at the front.
    if (!versionId.isEmpty() || !kernelRelease.isEmpty())
        add(QStringLiteral("OS Version"), QStringLiteral("%1 N/A Build %2").arg(versionId, kernelRelease).simplified());
    add(QStringLiteral("OS Manufacturer"), system.osName());
    add(QStringLiteral("System Manufacturer"), system.dmi(QStringLiteral("sys_vendor")));
    add(QStringLiteral("System Model"), system.dmi(QStringLiteral("product_name")));
    add(QStringLiteral("System Type"), windowsSystemType(system.machine()));
    const QString cpuModel = system.cpuModelName();
    if (!cpuModel.isEmpty()) {
        add(QStringLiteral("Processor(s)"), QStringLiteral("1 Processor(s) Installed."));
        // This line has no label, so it bypasses add and is indented to the value column by hand.
        // An unknown clock prints as 0.
        out << QString(kSystemInfoValueColumn, QLatin1Char(' '))
                + QStringLiteral("[01]: %1 ~%2 Mhz").arg(cpuModel).arg(system.cpuMaxMhz());
    }
    const QString biosVendor = system.dmi(QStringLiteral("bios_vendor"));
    const QString biosVersion = system.dmi(QStringLiteral("bios_version"));
    const QString biosDate = system.dmi(QStringLiteral("bios_date"));
    // The version decides whether there is a line; a vendor or date alone gives none. simplified()
    // removes the leading blank when the vendor is missing.
    if (!biosVersion.isEmpty()) {
        QString bios = (biosVendor + QLatin1Char(' ') + biosVersion).simplified();
        if (!biosDate.isEmpty())
            bios += QStringLiteral(", ") + biosDate;
        add(QStringLiteral("BIOS Version"), bios);
    }
    const quint64 memTotal = system.memTotalBytes();
    if (memTotal > 0)
        add(QStringLiteral("Total Physical Memory"), groupedMegabytes(memTotal));
    const quint64 memAvailable = system.memAvailableBytes();
    if (memAvailable > 0)
        add(QStringLiteral("Available Physical Memory"), groupedMegabytes(memAvailable));
    return lines(out);
}

// Empty output here is still a successful answer, so the caller sees a command that printed
// nothing, not one that failed.
QString tableOrNothing(const QString &header, const QString &value)
{
    return value.isEmpty() ? QString() : table({header}, {value}, false);
}

QString lineOrNothing(const QString &value)
{
    return value.isEmpty() ? QString() : lines({value});
}

QString processor(const LinuxSystem &system)
{
    const QString model = system.cpuModelName();
    if (model.isEmpty())
        return QString();
    // The leading blank belongs to the format: the script for this query puts one before the name
    // too.
    return lines({QStringLiteral(" %1, %2 MHz, %3 Core(s), %4 Logical Processor(s)")
                      .arg(model)
                      .arg(system.cpuMaxMhz())
                      .arg(system.cpuCoreCount())
                      .arg(system.cpuLogicalCount())});
}

// Rounds to the nearest whole unit of 1024^3 bytes, like the "1GB" constant in the scripts:
// 33554432000 bytes are 31.25 units and give "31 GB".
QString wholeGigabytes(quint64 bytes)
{
    return QStringLiteral("%1 GB").arg(std::llround(double(bytes) / kGiB));
}

QString installedRam(const LinuxSystem &system)
{
    // The module sizes come first because MemTotal leaves out what firmware and kernel keep for
    // themselves. Two 16 GiB modules give "32 GB", while a MemTotal of 32768000 kB on the same
    // machine would give "31 GB". MemTotal serves when the module tables cannot be read.
    const quint64 modules = system.memoryModules().totalBytes;
    const quint64 bytes = modules > 0 ? modules : system.memTotalBytes();
    return bytes > 0 ? lines({wholeGigabytes(bytes)}) : QString();
}

QString memorySpeed(const LinuxSystem &system)
{
    const int speed = system.memoryModules().slowestConfiguredSpeed;
    return speed > 0 ? lines({QStringLiteral("%1 MT/s").arg(speed)}) : QString();
}

// One graphics card as the queries need it, whether it came from the virtual machine or from the
// PCI bus.
struct Card {
    QString name;
    QString pnpDeviceId;
    // Used only for sorting: the dedicated memory if known, else the largest PCI memory window. It
    // is never printed, as a window may be much smaller than the memory behind it.
    quint64 memoryOrder = 0;
    // The size that GpuMemory prints; 0 when unknown, as it is for each card of the virtual
    // machine.
    quint64 dedicatedMemory = 0;
};

QString pnpDeviceId(quint16 vendor, quint16 device, quint16 subsystemVendor, quint16 subsystemDevice, quint8 revision,
                    const QString &slot)
{
    // Windows' instance part names the bus position; take it from the PCI address.
    const QStringList address = slot.split(QRegularExpression(QStringLiteral("[:.]")));
    // "0000:03:02.1" splits into 0000, 03, 02 and 1, all hex. value() gives an empty string for a
    // part that is missing, which then counts as 0.
    const uint bus = address.value(1).toUInt(nullptr, 16);
    // Packs the device number above the three function bits, as PCI does: device 2, function 1
    // gives 0x11, printed as "0011".
    const uint deviceAndFunction = (address.value(2).toUInt(nullptr, 16) << 3) | address.value(3).toUInt(nullptr, 16);
    // The subsystem's device id comes before its vendor id after SUBSYS_, so the arguments are in
    // the opposite order to the parameters. For bus 3 the eight-digit part is 0x3000 + 0x1D3B,
    // printed as "00004D3B". toUpper() at the end turns the hex digits into capitals.
    return QStringLiteral("PCI\\VEN_%1&DEV_%2&SUBSYS_%3%4&REV_%5\\4&%6&0&%7")
        .arg(vendor, 4, 16, QLatin1Char('0'))
        .arg(device, 4, 16, QLatin1Char('0'))
        .arg(subsystemDevice, 4, 16, QLatin1Char('0'))
        .arg(subsystemVendor, 4, 16, QLatin1Char('0'))
        .arg(revision, 2, 16, QLatin1Char('0'))
        .arg(bus * 0x1000 + 0x1D3B, 8, 16, QLatin1Char('0'))
        .arg(deviceAndFunction, 4, 16, QLatin1Char('0'))
        .toUpper();
}

// The virtual machine reports only a name, so the vendor is told from words in it, in any case. A
// name with none of them gives 0, which shows up as VEN_0000.
quint16 vendorIdForCardName(const QString &name)
{
    if (name.contains(QLatin1String("NVIDIA"), Qt::CaseInsensitive))
        return 0x10DE;
    if (name.contains(QLatin1String("AMD"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("Radeon"), Qt::CaseInsensitive))
        return 0x1002;
    if (name.contains(QLatin1String("Intel"), Qt::CaseInsensitive))
        return 0x8086;
    return 0;
}

// The PCI device id Windows would report for a graphics card of that name, as the
// virtual machine only knows names; 0 for a card not in the table.
quint16 pciDeviceIdForCardName(const QString &name)
{
    // More specific names first: "5070 Ti" before "5070".
    static const QVector<QPair<QString, quint16>> table = {
        {QStringLiteral("5090"), 0x2B85},          {QStringLiteral("5080"), 0x2C02},
        {QStringLiteral("5070 Ti"), 0x2C05},       {QStringLiteral("5070"), 0x2F04},
        {QStringLiteral("4090"), 0x2684},          {QStringLiteral("4080 SUPER"), 0x2702},
        {QStringLiteral("4080"), 0x2704},          {QStringLiteral("4070 Ti SUPER"), 0x2705},
        {QStringLiteral("4070 SUPER"), 0x2783},    {QStringLiteral("4070 Ti"), 0x2782},
        {QStringLiteral("4070"), 0x2786},          {QStringLiteral("4060 Ti"), 0x2803},
        {QStringLiteral("4060"), 0x2882},          {QStringLiteral("3060"), 0x2504},
    };
    // The first entry contained in the name wins, with case taken into account. "RTX 4070 Ti
    // SUPER" also contains "4070 Ti" and "4070", and gets 0x2705 only because its entry stands
    // before theirs. A new entry must go ahead of any that it contains.
    for (const auto &entry : table) {
        if (name.contains(entry.first))
            return entry.second;
    }
    return 0;
}

// The machine's graphics cards, largest memory first: the virtual machine's card when
// one is in use, else the PCI display controllers. false when the virtual machine in
// use does not answer.
bool cards(const LinuxSystem &system, const VirtualMachineSensors &virtualMachine, QVector<Card> *result)
{
    // The virtual machine is asked only here, so queries that do not concern graphics cards
    // neither wait for it nor fail because of it.
    const VirtualMachineReading reading = virtualMachine ? virtualMachine() : VirtualMachineReading();
    if (reading.inUse) {
        if (!reading.answered)
            return false;
        const QStringList sensorLines = reading.sensors.split(QLatin1Char('\n'));
        for (const QString &line : sensorLines) {
            // The key and its blank are nine characters, which mid(9) below skips. Each such line
            // adds one card, in the order of the reading; a reading without one gives an empty
            // list and still counts as success.
            if (!line.startsWith(QLatin1String("gpu.name ")))
                continue;
            const QString name = line.mid(9).simplified();
            // Only the name comes from the reading. The subsystem, revision and bus address are
            // fixed, and both memory sizes are 0 because none is taken from the sensors.
            result->append({name,
                            pnpDeviceId(vendorIdForCardName(name), pciDeviceIdForCardName(name), 0x1458,
                                        0x4101, 0xA1, QStringLiteral("0000:01:00.0")),
                            0, 0});
        }
        return true;
    }
    const QVector<LinuxSystem::DisplayAdapter> adapters = system.displayAdapters();
    for (const LinuxSystem::DisplayAdapter &adapter : adapters) {
        result->append({adapter.name,
                        pnpDeviceId(adapter.vendorId, adapter.deviceId, adapter.subsystemVendorId,
                                    adapter.subsystemDeviceId, adapter.revision, adapter.slot),
                        adapter.dedicatedMemory > 0 ? adapter.dedicatedMemory : adapter.largestMemoryWindow,
                        adapter.dedicatedMemory});
    }
    // Cards that tie keep the order of their PCI addresses, so repeated queries list them alike.
    std::stable_sort(result->begin(), result->end(),
                     [](const Card &a, const Card &b) { return a.memoryOrder > b.memoryOrder; });
    return true;
}

// Sizes are in units of 10^9 bytes with one decimal, as in the script, unlike the memory sizes
// above: 512110190592 bytes print as "512.1 GB". Without any disk the output is empty.
QString storageText(const LinuxSystem &system)
{
    QStringList out;
    const QVector<LinuxSystem::Disk> disks = system.solidStateDisks();
    for (const LinuxSystem::Disk &disk : disks)
        out << QStringLiteral("%1|%2 GB").arg(disk.model).arg(double(disk.sizeBytes) / 1e9, 0, 'f', 1);
    return lines(out);
}

} // namespace

// There are three outcomes. A command line that is not recognised returns a default answer, a
// silent virtual machine gives a known answer with an error text, and everything else is known
// with its output. main prints the first two to stderr and exits with 1.
PowerShellAnswer answerPowerShell(const QStringList &arguments, const LinuxSystem &system,
                                  const VirtualMachineSensors &virtualMachine)
{
    const std::optional<KnownQuery> query = recogniseQuery(arguments);
    if (!query)
        return {};
    auto known = [](const QString &output) { return PowerShellAnswer{true, output, QString()}; };
    const PowerShellAnswer noMachine{true, QString(),
                                     QStringLiteral("the virtual machine named by PELLIX_SIM_SOCKET does not answer")};
    QVector<Card> found;
    switch (*query) {
    case KnownQuery::SystemInfo:
        // The setup program reads its lines by position, split at "\r\n".
        return known(systemInfoText(system));
    case KnownQuery::Storage:
        return known(storageText(system));
    // Both queries take their lines from the same ordered list, so the first name and the first id
    // belong to the same card, and so on down the list.
    case KnownQuery::VideoControllerNames:
    case KnownQuery::VideoControllerPnpIds: {
        if (!cards(system, virtualMachine, &found))
            return noMachine;
        QStringList out;
        for (const Card &card : qAsConst(found))
            out << (*query == KnownQuery::VideoControllerNames ? card.name : card.pnpDeviceId);
        return known(lines(out));
    }
    // The kernel release takes the place of the Windows build number.
    case KnownQuery::OsBuild:
        return known(lineOrNothing(system.kernelRelease()));
    // The line that the query's own script prints when it finds no version.
    case KnownQuery::Experience:
        return known(lines({QStringLiteral("Windows Feature Experience Pack (N/A)")}));
    case KnownQuery::SystemSku:
        return known(tableOrNothing(QStringLiteral("SystemSKUNumber"), system.dmi(QStringLiteral("product_sku"))));
    case KnownQuery::SmbiosVersion: {
        const auto version = system.smbiosVersion();
        return known(version ? table({QStringLiteral("SMBIOSMajorVersion"), QStringLiteral("SMBIOSMinorVersion")},
                                     {QString::number(version->first), QString::number(version->second)}, true)
                             : QString());
    }
    case KnownQuery::MicrocodeRevision:
        // Only the digits are put in capitals, so that the "x" stays small: revision 43 prints as
        // "0x2B". An unknown revision prints as "0x0", matching the script's starting value of 0.
        return known(lines({QStringLiteral("0x") + QString::number(system.cpuMicrocode().value_or(0), 16).toUpper()}));
    case KnownQuery::SecureBootState:
        return known(lines({system.isSecureBootOn() ? QStringLiteral("On") : QStringLiteral("Off")}));
    case KnownQuery::Processor:
        return known(processor(system));
    case KnownQuery::SystemName:
        return known(lineOrNothing(system.hostName()));
    case KnownQuery::BiosMode:
        return known(lines({system.isUefi() ? QStringLiteral("UEFI") : QStringLiteral("Legacy")}));
    case KnownQuery::SystemSerialNumber:
        return known(tableOrNothing(QStringLiteral("SerialNumber"), system.dmi(QStringLiteral("product_serial"))));
    case KnownQuery::InstalledRam:
        return known(installedRam(system));
    case KnownQuery::MemorySpeed:
        return known(memorySpeed(system));
    case KnownQuery::GpuName: {
        if (!cards(system, virtualMachine, &found))
            return noMachine;
        // Takes the first card that passes, which on the PCI path is the one with the most memory.
        // Every id made by pnpDeviceId starts with "PCI", so in practice the name decides.
        // "Microsoft Basic Display Adapter", the name given to unidentified cards, does pass.
        const auto card = std::find_if(found.cbegin(), found.cend(), [](const Card &c) {
            return c.pnpDeviceId.startsWith(QLatin1String("PCI"))
                && !c.name.contains(QLatin1String("Microsoft Basic Render"));
        });
        return known(card == found.cend() ? QString() : lines({card->name}));
    }
    case KnownQuery::GpuMemory: {
        if (!cards(system, virtualMachine, &found))
            return noMachine;
        // Looks at dedicated memory alone, so the first card in the list need not be the one that
        // counts. If no card states a size, nothing is printed.
        quint64 largest = 0;
        for (const Card &c : qAsConst(found))
            largest = std::max(largest, c.dedicatedMemory);
        return known(largest > 0 ? lines({wholeGigabytes(largest)}) : QString());
    }
    }
    // Reached only by a query without a case above. A new KnownQuery value needs its own case, or
    // its command line is recognised but gets a default answer.
    return {};
}
