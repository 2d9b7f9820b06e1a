// A program that crashes for the uploader's tests and benchmark: Breakpad's handler
// writes the minidump of its crash into the folder given as the first argument and the
// program prints the dump's path. With "--app-memory N" the dump also holds an N MB
// buffer of the program's memory, for a dump of about that size.
//
//   crashprogram FOLDER [--app-memory N]

#include "client/linux/handler/exception_handler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

bool dumpWritten(const google_breakpad::MinidumpDescriptor &descriptor, void *, bool succeeded)
{
    std::printf("%s\n", descriptor.path());
    std::fflush(stdout);
    return succeeded;
}

// Half random, half zero: a buffer that compresses to about half, like real memory.
void fillMemory(std::vector<unsigned char> *memory)
{
    std::mt19937 random(4711);
    for (size_t index = 0; index < memory->size(); index += 2)
        (*memory)[index] = static_cast<unsigned char>(random());
}

[[gnu::noinline]] void writeThrough(volatile int *target)
{
    *target = 1;
}

[[gnu::noinline]] void crash(int argc)
{
    // A null target the compiler cannot see through.
    writeThrough(reinterpret_cast<volatile int *>(static_cast<uintptr_t>(argc > 100)));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    google_breakpad::MinidumpDescriptor descriptor(argv[1]);
    google_breakpad::ExceptionHandler handler(descriptor, nullptr, dumpWritten, nullptr, true, -1);
    std::vector<unsigned char> memory;
    if (argc == 4 && std::strcmp(argv[2], "--app-memory") == 0) {
        memory.resize(static_cast<size_t>(std::atoi(argv[3])) << 20);
        fillMemory(&memory);
        handler.RegisterAppMemory(memory.data(), memory.size());
    }
    crash(argc);
    return 1;
}
