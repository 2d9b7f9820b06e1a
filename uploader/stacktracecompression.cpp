/*
 * Compresses a text into one zlib stream, collected piece by piece through a fixed buffer, and
 * hands the text back unchanged with the flag false when zlib reports an error.
 */
#include "stacktracecompression.h"

#include <zlib.h>

namespace {

constexpr int kCompressionLevel = 5;
constexpr int kPieceBytes = 32768;

} // namespace

CompressedStackTrace compressStackTrace(const QByteArray &text)
{
    z_stream stream{};
    if (deflateInit(&stream, kCompressionLevel) != Z_OK)
        return {text, false};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    stream.avail_in = static_cast<uInt>(text.size());

    QByteArray compressed;
    char piece[kPieceBytes];
    int result = Z_OK;
    // With Z_FINISH, deflate() returns Z_OK while output is still waiting: 80000 compressed bytes
    // take three rounds of 32768, 32768 and 14464.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(piece);
        stream.avail_out = kPieceBytes;
        result = deflate(&stream, Z_FINISH);
        compressed.append(piece, kPieceBytes - static_cast<int>(stream.avail_out));
    }
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {text, false};
    return {compressed, true};
}
