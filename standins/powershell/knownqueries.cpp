/*
 * Holds a fixed table that pairs exact command lines with the KnownQuery they stand for, and looks
 * a command line up in it. The helpers build the argument lists in the shapes callers use: one
 * whole command, a line split into words, or a script behind two options. The scripts are never
 * run here; they are only compared as text. The answers are produced elsewhere from the KnownQuery
 * that the lookup returns, so the table and the switch that answers it have to cover the same
 * queries.
 */
#include "knownqueries.h"

#include <QVector>

namespace {

// One accepted command line. Several entries may carry the same query, as the two SystemInfo ones
// do, but an argument list should occur once, since the lookup stops at the first match.
struct QueryLine {
    KnownQuery query;
    // The arguments after the program name, which main removes before the lookup.
    QStringList arguments;
};

// The script stays one argument however many blanks or quotes it has, so the list has three
// elements. A script sent as separate words would not equal it.
QStringList noProfileCommand(const char *text)
{
    return {QStringLiteral("-NoProfile"), QStringLiteral("-Command"), QString::fromUtf8(text)};
}

// For commands that arrive as separate arguments: "-C systeminfo" becomes "-C" and "systeminfo",
// and a pipe sign between blanks becomes an argument of its own. Empty parts are kept, so a
// doubled blank in the text would add an empty argument and change what matches.
QStringList words(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '));
}

const QVector<QueryLine> &queryLines()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. Adjacent raw strings join into a single script with nothing between them; the
    // blank before each closing delimiter is therefore part of the text to match.
    static const QVector<QueryLine> lines = {
        {KnownQuery::SystemInfo, {QStringLiteral("systeminfo")}},
        {KnownQuery::SystemInfo, words("-C systeminfo")},
        {KnownQuery::Storage, noProfileCommand(
            R"ps(Get-PhysicalDisk | Where-Object { $_.MediaType -eq 'SSD' -or $_.BusType -eq 'NVMe' } | ForEach-Object { '{0}|{1:F1} GB' -f $_.FriendlyName, ($_.Size / 1e9) })ps")},
        {KnownQuery::VideoControllerNames, {QStringLiteral("(Get-WmiObject Win32_VideoController).Name")}},
        {KnownQuery::VideoControllerPnpIds, {QStringLiteral("(Get-WmiObject Win32_VideoController).PNPDeviceID")}},
        {KnownQuery::OsBuild, noProfileCommand(
            R"ps($b = (Get-CimInstance Win32_OperatingSystem).BuildNumber; $u = (Get-ItemProperty 'HKLM:\SOFTWARE\Microsoft\Windows NT\CurrentVersion').UBR; "$b.$u")ps")},
        {KnownQuery::Experience, noProfileCommand(
            R"ps($v = (Get-AppxPackage -Name MicrosoftWindows.Client.CBS -ErrorAction SilentlyContinue | Select-Object -First 1).Version; )ps"
            R"ps(if (-not $v) { $m = dism /online /get-packages | Select-String 'Feature Experience Pack' | Select-Object -First 1; if ($m -and $m.Line -match '(\d+(\.\d+)+)') { $v = $Matches[1] } }; )ps"
            R"ps(if (-not $v) { $k = Get-ChildItem 'HKLM:\SOFTWARE\Microsoft\Windows\CurrentVersion\Shell\Update\Packages' -ErrorAction SilentlyContinue | Where-Object { $_.PSChildName -like 'Microsoft.Windows.FeatureExperiencePack*' } | Select-Object -First 1; if ($k -and $k.PSChildName -match '(\d+(\.\d+)+)') { $v = $Matches[1] } }; )ps"
            R"ps(if ($v) { "Windows Feature Experience Pack $v" } else { 'Windows Feature Experience Pack (N/A)' })ps")},
        {KnownQuery::SystemSku, words("Get-WmiObject win32_Computersystem | Select-Object SystemSKUNumber")},
        {KnownQuery::SmbiosVersion, words("GWMI -Class Win32_Bios | select SMBIOSMajorVersion,SMBIOSMinorVersion")},
        {KnownQuery::MicrocodeRevision, noProfileCommand(
            R"ps($r = (Get-ItemProperty 'HKLM:\HARDWARE\DESCRIPTION\System\CentralProcessor\0').'Update Revision'; $n = 0; if ($r -and $r.Length -ge 8) { $n = [BitConverter]::ToUInt32($r, 4) }; '0x{0:X}' -f $n)ps")},
        {KnownQuery::SecureBootState, noProfileCommand(
            R"ps($s = (Get-ItemProperty 'HKLM:\SYSTEM\CurrentControlSet\Control\SecureBoot\State' -ErrorAction SilentlyContinue).UEFISecureBootEnabled; if ($s -eq 1) { 'On' } else { 'Off' })ps")},
        {KnownQuery::Processor, noProfileCommand(
            R"ps($p = Get-CimInstance Win32_Processor | Select-Object -First 1; ' ' + $p.Name + ', ' + $p.MaxClockSpeed + ' MHz, ' + $p.NumberOfCores + ' Core(s), ' + $p.NumberOfLogicalProcessors + ' Logical Processor(s)')ps")},
        {KnownQuery::SystemName, noProfileCommand("hostname")},
        {KnownQuery::BiosMode, noProfileCommand("$env:firmware_type")},
        {KnownQuery::SystemSerialNumber, words("GWMI -Class Win32_Bios | select SerialNumber")},
        {KnownQuery::InstalledRam, noProfileCommand(
            R"ps($c = (Get-CimInstance Win32_PhysicalMemory | Measure-Object -Property Capacity -Sum).Sum; if ($c) { '{0:N0} GB' -f ($c / 1GB) })ps")},
        {KnownQuery::MemorySpeed, noProfileCommand(
            R"ps($s = (Get-CimInstance Win32_PhysicalMemory | Measure-Object -Property ConfiguredClockSpeed -Minimum).Minimum; if ($s) { "$s MT/s" })ps")},
        {KnownQuery::GpuName, noProfileCommand(
            R"ps(Get-CimInstance Win32_VideoController | Where-Object { $_.PNPDeviceID -like 'PCI*' -and $_.Name -notlike '*Microsoft Basic Render*' } | Sort-Object -Property AdapterRAM -Descending | Select-Object -First 1 -ExpandProperty Name)ps")},
        {KnownQuery::GpuMemory, noProfileCommand(
            R"ps($max = 0; Get-ChildItem 'HKLM:\SYSTEM\CurrentControlSet\Control\Video' -ErrorAction SilentlyContinue | )ps"
            R"ps(ForEach-Object { $k = Get-ItemProperty (Join-Path $_.PSPath '0000') -ErrorAction SilentlyContinue; )ps"
            R"ps(if ($k -and $k.DriverDesc -notlike '*Microsoft Basic Render*') { $m = $k.'HardwareInformation.qwMemorySize'; )ps"
            R"ps(if (-not $m) { $m = $k.'HardwareInformation.MemorySize'; if ($m -is [byte[]]) { $m = [BitConverter]::ToUInt32($m, 0) } }; )ps"
            R"ps(if ($m -gt $max) { $max = [uint64]$m } } }; if ($max -gt 0) { '{0:N0} GB' -f ($max / 1GB) })ps")},
    };
    return lines;
}

} // namespace

std::optional<KnownQuery> recogniseQuery(const QStringList &arguments)
{
    for (const QueryLine &line : queryLines()) {
        // The lists must agree in count, order and every character, including case. "-NoProfile",
        // "-Command", "hostname" is SystemName, while "hostname" alone matches no entry.
        if (line.arguments == arguments)
            return line.query;
    }
    return std::nullopt;
}
