/*
 * Reads single-line files through a descriptor that each object owns and closes. The descriptor is
 * -1 when opening failed or the object was moved from, and a read then fails without touching the
 * output.
 */
#include "sensorfile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace CpuidStandin {

namespace {

// Every attribute read here is one short line.
constexpr size_t kLineCapacity = 128;

bool readFrom(int fd, std::string *line)
{
    char buffer[kLineCapacity];
    ssize_t size;
    do {
        // Offset 0 at each call gives the current value again without a seek; an interrupted read
        // is repeated.
        size = ::pread(fd, buffer, sizeof buffer, 0);
    } while (size < 0 && errno == EINTR);
    if (size <= 0)
        return false;
    std::string text(buffer, static_cast<size_t>(size));
    const size_t end = text.find('\n');
    if (end != std::string::npos)
        text.resize(end);
    *line = std::move(text);
    return true;
}

} // namespace

SensorFile::SensorFile(const std::string &path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
}

SensorFile::~SensorFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SensorFile::SensorFile(SensorFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

SensorFile &SensorFile::operator=(SensorFile &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        // Takes the descriptor away from the other object, so that it is closed only once.
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool SensorFile::readLine(std::string *line) const
{
    return m_fd >= 0 && readFrom(m_fd, line);
}

bool SensorFile::readNumber(double *value) const
{
    std::string line;
    return readLine(&line) && parseNumber(line, value);
}

std::string SensorFile::lineOf(const std::string &path)
{
    const SensorFile file(path);
    std::string line;
    file.readLine(&line);
    return line;
}

bool SensorFile::parseNumber(const std::string &text, double *value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // Text after the number is ignored ("45000 x" gives 45000); infinity and NaN are refused,
    // leaving the output as it was.
    if (end == text.c_str() || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

} // namespace CpuidStandin
