#pragma once

#include <string>

namespace SimClient {

// Sends one line of the control language to the virtual machine and waits for its
// answer. False when no machine answers within timeoutMs.
bool control(const std::string &command, std::string *reply, int timeoutMs = 5000);

} // namespace SimClient
