#include "core/TextFields.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/NumText.h"

bool ScanFinite(const char* text, double* value, const char** end)
{
    double v;
    const char* e;
    if (!ScanDouble(text, &v, &e) || !std::isfinite(v)) return false;
    *value = v;
    if (end) *end = e;
    return true;
}

namespace {
// A field read by scan as a whole: no blank before it, nothing after it.
template <class T, class Scan>
bool Whole(const char* begin, const char* end, T* value, Scan scan)
{
    // The scanners read up to a NUL: the field is given one.
    const std::string field(begin, end);
    const char* after = nullptr;
    T v;
    if (field.empty() || IsWhiteSpace(field[0]) || !scan(field.c_str(), &v, &after) ||
        after != field.c_str() + field.size())
        return false;
    *value = v;
    return true;
}
}  // namespace

bool WholeNumber(const char* begin, const char* end, double* value)
{
    return Whole(begin, end, value, [](const char* t, double* v, const char** a) { return ScanFinite(t, v, a); });
}

bool WholeInt(const char* begin, const char* end, int* value)
{
    return Whole(begin, end, value, [](const char* t, int* v, const char** a) { return ScanInt(t, v, a); });
}

FieldMode ModeOfLine(const char* begin, const char* end)
{
    return std::memchr(begin, '\t', static_cast<size_t>(end - begin)) ? FieldMode::Tabs : FieldMode::Blanks;
}

std::string VisibleText(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\t')
                out += '\t';  // harmless, and the lines of the files hold them
            else if (c == '\r')
                out += "\\r";
            else if (c == '\n')
                out += "\\n";
            else if (c < 0x20 || c == 0x7f)
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence stays, unless it is a C1 control (U+0080
        // to U+009F); anything else is escaped byte by byte.
        size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (c >= 0xF5) len = 0;
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) valid = false;
        if (!valid) {
            escape(c);
            ++i;
            continue;
        }
        out.append(text, i, len);
        i += len;
    }
    return out;
}

bool HasDecimalComma(const char* text)
{
    double v;
    const char* end = nullptr;
    return text && ScanDouble(text, &v, &end) && end[0] == ',' && end[1] >= '0' && end[1] <= '9';
}

TypedNumber ReadTypedNumber(const std::string& text, double* value)
{
    // The scanner reads up to a NUL: a text that holds one ends there for
    // it, and the NUL with what follows counts as the ignored rest.
    const char* s = text.c_str();
    double v = 0.0;
    const char* end = nullptr;
    if (!ScanDouble(s, &v, &end)) return TypedNumber::None;
    if (HasDecimalComma(s) || !std::isfinite(v)) return TypedNumber::Unusable;
    // "0x10": the scanner takes the 0 and leaves "x10".
    const char* start = s;
    while (start < end && (std::isspace(static_cast<unsigned char>(*start)) || *start == '+' || *start == '-')) ++start;
    if (end - start == 1 && *start == '0' && (end[0] == 'x' || end[0] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(end[1])))
        return TypedNumber::Unusable;
    *value = v;
    return TypedNumber::Number;
}

namespace {
// The typed text as a warning shows it: whole up to 60 bytes, otherwise its
// start (cut between two UTF-8 characters) and "...".
std::string ShownText(const std::string& text)
{
    const size_t kLongest = 60;
    if (text.size() <= kLongest) return text;
    size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}
}  // namespace

std::string TypedNumberWarning(const std::string& field, const std::string& text)
{
    double v = 0.0;
    if (ReadTypedNumber(text, &v) == TypedNumber::Number) return "";
    const std::string shown = ShownText(text);
    const char* s = text.c_str();
    if (!HasDecimalComma(s)) return "The " + field + " is not a number: " + shown;
    // The text as it was meant: the comma after the number made a '.'.
    const char* end = s;
    ScanDouble(s, &v, &end);
    std::string meant = text;
    meant[static_cast<size_t>(end - s)] = '.';
    return "The " + field + " \"" + shown + "\" is written with a decimal comma.\n" +
           "Numbers are written with a '.' (" + ShownText(meant) + "), so nothing was changed.";
}
