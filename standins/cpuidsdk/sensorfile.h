#pragma once

#include <string>

namespace CpuidStandin {

// A sysfs attribute opened once and read again from its start at each reading: one
// pread a cycle instead of an open, a read and a close.
class SensorFile
{
public:
    SensorFile() = default;
    explicit SensorFile(const std::string &path);
    ~SensorFile();
    SensorFile(SensorFile &&other) noexcept;
    SensorFile &operator=(SensorFile &&other) noexcept;
    SensorFile(const SensorFile &) = delete;
    SensorFile &operator=(const SensorFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The first line; false when the file cannot be read, as when its chip or device
    // has gone away.
    bool readLine(std::string *line) const;
    // The first line as a number; false when unreadable or not a number.
    bool readNumber(double *value) const;

    // The first line of a file read once, empty when unreadable.
    static std::string lineOf(const std::string &path);
    static bool parseNumber(const std::string &text, double *value);

private:
    int m_fd = -1;
};

} // namespace CpuidStandin
