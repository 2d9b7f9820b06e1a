#include "hid/hidcommandtext_p.h"

#include <cstdlib>

namespace HidCommandText {

int parse(const QByteArray &commandText, unsigned char *buffer)
{
    // strtoull needs terminated pieces; cut a private copy up in place.
    QByteArray text = commandText;
    char *cursor = text.data();
    int count = 0;
    while (*cursor != '\0' && count < kMaxValues) {
        while (*cursor == ',' || *cursor == ' ')
            ++cursor;
        if (*cursor == '\0')
            break;
        char *pieceEnd = cursor;
        while (*pieceEnd != '\0' && *pieceEnd != ',' && *pieceEnd != ' ')
            ++pieceEnd;
        const bool last = *pieceEnd == '\0';
        *pieceEnd = '\0';
        // Base 0: "0x" means hexadecimal, a leading "0" octal, anything else decimal.
        // A negative value wraps like the C conversion does; only the low byte counts.
        buffer[count++] = static_cast<unsigned char>(std::strtoull(cursor, nullptr, 0) & 0xFF);
        cursor = last ? pieceEnd : pieceEnd + 1;
    }
    return count;
}

} // namespace HidCommandText
