/*
 * Writes prefixed log lines to standard error, flushing after each.
 */
#include "standinlog.h"

#include <cstdio>

namespace CpuidStandin {

void standinLog(const std::string &line)
{
    std::fprintf(stderr, "cpuidsdk: %s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace CpuidStandin
