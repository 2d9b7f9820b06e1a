/*
 * Takes the reports written to a simulated controller, logs them and returns the subclass's answer
 * with the injected fault applied. write() is the main path: it checks the interface, records the
 * command, calls respond() and then alters the resulting reports. state() shows the settings and
 * the log as JSON and lets the subclass add its own fields.
 */
#include "simcontroller.h"

#include "simprotocol.h"

#include <QJsonArray>

#include <cstdio>

namespace {

constexpr size_t kRecentCommands = 8;
// Far inside the transport's 50 ms of silence that ends a reply.
constexpr int kFloodIntervalMs = 5;

// Trailing zeros are dropped even if the caller wrote them, so 20 03 00 00 gives "0x20,0x03". The
// first byte is kept, and a report of zeros gives "0x00".
std::string commandText(const SimBytes &report)
{
    // The written report without its zero padding, as the callers wrote it.
    size_t used = report.size();
    while (used > 1 && report[used - 1] == 0)
        --used;
    std::string text;
    char byte[8];
    for (size_t i = 0; i < used; ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "0x%02X" : ",0x%02X", report[i]);
        text += byte;
    }
    return text;
}

} // namespace

SimController::SimController(SimMachine &machine, std::string name, uint16_t productId,
                             uint16_t usagePage)
    : m_machine(machine)
    , m_name(std::move(name))
    , m_productId(productId)
{
    // The controller starts with a single interface, number 0, which answers; others can be added
    // through interfaces().
    m_interfaces.push_back(SimInterface{usagePage, 0x0001, 0, true});
}

SimController::~SimController() = default;

std::string SimController::productIdText() const
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", m_productId);
    return text;
}

SimResponse SimController::write(int interfaceNumber, const SimBytes &report)
{
    SimResponse response;
    // Set before the checks below, so a write that gets no answer still carries the delays.
    response.writeDelayMs = stallMs;
    response.replyDelayMs = slowMs;

    bool answers = false;
    for (const SimInterface &iface : m_interfaces) {
        if (iface.number == interfaceNumber)
            answers = iface.answers;
    }
    if (!answers || report.empty())
        return response;

    // Recorded before respond() runs, so commands the subclass ignores are counted and logged as
    // well.
    ++m_commandCount;
    m_lastReport = report;
    m_recent.push_back(commandText(report));
    if (m_recent.size() > kRecentCommands)
        m_recent.pop_front();

    std::vector<SimBytes> reports = respond(report);
    // Faults change only the answer. The subclass has already acted on the command, so even a
    // silent controller has taken over new settings.
    switch (fault) {
    case SimReplyFault::None:
        break;
    case SimReplyFault::Short:
        // The length is limited to the range from 0 to the report size: a shortLength of -5 gives
        // empty reports.
        for (SimBytes &r : reports)
            r.resize(static_cast<size_t>(std::max(0, std::min(shortLength, SimProtocol::kReportSize))));
        break;
    case SimReplyFault::Malformed:
        // The noise is the same each time: byte 0 is 0xA5 and byte 1 is 0xA5 ^ 0x25 = 0x80.
        for (SimBytes &r : reports) {
            // Noise whose first bytes match no command of any controller.
            for (size_t i = 0; i < r.size(); ++i)
                r[i] = static_cast<uint8_t>(0xA5 ^ (i * 37));
        }
        break;
    case SimReplyFault::Silent:
        reports.clear();
        break;
    case SimReplyFault::Busy:
        // Relies on reports long enough to hold the state byte, as those built by report() at full
        // size are.
        for (SimBytes &r : reports)
            r[SimProtocol::kCoolerStateByte] = SimProtocol::kCoolerBusy;
        break;
    case SimReplyFault::Double: {
        std::vector<SimBytes> doubled;
        for (const SimBytes &r : reports) {
            doubled.push_back(r);
            doubled.push_back(r);
        }
        reports = doubled;
        break;
    }
    case SimReplyFault::Flood:
        // The reports stay as they are; only the repeat interval tells the receiver of the
        // response to send them again.
        response.repeatMs = kFloodIntervalMs;
        break;
    }
    response.reports = reports;
    return response;
}

bool SimController::setFirmware(const std::string &)
{
    return false;
}

// Fills the rest of a full-size report with zeros. The head must not be longer than kReportSize.
SimBytes SimController::report(std::initializer_list<uint8_t> head)
{
    SimBytes bytes(SimProtocol::kReportSize, 0);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

QJsonObject SimController::state() const
{
    QJsonObject object;
    object.insert(QStringLiteral("productId"), QString::fromStdString(productIdText()));
    object.insert(QStringLiteral("plugged"), plugged);
    object.insert(QStringLiteral("stallMs"), stallMs);
    object.insert(QStringLiteral("slowMs"), slowMs);
    // Indexed by the enum's value, so the names must keep the order of SimReplyFault.
    static const char *const faultNames[] = {"none", "short", "malformed", "silent", "busy", "double", "flood"};
    object.insert(QStringLiteral("fault"), QString::fromLatin1(faultNames[static_cast<int>(fault)]));
    object.insert(QStringLiteral("commands"), static_cast<qint64>(m_commandCount));
    QJsonArray recent;
    for (const std::string &command : m_recent)
        recent.append(QString::fromStdString(command));
    object.insert(QStringLiteral("recent"), recent);
    const std::string firmware = firmwareText();
    if (!firmware.empty())
        object.insert(QStringLiteral("firmware"), QString::fromStdString(firmware));
    // Comes last, so a subclass key with the same name replaces the common one.
    addState(object);
    return object;
}

bool parseSimVersion(const std::string &text, uint8_t version[3])
{
    unsigned major = 0, minor = 0, patch = 0;
    char rest = 0;
    // The extra %c catches trailing text: "1.2.3" converts three items and passes, "1.2.3b"
    // converts four and "1.2" only two, so both fail. The output array is left untouched on
    // failure.
    if (std::sscanf(text.c_str(), "%u.%u.%u%c", &major, &minor, &patch, &rest) != 3)
        return false;
    if (major > 255 || minor > 255 || patch > 255)
        return false;
    version[0] = static_cast<uint8_t>(major);
    version[1] = static_cast<uint8_t>(minor);
    version[2] = static_cast<uint8_t>(patch);
    return true;
}
