#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target sets up once, from LLVMFuzzerInitialize.
namespace FuzzSupport {

// Makes the QCoreApplication the product's objects expect and silences Qt's messages
// (a decoder's debug lines would cost more than the decoding); fatal messages still abort.
void init(int *argc, char ***argv);

// A private temporary folder of this process, removed when it ends.
QString temporaryFolder();

// Runs the calls the product queued for this thread, so none piles up between inputs.
void runPostedCalls();

// The data as the transport renders a reply: a blank and two upper-case hexadecimal
// digits per byte, so the protocol's decoders can take the whole input as one reply.
QString replyText(const uint8_t *data, size_t size);

} // namespace FuzzSupport
