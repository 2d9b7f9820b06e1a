/*
 * Finds the chips of an hwmon folder and the numbered input files of each. A chip's name and
 * resolved device path are read once, at construction, while its inputs are listed afresh at each
 * call. The input paths given out are the ones labelOf turns into label paths.
 */
#include "hwmonchip.h"

#include "sensorfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace CpuidStandin {

namespace {

constexpr const char *kInputSuffix = "_input";

} // namespace

HwmonChip::HwmonChip(const std::string &path)
    : m_path(path)
    , m_name(SensorFile::lineOf(path + "/name"))
{
    std::error_code error;
    const fs::path device = fs::canonical(fs::path(path) / "device", error);
    if (!error)
        m_device = device.string();
}

std::vector<HwmonChip> HwmonChip::in(const std::string &folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, error))
        paths.push_back(entry.path().string());
    // Directory order is unspecified, so sorting makes the result repeatable; it compares text, so
    // hwmon10 comes before hwmon2.
    std::sort(paths.begin(), paths.end());
    std::vector<HwmonChip> chips;
    for (const std::string &path : paths)
        chips.emplace_back(path);
    return chips;
}

std::map<int, std::string> HwmonChip::inputs(const std::string &kind) const
{
    std::map<int, std::string> found;
    const std::string suffix = kInputSuffix;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(m_path, error)) {
        const std::string name = entry.path().filename().string();
        // The strict size test leaves at least one character for the number: "temp1_input" passes
        // for "temp", "temp_input" does not.
        if (name.size() <= kind.size() + suffix.size() || name.compare(0, kind.size(), kind) != 0
            || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string number = name.substr(kind.size(), name.size() - kind.size() - suffix.size());
        // At most four digits, so stoi cannot overflow or throw.
        if (number.size() > 4 || !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        found.emplace(std::stoi(number), entry.path().string());
    }
    return found;
}

std::string HwmonChip::labelOf(const std::string &input)
{
    const std::string suffix = kInputSuffix;
    return SensorFile::lineOf(input.substr(0, input.size() - suffix.size()) + "_label");
}

} // namespace CpuidStandin
