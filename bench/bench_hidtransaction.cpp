// Times HID transactions through the product's transport against a running virtual
// machine: wall time per transaction (the trailing 50 ms read sets its floor) and the
// processor time the calling process spends on each.

#include "hid/hidtransport.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

// Adds user and system time for the whole process, so work done on threads other than the caller's
// counts too.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    if (count < 1) {
        std::fprintf(stderr, "usage: bench_hidtransaction [TRANSACTIONS]\n");
        return 2;
    }
    hid_init();
    // A trial transaction before any timing: it ends the run early when nothing answers, and keeps
    // first-use costs out of the figures.
    if (sendHidCommand("7C3A/0D27", "", "0x20,0x01", 64).isEmpty()) {
        std::fprintf(stderr, "bench_hidtransaction: the Velmora controller does not answer\n");
        return 1;
    }

    std::vector<double> wallMs;
    wallMs.reserve(size_t(count));
    int unanswered = 0;
    const double cpuBefore = cpuSeconds();
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // An empty reply is counted but its duration still goes into wallMs, so failed
        // transactions shift the percentiles as well.
        unanswered += sendHidCommand("7C3A/0D27", "", "0x20,0x01", 64).isEmpty() ? 1 : 0;
        wallMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double cpuPerTransactionMs = (cpuSeconds() - cpuBefore) * 1000.0 / count;
    hid_exit();

    // The percentiles are read by position, so the order matters: 200 samples give index 100 for
    // the median and 180 for the 90th percentile. With a single sample both indexes are 0, still
    // within the vector.
    std::sort(wallMs.begin(), wallMs.end());
    std::printf("transactions: %d (%d unanswered)\n", count, unanswered);
    std::printf("wall time per transaction: median %.2f ms, 90th percentile %.2f ms, max %.2f ms\n",
                wallMs[wallMs.size() / 2], wallMs[wallMs.size() * 9 / 10], wallMs.back());
    std::printf("processor time per transaction (caller): %.3f ms\n", cpuPerTransactionMs);
    return unanswered == 0 ? 0 : 1;
}
