/*
 * Holds the PowerShell command lines as data and keeps them apart from the code that runs them.
 * SettingsInfoManager takes systemInfo() first, then walks singleValueQueries() in order, then
 * storage(), passing each argument list to runPowerShellQuery(). A single-value query also carries
 * the key its answer is stored under, a default, and the rule for finding the value in the output.
 * The functions build new lists on each call and share no state.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Every PowerShell query the dashboard runs, with the argument lists passed to the
// program. The PowerShell stand-in keeps its own copy of the lists it answers, so a
// query mistyped here fails the tests.
namespace PowerShellQueries {

// How the value of a single-value query is read from its output.
enum class ValueLine {
    FirstNonEmpty,   // the first line that is not empty after simplifying
    // Lines are counted from 0 here: 0 is the blank line, 1 the header, 2 the dashes and 3 the row
    // with the value.
    TableRow,        // line 3 of a "Select-Object" table (blank line, header, dashes, row)
    TableRowDotted,  // the same, with its blanks turned into "." ("3 4" gives "3.4")
};

// The table below fills this by position, so the field order must stay. valueLine comes last
// because its default lets entries that print a plain line leave it out.
struct SingleValueQuery {
    // Names the value in the collected map and in the JSON cache, so a renamed key no longer
    // matches caches already on disk.
    QString key;
    QString defaultValue;
    // Handed to the process as separate arguments, without a shell in between to split or expand
    // them.
    QStringList arguments;
    ValueLine valueLine = ValueLine::FirstNonEmpty;
};

// -NoProfile keeps the user's profile scripts from running, which would cost time and could add
// their own output to the answer. The whole text travels as one argument after -Command, so its
// quotes and pipes are for PowerShell to read.
inline QStringList script(const QString &text)
{
    return {QStringLiteral("-NoProfile"), QStringLiteral("-Command"), text};
}

// Windows PowerShell treats bare arguments as a command, so this runs the systeminfo tool without
// -Command.
inline QStringList systemInfo()
{
    return {QStringLiteral("systeminfo")};
}

// What the Experience query gives where there is no feature experience pack.
inline QString noExperiencePack()
{
    // The Experience script below spells out the same text for its own "nothing found" case, so
    // change both together.
    return QStringLiteral("Windows Feature Experience Pack (N/A)");
}

// The answers come from two styles of command. Those built with script() print one finished line.
// Those given as loose words rely on PowerShell joining the arguments with blanks, which makes the
// "|" element a real pipe; their output is a formatted table, hence the TableRow kinds. Several
// scripts print nothing when the data is missing, for example Installed RAM when the sum is null
// or 0.
inline QVector<SingleValueQuery> singleValueQueries()
{
    // Experience tries the app package, then dism, then the registry, each only while no version
    // was found. Microcode Revision reads the upper four of eight bytes, little-endian: 2B 01 00
    // 00 gives 0x12B, and a missing or shorter value gives 0x0. Installed RAM divides by 2^30, so
    // 34359738368 bytes print as "32 GB". Speed reports the slowest module. GPU Memory prefers the
    // 64-bit size, falls back to the older value, which may be a byte array, and keeps the largest
    // adapter. Processor begins with a string so that + joins text instead of adding numbers.
    return {
        {QStringLiteral("OS Build"), QStringLiteral("N/A"),
         script(QStringLiteral(
             "$b = (Get-CimInstance Win32_OperatingSystem).BuildNumber; "
             "$u = (Get-ItemProperty 'HKLM:\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion').UBR; "
             "\"$b.$u\""))},
        {QStringLiteral("Experience"), noExperiencePack(),
         script(QStringLiteral(
             "$v = (Get-AppxPackage -Name MicrosoftWindows.Client.CBS -ErrorAction SilentlyContinue | "
             "Select-Object -First 1).Version; "
             "if (-not $v) { $m = dism /online /get-packages | Select-String 'Feature Experience Pack' | "
             "Select-Object -First 1; if ($m -and $m.Line -match '(\\d+(\\.\\d+)+)') { $v = $Matches[1] } }; "
             "if (-not $v) { $k = Get-ChildItem 'HKLM:\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell\\Update\\Packages' "
             "-ErrorAction SilentlyContinue | Where-Object { $_.PSChildName -like 'Microsoft.Windows.FeatureExperiencePack*' } | "
             "Select-Object -First 1; if ($k -and $k.PSChildName -match '(\\d+(\\.\\d+)+)') { $v = $Matches[1] } }; "
             "if ($v) { \"Windows Feature Experience Pack $v\" } else { 'Windows Feature Experience Pack (N/A)' }"))},
        {QStringLiteral("System SKU"), QStringLiteral("N/A"),
         {QStringLiteral("Get-WmiObject"), QStringLiteral("win32_Computersystem"), QStringLiteral("|"),
          QStringLiteral("Select-Object"), QStringLiteral("SystemSKUNumber")},
         ValueLine::TableRow},
        {QStringLiteral("SMBIOS Version"), QStringLiteral("N/A"),
         {QStringLiteral("GWMI"), QStringLiteral("-Class"), QStringLiteral("Win32_Bios"), QStringLiteral("|"),
          QStringLiteral("select"), QStringLiteral("SMBIOSMajorVersion,SMBIOSMinorVersion")},
         ValueLine::TableRowDotted},
        {QStringLiteral("Microcode Revision"), QStringLiteral("N/A"),
         script(QStringLiteral(
             "$r = (Get-ItemProperty 'HKLM:\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0').'Update Revision'; "
             "$n = 0; if ($r -and $r.Length -ge 8) { $n = [BitConverter]::ToUInt32($r, 4) }; "
             "'0x{0:X}' -f $n"))},
        {QStringLiteral("Secure Boot State"), QStringLiteral("Off"),
         script(QStringLiteral(
             "$s = (Get-ItemProperty 'HKLM:\\SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State' "
             "-ErrorAction SilentlyContinue).UEFISecureBootEnabled; "
             "if ($s -eq 1) { 'On' } else { 'Off' }"))},
        {QStringLiteral("Processor"), QStringLiteral("N/A"),
         script(QStringLiteral(
             "$p = Get-CimInstance Win32_Processor | Select-Object -First 1; "
             "' ' + $p.Name + ', ' + $p.MaxClockSpeed + ' MHz, ' + $p.NumberOfCores + ' Core(s), ' + "
             "$p.NumberOfLogicalProcessors + ' Logical Processor(s)'"))},
        {QStringLiteral("System Name"), QStringLiteral("N/A"), script(QStringLiteral("hostname"))},
        {QStringLiteral("BIOS Mode"), QStringLiteral("Legacy"), script(QStringLiteral("$env:firmware_type"))},
        {QStringLiteral("System Serial Number"), QStringLiteral("N/A"),
         {QStringLiteral("GWMI"), QStringLiteral("-Class"), QStringLiteral("Win32_Bios"), QStringLiteral("|"),
          QStringLiteral("select"), QStringLiteral("SerialNumber")},
         ValueLine::TableRow},
        {QStringLiteral("Installed RAM"), QStringLiteral("N/A"),
         script(QStringLiteral(
             "$c = (Get-CimInstance Win32_PhysicalMemory | Measure-Object -Property Capacity -Sum).Sum; "
             "if ($c) { '{0:N0} GB' -f ($c / 1GB) }"))},
        {QStringLiteral("Speed"), QStringLiteral("N/A"),
         script(QStringLiteral(
             "$s = (Get-CimInstance Win32_PhysicalMemory | "
             "Measure-Object -Property ConfiguredClockSpeed -Minimum).Minimum; "
             "if ($s) { \"$s MT/s\" }"))},
        {QStringLiteral("GPU Name"), QStringLiteral("N/A"),
         script(QStringLiteral(
             "Get-CimInstance Win32_VideoController | "
             "Where-Object { $_.PNPDeviceID -like 'PCI*' -and $_.Name -notlike '*Microsoft Basic Render*' } | "
             "Sort-Object -Property AdapterRAM -Descending | Select-Object -First 1 -ExpandProperty Name"))},
        {QStringLiteral("GPU Memory"), QStringLiteral("N/A"),
         script(QStringLiteral(
             "$max = 0; Get-ChildItem 'HKLM:\\SYSTEM\\CurrentControlSet\\Control\\Video' -ErrorAction SilentlyContinue | "
             "ForEach-Object { $k = Get-ItemProperty (Join-Path $_.PSPath '0000') -ErrorAction SilentlyContinue; "
             "if ($k -and $k.DriverDesc -notlike '*Microsoft Basic Render*') { "
             "$m = $k.'HardwareInformation.qwMemorySize'; "
             "if (-not $m) { $m = $k.'HardwareInformation.MemorySize'; "
             "if ($m -is [byte[]]) { $m = [BitConverter]::ToUInt32($m, 0) } }; "
             "if ($m -gt $max) { $max = [uint64]$m } } }; "
             "if ($max -gt 0) { '{0:N0} GB' -f ($max / 1GB) }"))},
    };
}

// One line per SSD or NVMe disk: "<friendly name>|<size in 10^9 bytes, one decimal> GB".
inline QStringList storage()
{
    // The bus type is tested as well, so an NVMe disk is listed even when its media type is not
    // reported as SSD. Sizes are decimal: 1000204886016 bytes divided by 1e9 print as "1000.2 GB".
    // Other disks produce no line.
    return script(QStringLiteral(
        "Get-PhysicalDisk | Where-Object { $_.MediaType -eq 'SSD' -or $_.BusType -eq 'NVMe' } | "
        "ForEach-Object { '{0}|{1:F1} GB' -f $_.FriendlyName, ($_.Size / 1e9) }"));
}

// Device detection's two graphics-adapter queries: one adapter per line.
inline QStringList videoControllerNames()
{
    // Taking .Name of the parenthesised result reads it from every adapter object, which prints
    // the names without a table header to skip.
    return {QStringLiteral("(Get-WmiObject Win32_VideoController).Name")};
}

inline QStringList videoControllerPnpIds()
{
    // Same form as the name query, but a separate PowerShell run.
    return {QStringLiteral("(Get-WmiObject Win32_VideoController).PNPDeviceID")};
}

} // namespace PowerShellQueries
