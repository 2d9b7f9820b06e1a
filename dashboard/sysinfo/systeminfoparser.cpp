/*
 * Turns the text printed by system queries into a key-value map, and that map into the titled
 * sections of a page. parseSystemInfoOutput() and parseStorageOutput() write into the caller's
 * map, while singleQueryValue() returns one value and leaves storing it to the caller.
 * systemInfoSections() looks the values up by key, so its key strings must match the stored ones
 * exactly. No function here keeps state between calls.
 */
#include "sysinfo/systeminfoparser.h"

#include <QStringList>

namespace {

// Both the text shown for a missing value and a marker: systemInfoSections() compares values with
// it to leave rows out.
const QString kNotAvailable = QStringLiteral("N/A");
const QString kFreeMemoryKey = QStringLiteral("Available Physical Memory");

// Line 3 of a "Select-Object" table: a blank line, the header, the dashes, the row.
constexpr int kTableRowLine = 3;

// Text a program prints for a value: no control characters, nothing that failed to
// decode as UTF-8.
bool isPrintable(const QString &text)
{
    for (const QChar c : text) {
        // A carriage return or tab is a control character too, so callers run simplified() first;
        // otherwise each line with a Windows line ending would be rejected.
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

QString usableValue(const QString &text, const QString &defaultValue)
{
    const QString value = text.simplified();
    // An empty string passes isPrintable(), hence the separate test.
    return value.isEmpty() || !isPrintable(value) ? defaultValue : value;
}

// Builds the rows in list order from pairs of shown label and map key. Only a missing key becomes
// "N/A"; a key stored with an empty value gives an empty row value.
SettingsSection section(const QString &title, const QVector<QPair<QString, QString>> &labelsAndKeys,
                        const SystemInfoMap &map)
{
    SettingsSection result{title, {}};
    for (const auto &labelAndKey : labelsAndKeys)
        result.items.append({labelAndKey.first, map.value(labelAndKey.second, kNotAvailable)});
    return result;
}

} // namespace

void parseSystemInfoOutput(const QString &output, SystemInfoMap *map)
{
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(QLatin1Char(':'));
        // No colon, so there is no label. A line with a label and nothing after the colon does
        // pass, and stores an empty value.
        if (parts.size() < 2)
            continue;
        const QString key = parts.at(0).simplified();
        const QString value = parts.at(1).simplified();
        if (!isPrintable(key) || !isPrintable(value))
            continue;
        // A label that occurs again replaces the earlier value.
        map->insert(key, value);
    }
}

QString singleQueryValue(const QString &output, const PowerShellQueries::SingleValueQuery &query)
{
    const QStringList lines = output.split(QLatin1Char('\n'));
    switch (query.valueLine) {
    case PowerShellQueries::ValueLine::FirstNonEmpty:
        for (const QString &line : lines) {
            // Only the first line with text counts: if it is unprintable the default is returned
            // and later lines are not tried.
            if (!line.simplified().isEmpty())
                return usableValue(line, query.defaultValue);
        }
        return query.defaultValue;
    case PowerShellQueries::ValueLine::TableRow:
        // The output "\nSpeed\n-----\n3200\n" splits into five strings, and index 3 is "3200". The
        // size test keeps a shorter output, such as an empty one, from being indexed past its end.
        return lines.size() > kTableRowLine ? usableValue(lines.at(kTableRowLine), query.defaultValue)
                                            : query.defaultValue;
    case PowerShellQueries::ValueLine::TableRowDotted:
        // usableValue() has already collapsed runs of spaces, so each gap becomes a single dot:
        // "10  0 1" gives "10.0.1".
        return lines.size() > kTableRowLine
            ? usableValue(lines.at(kTableRowLine), query.defaultValue).replace(QLatin1Char(' '), QLatin1Char('.'))
            : query.defaultValue;
    }
    // Reached only when valueLine matches none of the cases above.
    return query.defaultValue;
}

void parseStorageOutput(const QString &output, SystemInfoMap *map)
{
    int count = 0;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString simplified = line.simplified();
        if (simplified.isEmpty() || !simplified.contains(QLatin1Char('|')) || !isPrintable(simplified))
            continue;
        const QStringList parts = simplified.split(QLatin1Char('|'));
        // A line with a second "|" is dropped, because model and size could not be told apart.
        if (parts.size() != 2)
            continue;
        map->insert(QStringLiteral("Model_%1").arg(count), parts.at(0).simplified());
        map->insert(QStringLiteral("Size_%1").arg(count), parts.at(1).simplified());
        // Counts accepted lines only, so the indices have no gaps: "A|500 GB", a blank line and
        // "B|1 TB" give Model_0, Model_1 and a StorageCount of 2.
        ++count;
    }
    if (count == 0) {
        map->insert(QStringLiteral("Model_0"), kNotAvailable);
        map->insert(QStringLiteral("Size_0"), kNotAvailable);
    }
    // Stays "0" when the placeholders were stored, which sends systemInfoSections() to its no-disk
    // branch.
    map->insert(QStringLiteral("StorageCount"), QString::number(count));
}

