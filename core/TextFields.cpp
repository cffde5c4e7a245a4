#include "core/TextFields.h"

#include <cmath>
#include <cstring>

#include "core/NumText.h"

namespace {
const uint64_t kHashStart = 1469598103934665603ull;
inline uint64_t HashStep(uint64_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 1099511628211ull; }
}  // namespace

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

CFieldReader::CFieldReader(const char* begin, const char* end, FieldMode mode)
    : p_(begin), end_(end), tabs_(mode == FieldMode::Tabs)
{
    if (tabs_)
        while (p_ < end_ && IsBlank(*p_)) ++p_;
}

bool CFieldReader::Number(double* value)
{
    bool refused = false;
    const bool ok = Scan(value, [&refused](const char* b, double* v, const char** after) {
        if (!ScanDouble(b, v, after)) return false;
        refused = !std::isfinite(*v);
        return !refused;
    });
    if (refused) refused_ = true;
    return ok;
}

bool CFieldReader::Integer(int* value)
{
    return Scan(value, [](const char* b, int* v, const char** after) { return ScanInt(b, v, after); });
}

bool CFieldReader::Word(const char** begin, size_t* length, uint64_t* hash)
{
    if (failed_) return false;
    const char* b;
    const char* e;
    uint64_t h = kHashStart;
    if (tabs_) {
        if (!Piece(&b, &e)) return Fail();
        for (const char* q = b; hash && q < e; ++q) h = HashStep(h, *q);
    } else {
        while (p_ < end_ && IsBlank(*p_)) ++p_;
        if (p_ == end_) return Fail();
        b = p_;
        for (; p_ < end_ && !IsBlank(*p_); ++p_) h = HashStep(h, *p_);
        e = p_;
    }
    *begin = b;
    *length = static_cast<size_t>(e - b);
    if (hash) *hash = h ^ (h >> 29);
    return true;
}

bool CFieldReader::Word(std::string* word)
{
    const char* b;
    size_t n;
    if (!Word(&b, &n)) return false;
    word->assign(b, n);
    return true;
}

template <class T, class Parse>
bool CFieldReader::Scan(T* value, Parse parse)
{
    if (failed_) return false;
    while (!tabs_ && p_ < end_ && IsBlank(*p_)) ++p_;
    const char* b = p_;
    const char* e = end_;
    if (tabs_ ? (!Piece(&b, &e) || b == e) : b == end_) return Fail();  // missing
    T v;
    const char* after;
    const bool parsed = parse(b, &v, &after);
    // The number must fill its field: in blank mode a blank or the line's
    // end follows it, in tab mode it reaches the end of its piece.
    if (!parsed || (tabs_ ? after != e : (after < end_ && !IsBlank(*after)))) {
        bad_ = true;
        return Fail();
    }
    if (!tabs_) p_ = after;
    *value = v;
    return true;
}

bool CFieldReader::Piece(const char** b, const char** e)
{
    if (p_ > end_) return false;
    const char* tab = static_cast<const char*>(std::memchr(p_, '\t', static_cast<size_t>(end_ - p_)));
    const char* stop = tab ? tab : end_;
    const char* s = p_;
    while (s < stop && IsBlank(*s)) ++s;
    const char* t = stop;
    while (t > s && IsBlank(t[-1])) --t;
    *b = s;
    *e = t;
    p_ = tab ? tab + 1 : end_ + 1;
    return true;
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
            if (c == '\t') out += '\t';  // harmless, and the lines of the files hold them
            else if (c == '\r') out += "\\r";
            else if (c == '\n') out += "\\n";
            else if (c < 0x20 || c == 0x7f) escape(c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence stays, unless it is a C1 control (U+0080
        // to U+009F); anything else is escaped byte by byte.
        size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (c >= 0xF5) len = 0;
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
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
