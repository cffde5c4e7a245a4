/*
 * Implements a string that owns one heap block of zero-terminated text, replaced as a whole on
 * each change. Constructors and assignment copy through Duplicate, appending builds the new block
 * with Concat, and the old block is freed only once the new one is complete. A null buffer, as
 * Release leaves it, reads as empty text. Lengths are scanned for on each call.
 */
#include "core/MyString.h"

#include <cstring>
#include <ostream>

char* CMyString::Duplicate(const char* text)
{
    if (!text) text = "";
    size_t n = std::strlen(text);
    char* p = new char[n + 1];
    std::memcpy(p, text, n + 1);
    return p;
}

int CMyString::SafeLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

char* CMyString::Concat(const char* a, const char* b)
{
    // With both null this still yields an allocated empty string.
    if (!a) return Duplicate(b);
    if (!b) return Duplicate(a);
    size_t na = std::strlen(a), nb = std::strlen(b);
    char* p = new char[na + nb + 1];
    std::memcpy(p, a, na);
    // The extra byte is b's terminator: "ab" and "cd" take 5 bytes, copied as 2 and 3.
    std::memcpy(p + na, b, nb + 1);
    return p;
}

int CMyString::Compare(const char* a, const char* b)
{
    // Null sorts after every text, even the empty one.
    if (!a && !b) return 0;
    if (!a) return 1;
    if (!b) return -1;
    // Unsigned, so that bytes from 128 up sort after ASCII even where char is signed.
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        if (*x != *y) return *x < *y ? -1 : 1;
        if (*x == 0) return 0;
    }
}

CMyString::CMyString() : buffer_(Duplicate("")) {}
CMyString::CMyString(const CMyString& other) : buffer_(Duplicate(other.buffer_)) {}
CMyString::CMyString(const char* text) : buffer_(Duplicate(text)) {}
// Text after an embedded zero byte is dropped.
CMyString::CMyString(const std::string& text) : buffer_(Duplicate(text.c_str())) {}
CMyString::CMyString(char c) : buffer_(nullptr)
{
    char t[2] = {c, 0};
    buffer_ = Duplicate(t);
}
CMyString::~CMyString() { Release(); }

void CMyString::Release()
{
    delete[] buffer_;
    buffer_ = nullptr;
}

CMyString& CMyString::operator=(const CMyString& other) { return *this = other.buffer_; }

CMyString& CMyString::operator=(const char* text)
{
    // The copy is made first: the text may live inside our own buffer.
    char* copy = Duplicate(text);
    delete[] buffer_;
    buffer_ = copy;
    return *this;
}

CMyString& CMyString::operator+=(const CMyString& other) { return *this += other.buffer_; }

CMyString& CMyString::operator+=(const char* text)
{
    // Joined before the delete, since text may be our own buffer, as in s += s.
    char* joined = Concat(buffer_, text);
    delete[] buffer_;
    buffer_ = joined;
    return *this;
}

CMyString& CMyString::operator+=(char c)
{
    char t[2] = {c, 0};
    return *this += t;
}

int CMyString::Length() const { return SafeLength(buffer_); }

const char* CMyString::GetText() const { return buffer_ ? buffer_ : ""; }

int CMyString::Find(char c, int start) const
{
    if (start < 0) start = 0;
    int n = Length();
    for (int i = start; i < n; ++i)
        if (buffer_[i] == c) return i;
    return -1;
}

const char* CMyString::Tail(int i) const
{
    const char* t = GetText();
    if (i < 0) return t;
    int n = Length();
    // Points into the buffer, so the next change invalidates it; for "abc", 5 is clamped to 3 and
    // gives "".
    return t + (i > n ? n : i);
}

CMyString operator+(const CMyString& a, const CMyString& b)
{
    CMyString r(a);
    r += b;
    return r;
}
CMyString operator+(const CMyString& a, const char* b)
{
    CMyString r(a);
    r += b;
    return r;
}
CMyString operator+(const char* a, const CMyString& b)
{
    CMyString r(a);
    r += b;
    return r;
}
CMyString operator+(const CMyString& a, char c)
{
    CMyString r(a);
    r += c;
    return r;
}

std::ostream& operator<<(std::ostream& os, const CMyString& s)
{
    int n = s.Length();
    // Unformatted output: a field width set on the stream is not applied.
    if (n > 0) os.write(s.GetText(), n);
    return os;
}
