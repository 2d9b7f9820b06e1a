#pragma once

// The local socket between the virtual machine and its clients (the drop-in hidapi
// library, the control command, the sensor SDK stand-in). A sequenced-packet Unix
// socket: every message is one packet, a type byte followed by its payload.

#include <cstdint>
#include <string>
#include <vector>

namespace SimWire {

// Client to machine.
constexpr char kEnumerate = 'E';   // u16 vendor, u16 product (little-endian)
constexpr char kOpen = 'O';        // the path of an enumerated interface
constexpr char kOpenFirst = 'F';   // u16 vendor, u16 product: the first interface listed for them
constexpr char kWrite = 'W';       // one output report
constexpr char kControl = 'C';     // one line of the control language
// Machine to client.
constexpr char kEnumeration = 'e'; // lines "path\tvid\tpid\tusage page\tusage\tinterface\tproduct"
constexpr char kOpened = 'o';      // "1" or "0"
constexpr char kWritten = 'w';     // i32 (little-endian): bytes taken, or -1
constexpr char kReport = 'R';      // one input report
constexpr char kControlReply = 'c';

constexpr size_t kMaxMessage = 256 * 1024;

// $PELLIX_SIM_SOCKET, or /tmp/pellix-sim.sock.
std::string socketPath();

// A connected socket, or -1.
int connectTo(const std::string &path);

bool send(int fd, char type, const void *payload, size_t length);
bool send(int fd, char type, const std::string &payload);

enum class Receive { Message, Timeout, Closed };
// Waits up to timeoutMs (-1: no limit) for one message; type and payload on Message.
Receive receive(int fd, int timeoutMs, char *type, std::vector<uint8_t> *payload);

} // namespace SimWire
