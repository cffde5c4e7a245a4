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
    if (tabs_ && (!Piece(&b, &e) || b == e)) return Fail();
    T v;
    const char* after;
    if (!parse(b, &v, &after) || after > e) return Fail();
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
