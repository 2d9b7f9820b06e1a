#pragma once

#include <string>

namespace CpuidStandin {

// One line to standard error, where the service's own log goes.
void standinLog(const std::string &line);

} // namespace CpuidStandin
