/*
 * Turns a minidump into the plain values of a DumpAnalysis: system, exception code and stack
 * lines. analyseDump reads the file, lets the processor walk the stacks, then copies what it
 * needs, so nothing returned points into the processor's objects, which end with the call. The
 * helpers above it format one frame per line. A dump that cannot be read or processed gives the
 * default values.
 */
#include "dumpanalysis.h"

#include <QFile>

#include "google_breakpad/processor/basic_source_line_resolver.h"
#include "google_breakpad/processor/call_stack.h"
#include "google_breakpad/processor/code_module.h"
#include "google_breakpad/processor/minidump.h"
#include "google_breakpad/processor/minidump_processor.h"
#include "google_breakpad/processor/process_state.h"
#include "google_breakpad/processor/stack_frame.h"
#include "google_breakpad/processor/system_info.h"
#include "processor/pathname_stripper.h"

#include <limits>
#include <string>

namespace {

using google_breakpad::CallStack;
using google_breakpad::StackFrame;

constexpr char kSeparator = '|';

// A field of a stack line: the separator inside it becomes "_".
QByteArray field(const std::string &text)
{
    QByteArray bytes = QByteArray::fromStdString(text);
    // A "|" left in a name would shift the columns after it: "operator||" becomes "operator__".
    bytes.replace(kSeparator, '_');
    return bytes;
}

QByteArray hexOffset(quint64 offset)
{
    return "0x" + QByteArray::number(offset, 16);
}

// One frame as the processor's machine-readable printer writes it.
QByteArray stackLine(int threadIndex, int frameIndex, const StackFrame &frame)
{
    QByteArray line = QByteArray::number(threadIndex) + kSeparator + QByteArray::number(frameIndex) + kSeparator;
    // The walker may move a caller frame's instruction back into the call; ReturnAddress gives the
    // address as it was saved.
    const quint64 address = frame.ReturnAddress();
    // The line holds "0|2|" here, so four separators leave module, function, file and line empty
    // and the offset is the absolute address.
    if (!frame.module)
        return line + "||||" + hexOffset(address);
    line += field(google_breakpad::PathnameStripper::File(frame.module->code_file()));
    // The offset counts from the closest known start. With only a module that is its base:
    // 0x7f0000001234 in a module at 0x7f0000000000 gives "0x1234". Further down it is the
    // function's start, then the source line's.
    if (frame.function_name.empty())
        return line + "||||" + hexOffset(address - frame.module->base_address());
    line += kSeparator + field(frame.function_name);
    if (frame.source_file_name.empty())
        return line + "|||" + hexOffset(address - frame.function_base);
    return line + kSeparator + field(frame.source_file_name) + kSeparator + QByteArray::number(frame.source_line)
           + kSeparator + hexOffset(address - frame.source_line_base);
}

void appendStack(QList<QByteArray> *lines, int threadIndex, const CallStack &stack)
{
    const std::vector<StackFrame *> &frames = *stack.frames();
    for (size_t frameIndex = 0; frameIndex < frames.size(); ++frameIndex)
        lines->append(stackLine(threadIndex, static_cast<int>(frameIndex), *frames[frameIndex]));
}

} // namespace

DumpAnalysis analyseDump(const QString &path)
{
    // As the processor's own tools do: no limit on the threads and memory regions read.
    google_breakpad::MinidumpThreadList::set_max_threads(std::numeric_limits<uint32_t>::max());
    // Both limits are static in the library, so they hold for the whole process and have to be set
    // before Read.
    google_breakpad::MinidumpMemoryList::set_max_regions(std::numeric_limits<uint32_t>::max());

    DumpAnalysis analysis;
    google_breakpad::Minidump dump(QFile::encodeName(path).toStdString());
    if (!dump.Read())
        return analysis;
    google_breakpad::BasicSourceLineResolver resolver;
    // Without a symbol supplier no function or source names are found, so frames normally end at
    // module and offset.
    google_breakpad::MinidumpProcessor processor(nullptr, &resolver);
    google_breakpad::ProcessState state;
    if (processor.Process(&dump, &state) != google_breakpad::PROCESS_OK)
        return analysis;

    const google_breakpad::SystemInfo &system = *state.system_info();
    analysis.os = QByteArray::fromStdString(system.os);
    analysis.osShort = QByteArray::fromStdString(system.os_short);
    analysis.osVersion = QByteArray::fromStdString(system.os_version);
    analysis.cpu = QByteArray::fromStdString(system.cpu);
    if (google_breakpad::MinidumpException *exception = dump.GetException()) {
        if (const MDRawExceptionStream *raw = exception->exception())
            analysis.exceptionCode = raw->exception_record.exception_code;
    }

    const std::vector<CallStack *> &threads = *state.threads();
    const int crashing = state.requesting_thread();
    // requesting_thread is -1 when no thread crashed; the range check also keeps a bad index out
    // of the vector. The number written is the position in the thread list, not the system's
    // thread id.
    if (crashing >= 0 && static_cast<size_t>(crashing) < threads.size()) {
        appendStack(&analysis.stackLines, crashing, *threads[static_cast<size_t>(crashing)]);
    } else {
        for (size_t thread = 0; thread < threads.size(); ++thread)
            appendStack(&analysis.stackLines, static_cast<int>(thread), *threads[thread]);
    }
    return analysis;
}
