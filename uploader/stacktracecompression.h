#pragma once

#include <QByteArray>

// A stack trace as the requests send it: a zlib stream (level 5) when compression
// worked, else the text itself.
struct CompressedStackTrace
{
    QByteArray bytes;
    // "Compressed" of the requests: "1" when bytes is a zlib stream.
    bool compressed = false;
};

CompressedStackTrace compressStackTrace(const QByteArray &text);
