/*
 * Decodes one UTF-8 sequence, taking its length from the lead byte and six bits from each
 * continuation byte; stepping by character falls back to one byte where decoding fails.
 */
#include "core/Utf8.h"

size_t Utf8SequenceLength(const unsigned char* p, size_t n, uint32_t* code)
{
    const unsigned char c = p[0];
    size_t len;
    uint32_t value;
    if (c < 0x80) {
        *code = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        value = c & 0x07;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // E2 82 AC goes from 0x02 through 0x82 to 0x20AC.
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Two-byte forms need no minimum here, since leads C0 and C1 were already refused.
    if ((len == 3 && value < 0x800) || (len == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return len;
}

size_t Utf8CharLength(const char* p, size_t n)
{
    if (n == 0) return 0;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    if (u[0] < 0x80) return 1;
    uint32_t code = 0;
    const size_t len = Utf8SequenceLength(u, n, &code);
    return len ? len : 1;
}
