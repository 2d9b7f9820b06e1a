#pragma once

#include <QString>
#include <QVector>

#include <optional>

// The liquid cooler controllers (7C3A/0D16 CPU, 7C3A/0D17 GPU, usage page FF00): their
// commands and status report. Every fact is on cooler.md beside this file.
namespace Cooler {

constexpr char kStatusCommand[] = "0x01,0x3F";
constexpr char kInitCommand[] = "0x01,0x3F,0x10,0xFF";

// The header of the status report, which answers both commands.
QVector<int> statusReplyHeader();

// The values of a status report.
struct Status {
    double temperature = 0;   // °C
    int pumpRpm = 0;
    // Fans 1 to 3; only the GPU cooler has a third fan.
    int fanRpm[3] = {0, 0, 0};
};

// The values of the first report of a reply text; none in a report shorter than 64
// bytes or one whose state byte says busy.
std::optional<Status> decodeStatus(const QString &reply);

} // namespace Cooler
