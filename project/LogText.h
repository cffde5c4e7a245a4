// Small text helpers for the document's log entries and messages: numbers
// always with '.', printf-style field widths without printf.
#pragma once
#include <string>

#include "core/MyString.h"
#include "core/NumText.h"

namespace logtext {

// "%<width>s": right-aligned in width characters (longer texts stay whole).
inline std::string Right(const std::string& s, size_t width)
{
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
// "%-<width>s": left-aligned.
inline std::string Left(const std::string& s, size_t width)
{
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
// "%.<p>g"
inline std::string G(double v, int p) { return FormatG(v, p); }
// "%i"
inline std::string I(int v) { return std::to_string(v); }
inline std::string S(const CMyString& s) { return s.Str(); }

}  // namespace logtext
