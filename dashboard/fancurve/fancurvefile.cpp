/*
 * Turns fan curves and the tool state into XML and back. A profile is read level by level on one
 * forward-only reader: readFans finds the fans, readFanElement their sections and readCurveSection
 * the lists, and none of them may run past the end of its fan, or the next fan would be lost. A
 * curve reaches the model only after its whole section has passed the checks. A failure shows in
 * ReadResult, but the curves already set stay changed.
 */
#include "fancurve/fancurvefile.h"

#include "core/boundedread.h"
#include "fancurve/devicefancurvemodel.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace FanCurveFile {

namespace {

// The position is the fan index that curveAt takes, so fanIndexOf and fanNameOf undo each other:
// "CPU_FAN2" gives 4, and 4 gives "CPU_FAN2".
const char *const kFanNames[] = {"GPU_FAN1", "GPU_FAN2", "GPU_FAN3", "CPU_FAN1", "CPU_FAN2", "CPU_FAN3"};
// The order in which a profile lists its fans.
const int kWriteOrder[] = {3, 4, 5, 0, 1, 2};

const QString kFan = QStringLiteral("Fan");
const QString kRising = QStringLiteral("Rising");
const QString kFalling = QStringLiteral("Falling");
const QString kTemperatures = QStringLiteral("Temperatures");
const QString kRpm = QStringLiteral("RPM");
const QString kSetupTime = QStringLiteral("SetupTime");
const QString kChangeRate = QStringLiteral("ChangeRate");

// Text that is no decimal integer counts as 0: "12a" gives 0, and isValidCurve then judges the
// curve with that value.
int toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// One "Rising" or "Falling" section; false leaves the fan's curve as it was.
bool readCurveSection(QXmlStreamReader &xml, bool rising, FanCurve *curve)
{
    const int needed = rising ? 4 : 3;
    QString temperatures, rpm, setupTime, changeRate;
    int recognised = 0;
    while (recognised < needed) {
        xml.readNext();
        // Also true after an XML error, so a broken document cannot keep the loop running.
        if (xml.atEnd())
            return false;
        // The section, or its fan, ended before all its lists were there.
        if (xml.isEndElement() && (xml.name() == kRising || xml.name() == kFalling || xml.name() == kFan))
            return false;
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        QString *target = name == kTemperatures ? &temperatures
                          : name == kRpm        ? &rpm
                          : name == kSetupTime  ? &setupTime
                          : name == kChangeRate ? &changeRate
                                                : nullptr;
        if (target) {
            *target = xml.readElementText();
            // Counts elements, not different ones. A falling section with Temperatures, RPM and
            // SetupTime also reaches 3, but its change rates are then empty, split into a single
            // part and fail the size check below.
            ++recognised;
        } else if (name == kFalling) {
            // A rising section that lacks an element has run into its sibling.
            return false;
        }
    }
    // Reading the last list can fail as well, and the loop then ends without another atEnd()
    // check.
    if (xml.hasError())
        return false;

    // Splitting keeps empty parts, so "0,30,,50,60,70,80" still has seven values, the third one
    // read as 0.
    const QStringList t = temperatures.split(QLatin1Char(','));
    const QStringList r = rpm.split(QLatin1Char(','));
    const QStringList s = setupTime.split(QLatin1Char(','));
    const QStringList c = changeRate.split(QLatin1Char(','));
    if (t.size() != kFanCurvePoints || s.size() != kFanCurvePoints || c.size() != kFanCurvePoints
        || (rising && r.size() != kFanCurvePoints))
        return false;
    FanCurve points;
    for (int i = 0; i < kFanCurvePoints; ++i) {
        // A falling curve has no speeds of its own and gets RPM 0 at each point.
        points.append(QSharedPointer<FanCurveItem>::create(
            FanCurveItem{rising ? toInt(r.at(i)) : 0, toInt(t.at(i)), toInt(s.at(i)), toInt(c.at(i))}));
    }
    // Values the controller's fields cannot carry, or a curve that does not rise,
    // would reach the fans as a different curve than the file shows.
    if (!isValidCurve(points, rising))
        return false;
    *curve = points;
    return true;
}

// Both sections of one "Fan" element; a section that fails ends the fan's read.
bool readFanElement(QXmlStreamReader &xml, FanCurveModel &fan)
{
    int sections = 0;
    while (sections < 2) {
        xml.readNext();
        if (xml.atEnd())
            return false;
        // A fan element without its two sections must not take the next fan's.
        if (xml.isEndElement() && xml.name() == kFan)
            return false;
        if (!xml.isStartElement())
            continue;
        const bool rising = xml.name() == kRising;
        if (!rising && xml.name() != kFalling)
            continue;
        FanCurve curve;
        if (!readCurveSection(xml, rising, &curve))
            return false;
        // The rising curve is set as soon as its section is read, so it stays changed when the
        // falling section fails afterwards.
        if (rising)
            fan.setRising(curve);
        else
            fan.setFalling(curve);
        ++sections;
    }
    return true;
}

// Every "Fan" element of the document; true when none failed and the XML is sound.
bool readFans(QXmlStreamReader &xml, DeviceFanCurveModel &model)
{
    bool everyFanRead = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != kFan)
            continue;
        // An unknown name gives index -1 and thus a null curve; such a fan is passed over and does
        // not make the read incomplete.
        const QSharedPointer<FanCurveModel> fan =
            model.curveAt(fanIndexOf(xml.attributes().value(QStringLiteral("name")).toString()));
        if (fan && !readFanElement(xml, *fan))
            everyFanRead = false;
    }
    return everyFanRead && !xml.hasError();
}

