#pragma once

#include "simwire.h"

#include <string>

namespace SimClient {

// Sends one line of the control language over the open connection fd and waits up to
// timeoutMs for its answer: Message with the answer in reply, Timeout, or Closed when
// the connection failed or answered something else.
SimWire::Receive controlOn(int fd, const std::string &command, std::string *reply, int timeoutMs);

// The same over a connection of its own. False when no machine answers within timeoutMs.
bool control(const std::string &command, std::string *reply, int timeoutMs = 5000);

} // namespace SimClient
