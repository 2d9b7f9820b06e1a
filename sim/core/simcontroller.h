#pragma once

#include <QJsonObject>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

using SimBytes = std::vector<uint8_t>;

// One HID interface of a controller as the enumeration lists it.
struct SimInterface {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    int number = 0;
    bool answers = false;   // only the controller's command interface replies
};

// How a controller misbehaves when it answers, set from the control command.
enum class SimReplyFault {
    None,
    Short,      // each report cut to shortLength bytes
    Malformed,  // reports of noise that match no layout
    Silent,     // takes the command, answers nothing
    Busy,       // a cooler's "no values" report (state byte 0x14)
    Double,     // every report is sent twice
    Flood,      // the answer is sent again and again while the writer's handle is open
};

// What a controller does with one output report: how long the write blocks, how
// long the answer takes after that, and the input reports.
struct SimResponse {
    int writeDelayMs = 0;
    int replyDelayMs = 0;
    std::vector<SimBytes> reports;
    int repeatMs = 0;   // above 0: the reports come again this often (a flooding controller)
};

class SimMachine;

// The common part of every simulated controller: its identity and interfaces,
// whether it is plugged in, the faults injected into it and a short log of what it
// received. Subclasses answer the commands of their own command set.
class SimController
{
public:
    SimController(SimMachine &machine, std::string name, uint16_t productId, uint16_t usagePage);
    virtual ~SimController();
    SimController(const SimController &) = delete;
    SimController &operator=(const SimController &) = delete;

    const std::string &name() const { return m_name; }
    uint16_t productId() const { return m_productId; }
    std::string productIdText() const;

    std::vector<SimInterface> &interfaces() { return m_interfaces; }
    const std::vector<SimInterface> &interfaces() const { return m_interfaces; }

    bool plugged = true;
    int stallMs = 0;    // every write blocks this long
    int slowMs = 0;     // every answer comes this long after the write
    SimReplyFault fault = SimReplyFault::None;
    int shortLength = 32;

    // One output report written to the interface with the given number.
    SimResponse write(int interfaceNumber, const SimBytes &report);

    uint64_t commandCount() const { return m_commandCount; }
    const std::deque<std::string> &recentCommands() const { return m_recent; }
    // The bytes of the last report received, zero padding included.
    const SimBytes &lastReport() const { return m_lastReport; }

    QJsonObject state() const;
    virtual std::string firmwareText() const { return std::string(); }
    virtual bool setFirmware(const std::string &version);
    // The machine slept and woke up: the controller lost its power meanwhile and
    // forgets what it held only until then.
    virtual void powerCycled() {}

protected:
    // The reports answering a command; none means the controller stays silent.
    virtual std::vector<SimBytes> respond(const SimBytes &command) = 0;
    virtual void addState(QJsonObject &state) const = 0;

    static SimBytes report(std::initializer_list<uint8_t> head);

    SimMachine &m_machine;

private:
    std::string m_name;
    uint16_t m_productId;
    std::vector<SimInterface> m_interfaces;
    uint64_t m_commandCount = 0;
    std::deque<std::string> m_recent;
    SimBytes m_lastReport;
};

// Reads "major.minor.patch" (each 0 to 255); false when the text is not one.
bool parseSimVersion(const std::string &text, uint8_t version[3]);
