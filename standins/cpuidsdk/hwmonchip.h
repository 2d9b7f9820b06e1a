#pragma once

#include <map>
#include <string>
#include <vector>

namespace CpuidStandin {

// One chip of the hwmon class, known by its driver's name and the device it belongs
// to: the hwmonN number changes from one boot or module load to the next.
class HwmonChip
{
public:
    explicit HwmonChip(const std::string &path);

    // The chips listed in an hwmon folder: the class folder, or a device's own.
    static std::vector<HwmonChip> in(const std::string &folder);

    const std::string &path() const { return m_path; }
    const std::string &name() const { return m_name; }
    // The resolved path of the chip's device; empty for a chip without one.
    const std::string &device() const { return m_device; }

    // The numbered inputs of one kind ("temp", "fan"): number to file path.
    std::map<int, std::string> inputs(const std::string &kind) const;
    // The label of an input file ("tempN_label" beside "tempN_input"), empty when none.
    static std::string labelOf(const std::string &input);

private:
    std::string m_path;
    std::string m_name;
    std::string m_device;
};

} // namespace CpuidStandin
