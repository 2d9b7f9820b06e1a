#pragma once

#include "sysinfo/powershellqueries.h"
#include "sysinfo/sectionsettingsmodel.h"

#include <QMap>
#include <QString>

// The system information values by key ("OS Name", "Model_0", ...).
using SystemInfoMap = QMap<QString, QString>;

// Reads the "Label: value" lines of "systeminfo" into map. Text after a second ":" on
// a line is not kept. Lines whose label or value holds control characters or bytes
// that are not UTF-8 are skipped.
void parseSystemInfoOutput(const QString &output, SystemInfoMap *map);

// The value a single-value query's output gives, or the query's default when the
// output has no usable value.
QString singleQueryValue(const QString &output, const PowerShellQueries::SingleValueQuery &query);

// Reads the "<model>|<size>" lines of the storage query into "Model_<i>", "Size_<i>"
// and "StorageCount"; with no disk, "Model_0" and "Size_0" are "N/A".
void parseStorageOutput(const QString &output, SystemInfoMap *map);

// The sections of the page, valued from map ("N/A" for a missing key). The Experience
// row is left out when no feature experience pack was found.
QVector<SettingsSection> systemInfoSections(const SystemInfoMap &map);

// Whether fresh differs from cached in any key of cached other than the free memory.
bool cacheDiffers(const SystemInfoMap &cached, const SystemInfoMap &fresh);
