#pragma once

#include <QByteArray>
#include <QString>

class DeviceFanCurveModel;

// The fan curve profile files and the tool state file.
//
// A profile ("FanCurve") describes up to six fans by name; each fan has a "Rising"
// section (Temperatures, RPM, SetupTime, ChangeRate) and a "Falling" section
// (Temperatures, SetupTime, ChangeRate), each a comma-separated list of seven
// decimal integers. The tool state ("FanCurveTool") holds "Mode" and
// "LastActiveProfile".
namespace FanCurveFile {

// A profile or tool state file is a few kilobytes; a larger one is not read at all.
constexpr qint64 kMaxFileBytes = 256 * 1024;

// The fan index of a fan name ("GPU_FAN1" 0 ... "CPU_FAN3" 5), -1 for any other.
int fanIndexOf(const QString &fanName);
QString fanNameOf(int fanIndex);

struct ReadResult {
    bool opened = false;
    // No XML error, and every fan the file names was read in full.
    bool complete = false;
};

// Reads the fans a file describes into the model (".xml" is appended to a path
// lacking it). A section that is malformed, has the wrong number of values, values
// outside the allowed ranges or temperatures that do not rise leaves that curve of
// the fan as it was; other fans are still read. A file or document larger than
// kMaxFileBytes leaves the whole model as it was and is not complete.
ReadResult loadCurveFile(QString path, DeviceFanCurveModel &model);
// The same for a document already in memory.
ReadResult loadCurveDocument(const QByteArray &document, DeviceFanCurveModel &model);

// The profile document of the model's rising curves; the falling sections repeat the
// rising temperatures, setup times and change rates.
QByteArray profileDocument(const DeviceFanCurveModel &model);

struct ToolState {
    int mode = -1;                // the last "Mode" that is a decimal integer
    bool hasLastActiveProfile = false;
    QString lastActiveProfile;    // the text of the last "LastActiveProfile"
};

// False when the file cannot be opened or is larger than kMaxFileBytes.
bool readToolState(const QString &path, ToolState *state);
QByteArray toolStateDocument(int mode, const QString &lastActiveProfile);

} // namespace FanCurveFile
