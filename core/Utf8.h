// UTF-8 sequences as the program reads its texts: a valid sequence is one
// character, and every byte that does not begin one stands alone (it is
// shown as the Latin-1 character of that code).
#pragma once
#include <cstddef>
#include <cstdint>

// Length of the valid UTF-8 sequence that starts at p (at most n bytes
// available, n >= 1) with its code in *code, or 0 when the bytes there do
// not form one (overlong forms, surrogates and values past U+10FFFF are
// not valid).
size_t Utf8SequenceLength(const unsigned char* p, size_t n, uint32_t* code);

// Bytes of the character that starts at p: the valid sequence, or 1.
// 0 only when n is 0.
size_t Utf8CharLength(const char* p, size_t n);
