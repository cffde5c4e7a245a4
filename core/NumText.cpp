#include "core/NumText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <locale>
#include <string>
#include <system_error>

namespace {
std::string Format(double value, std::chars_format fmt, int precision)
{
    // Room for the largest fixed-point number at the precision asked for.
    std::string s(static_cast<size_t>(precision) + 400, '\0');
    auto res = std::to_chars(&s[0], &s[0] + s.size(), value, fmt, precision);
    if (res.ec != std::errc()) return "nan";
    s.resize(static_cast<size_t>(res.ptr - s.data()));
    // Like printf: "inf", "-inf", "nan" and "-nan"; the exponent has at
    // least two digits.
    return s;
}
// One sign at the start of [p, last), taken; false when a second follows.
bool TakeSign(const char*& p, const char* last, bool* negative)
{
    if (p < last && (*p == '+' || *p == '-')) {
        *negative = *p == '-';
        ++p;
    }
    return !(p < last && (*p == '+' || *p == '-'));
}
}  // namespace

std::string FormatG(double value, int precision)
{
    if (precision <= 0) precision = 1;
    return Format(value, std::chars_format::general, precision);
}

std::string FormatGReadable(double value, int precision)
{
    std::string s = FormatG(value, precision);
    if (std::isfinite(value) && std::fabs(value) > 1.7976931348e308) {
        double back = 0.0;
        if (!ScanDouble(s.c_str(), &back) || !std::isfinite(back)) s = FormatG(value, 17);
    }
    return s;
}

std::string FormatF(double value, int decimals)
{
    if (decimals < 0) decimals = 0;
    return Format(value, std::chars_format::fixed, decimals);
}

std::string FormatE(double value, int decimals)
{
    if (decimals < 0) decimals = 0;
    return Format(value, std::chars_format::scientific, decimals);
}

bool ScanDouble(const char* text, double* value, const char** end)
{
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return ScanDoubleIn(p, p + std::strlen(p), value, end);
}

bool ScanDoubleIn(const char* p, const char* last, double* value, const char** end)
{
    bool negative = false;
    if (!TakeSign(p, last, &negative)) return false;
    double v = 0.0;
    auto res = std::from_chars(p, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow a tiny value or 0, as strtod
        // decides them (also for long digit strings such as 1 and 400
        // zeros, or 400 digits and e-5): strtod in the C locale on the
        // number that was found.
        if (res.ptr == p) return false;
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        const std::string number(p, res.ptr);
        v = cLocale ? strtod_l(number.c_str(), nullptr, cLocale) : 0.0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    if (negative) v = -v;
    *value = v;
    if (end) *end = res.ptr;
    return true;
}

bool ScanInt(const char* text, int* value, const char** end)
{
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return ScanIntIn(p, p + std::strlen(p), value, end);
}

bool ScanIntIn(const char* p, const char* last, int* value, const char** end)
{
    bool negative = false;
    if (!TakeSign(p, last, &negative)) return false;
    long long v = 0;
    auto res = std::from_chars(p, last, v, 10);
    if (res.ec != std::errc()) return false;
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    if (end) *end = res.ptr;
    return true;
}

void UseClassicLocale(std::ios& stream) { stream.imbue(std::locale::classic()); }

bool EqualsIgnoringCase(const std::string& word, const char* keyword)
{
    size_t n = std::strlen(keyword);
    if (word.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(keyword[i])))
            return false;
    return true;
}