QVector<SettingsSection> systemInfoSections(const SystemInfoMap &map)
{
    // For rows whose shown label is also their map key.
    auto same = [](const char *label) {
        return QPair<QString, QString>(QString::fromLatin1(label), QString::fromLatin1(label));
    };
    QVector<QPair<QString, QString>> operatingSystem{
        same("OS Name"), {QStringLiteral("Version"), QStringLiteral("OS Version")}, same("OS Build")};
    // Most systems have no feature experience pack: the row shows only when one was found.
    const QString experience = map.value(QStringLiteral("Experience"));
    // A missing key, the general placeholder and the query's own "none found" text all mean there
    // is nothing to show.
    if (!experience.isEmpty() && experience != kNotAvailable && experience != PowerShellQueries::noExperiencePack())
        operatingSystem.append(same("Experience"));
    QVector<SettingsSection> sections;
    sections.append(section(QStringLiteral("Operating system"), operatingSystem, map));
    sections.append(section(QStringLiteral("System details"),
                            {same("System Name"), same("System Manufacturer"), same("System Model"),
                             same("System SKU"), same("System Serial Number")},
                            map));
    sections.append(section(QStringLiteral("BIOS details"),
                            {{QStringLiteral("BIOS Version/Date"), QStringLiteral("BIOS Version")},
                             same("Microcode Revision"), same("Secure Boot State")},
                            map));
    sections.append(section(QStringLiteral("Processor"), {same("Processor")}, map));
    sections.append(section(QStringLiteral("Memory"), {same("Installed RAM"), same("Speed")}, map));
    sections.append(section(QStringLiteral("Graphics Card"), {same("GPU Name"), same("GPU Memory")}, map));

    SettingsSection storage{QStringLiteral("Storage"), {}};
    // A damaged cache cannot claim more disks than it has values.
    const int count = qMin(map.value(QStringLiteral("StorageCount"), QStringLiteral("0")).toInt(), map.size());
    // Text that is not a number converts to 0 and so ends up here too.
    if (count < 1) {
        storage.items = {{QStringLiteral("Model"), kNotAvailable}, {QStringLiteral("Size"), kNotAvailable}};
    } else {
        for (int i = 0; i < count; ++i) {
            const QString model = map.value(QStringLiteral("Model_%1").arg(i));
            if (model.isEmpty() || model == kNotAvailable)
                continue;
            storage.items.append({QStringLiteral("Model"), model});
            storage.items.append(
                {QStringLiteral("Size"), map.value(QStringLiteral("Size_%1").arg(i), kNotAvailable)});
        }
    }
    sections.append(storage);
    return sections;
}

// Walks the keys of cached, so a key found only in fresh does not count. A key missing from fresh
// reads as an empty string and differs from any non-empty cached value.
bool cacheDiffers(const SystemInfoMap &cached, const SystemInfoMap &fresh)
{
    for (auto it = cached.cbegin(); it != cached.cend(); ++it) {
        // Free memory changes from one reading to the next, so comparing it would make nearly
        // every cache look outdated.
        if (it.key() != kFreeMemoryKey && it.value() != fresh.value(it.key()))
            return true;
    }
    return false;
}
