#include "testresolver.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <netdb.h>

namespace {

using Getaddrinfo = int (*)(const char *, const char *, const addrinfo *, addrinfo **);

// A lookup waits at most this long, so a test that forgets the release still ends.
constexpr std::chrono::seconds kLongestStall{120};

std::mutex mutex;
std::condition_variable released;
int stalled = 0;
int generation = 0;

Getaddrinfo systemGetaddrinfo()
{
    static const auto real = reinterpret_cast<Getaddrinfo>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real;
}

int stall()
{
    std::unique_lock<std::mutex> lock(mutex);
    ++stalled;
    const int waitingFor = generation;
    released.wait_for(lock, kLongestStall, [waitingFor] { return generation != waitingFor; });
    return EAI_NONAME;
}

} // namespace

int TestResolver::stalledLookups()
{
    const std::lock_guard<std::mutex> lock(mutex);
    return stalled;
}

void TestResolver::releaseStalledLookups()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stalled = 0;
        ++generation;
    }
    released.notify_all();
}

// Takes the place of the C library's function for the whole process.
extern "C" int getaddrinfo(const char *node, const char *service, const addrinfo *hints, addrinfo **result) noexcept
{
    if (node && std::strcmp(node, TestResolver::kStalledName) == 0)
        return stall();
    if (node && std::strcmp(node, TestResolver::kLocalName) == 0)
        node = "127.0.0.1";
    return systemGetaddrinfo()(node, service, hints, result);
}
