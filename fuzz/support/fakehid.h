#pragma once

#include <cstddef>
#include <cstdint>

// A stand-in for hidapi linked into the fuzz targets of controller replies: every
// device opens, takes every command, and answers with the input reports the fuzzer's
// data describes, so the product's transport, managers and models decode them as
// they would a real controller's.
//
// The data is a sequence of reads: a length byte, then that many report bytes. The
// length byte 0xFF makes the read fail; any other is taken modulo 65, so a read
// returns 0 (the device is silent: the transaction's reply ends) to 64 bytes. Reads
// past the end of the data are silent. One transaction consumes reads until the
// first silent or failed one, so the next transaction continues with the rest.
namespace FakeHid {

void setReplies(const uint8_t *data, size_t size);
// Whether reads are left for another transaction.
bool hasReplies();

} // namespace FakeHid