QString joined(const QVector<int> &values)
{
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return parts.join(QLatin1Char(','));
}

} // namespace

int fanIndexOf(const QString &fanName)
{
    for (int i = 0; i < DeviceFanCurveModel::kFanCount; ++i) {
        if (fanName == QLatin1String(kFanNames[i]))
            return i;
    }
    return -1;
}

QString fanNameOf(int fanIndex)
{
    if (fanIndex < 0 || fanIndex >= DeviceFanCurveModel::kFanCount)
        return QString();
    return QString::fromLatin1(kFanNames[fanIndex]);
}

ReadResult loadCurveFile(QString path, DeviceFanCurveModel &model)
{
    ReadResult result;
    // "quiet" becomes "quiet.xml", while "quiet.xml" stays as it is.
    if (!path.endsWith(QLatin1String(".xml")))
        path += QLatin1String(".xml");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QByteArray document;
    if (!readBounded(file, kMaxFileBytes, &document)) {
        // Opened without complete lets the caller tell this case from a file that did not open.
        result.opened = true;
        return result;
    }
    return loadCurveDocument(document, model);
}

ReadResult loadCurveDocument(const QByteArray &document, DeviceFanCurveModel &model)
{
    ReadResult result;
    result.opened = true;
    // The limit itself is still allowed: 262144 bytes are parsed, 262145 are not.
    if (document.size() > kMaxFileBytes)
        return result;
    QXmlStreamReader xml(document);
    result.complete = readFans(xml, model);
    return result;
}

QByteArray profileDocument(const DeviceFanCurveModel &model)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("FanCurve"));
    for (int fanIndex : kWriteOrder) {
        // Not null here, as kWriteOrder holds only 0 to 5 and curveAt has a curve for each of
        // them.
        const QSharedPointer<FanCurveModel> fan = model.curveAt(fanIndex);
        xml.writeStartElement(kFan);
        xml.writeAttribute(QStringLiteral("name"), fanNameOf(fanIndex));
        xml.writeStartElement(kRising);
        xml.writeTextElement(kTemperatures, joined(fan->temperatures()));
        xml.writeTextElement(kRpm, joined(fan->rpms()));
        xml.writeTextElement(kSetupTime, joined(fan->setupTimes()));
        xml.writeTextElement(kChangeRate, joined(fan->changeRates()));
        xml.writeEndElement();
        xml.writeStartElement(kFalling);
        xml.writeTextElement(kTemperatures, joined(fan->temperatures()));
        xml.writeTextElement(kSetupTime, joined(fan->setupTimes()));
        xml.writeTextElement(kChangeRate, joined(fan->changeRates()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Closes the FanCurve element too, which has no writeEndElement of its own.
    xml.writeEndDocument();
    // A writer on a string declares no encoding, and XML without a declared one is read as UTF-8.
    return text.toUtf8();
}

bool readToolState(const QString &path, ToolState *state)
{
    QFile file(path);
    QByteArray document;
    // On failure the caller's state keeps its old values, since it is reset only after the read.
    if (!file.open(QIODevice::ReadOnly) || !readBounded(file, kMaxFileBytes, &document))
        return false;
    *state = ToolState();
    QXmlStreamReader xml(document);
    // An XML error ends the loop but still returns true, with the values found before it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("Mode")) {
            bool ok = false;
            // A "Mode" that is no integer leaves the earlier value, or -1 if there was none.
            const int mode = xml.readElementText().toInt(&ok, 10);
            if (ok)
                state->mode = mode;
        } else if (xml.name() == QLatin1String("LastActiveProfile")) {
            state->lastActiveProfile = xml.readElementText();
            // Tells an empty profile name from a missing element.
            state->hasLastActiveProfile = true;
        }
    }
    return true;
}

QByteArray toolStateDocument(int mode, const QString &lastActiveProfile)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("FanCurveTool"));
    xml.writeTextElement(QStringLiteral("Mode"), QString::number(mode));
    xml.writeTextElement(QStringLiteral("LastActiveProfile"), lastActiveProfile);
    xml.writeEndElement();
    xml.writeEndDocument();
    return text.toUtf8();
}

} // namespace FanCurveFile
