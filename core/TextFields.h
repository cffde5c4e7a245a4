// The fields of one line of text, as every reader of the program's files
// splits them: what a blank is, the field splitter (blank or tab mode), and
// the numbers read from a field.
//
// A line never holds its line end: the line readers (core/Files.h) take it
// off first. Inside a line a blank is a space, a tab, a carriage return, a
// vertical tab or a form feed (IsBlank). A text that may span lines (a typed
// composition, the white space a stream skips) also counts the line feed
// (IsWhiteSpace).
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/NumText.h"

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
inline bool IsWhiteSpace(char c) { return IsBlank(c) || c == '\n'; }
// Nothing but blanks in [begin, end).
inline bool IsBlankText(const char* begin, const char* end)
{
    for (; begin < end; ++begin)
        if (!IsBlank(*begin)) return false;
    return true;
}

// A finite number at the start of the text (white space skipped, the longest
// leading number taken, the rest ignored). False, with *value untouched, when
// none can be read or it is not finite ("inf", "nan", 1e999). *end (if
// given) points after the number.
bool ScanFinite(const char* text, double* value, const char** end = nullptr);

// A field [begin, end) that is one finite number, or one int, as a whole.
bool WholeNumber(const char* begin, const char* end, double* value);
bool WholeInt(const char* begin, const char* end, int* value);
inline bool WholeNumber(const std::string& field, double* value)
{
    return WholeNumber(field.data(), field.data() + field.size(), value);
}
inline bool WholeInt(const std::string& field, int* value)
{
    return WholeInt(field.data(), field.data() + field.size(), value);
}

// How a line is cut into fields.
enum class FieldMode {
    // Fields are runs of non-blank characters.
    Blanks,
    // Fields are the tab-separated pieces of the line, without the blanks
    // around them, so a field may hold blanks; an empty piece is an empty
    // field. The blanks (and tabs) that start the line are skipped first.
    Tabs
};

// The mode of a line of the project file: tabs when the line holds one.
FieldMode ModeOfLine(const char* begin, const char* end);

// Reads the fields of one line [begin, end) in order. A number is read from
// the next field and must be the whole field: "2460001.@72", "1r2.3636" or
// "7,341" are no numbers (Bad()). Words are whole fields. Once a field is
// missing or cannot be read, nothing more of the line is read (Failed()).
// The text at end need not be NUL, but the line must be followed by a NUL
// somewhere (the number scanner reads up to one).
class CFieldReader {
public:
    CFieldReader(const char* begin, const char* end, FieldMode mode);

    bool Failed() const { return failed_; }
    // A field was there but was not the number asked for (a number that is
    // not finite too: "nan", "inf", 1e999).
    bool Bad() const { return bad_; }
    // Nothing but blanks (and, in tab mode, empty fields) is left.
    bool AtEnd() const { return p_ >= end_ || IsBlankText(p_, end_); }

    // A finite number; infinities and "nan" are not numbers here.
    bool Number(double* value);
    bool Integer(int* value);
    // The next field; false (the line is used up) when there is none. With
    // hash given, also the field's hash (FNV-1a, folded), taken while the
    // field is scanned.
    bool Word(const char** begin, size_t* length, uint64_t* hash = nullptr);
    bool Word(std::string* word);

private:
    template <class T, class Parse>
    bool Scan(T* value, Parse parse);
    bool Fail()
    {
        failed_ = true;
        return false;
    }
    // The next tab-separated piece without its surrounding blanks.
    bool Piece(const char** b, const char** e);

    const char* p_;
    const char* end_;
    bool tabs_;
    bool failed_ = false;
    bool bad_ = false;
};

// ---- the field reader is read for every line of a data file: inline

inline CFieldReader::CFieldReader(const char* begin, const char* end, FieldMode mode)
    : p_(begin), end_(end), tabs_(mode == FieldMode::Tabs)
{
    if (tabs_)
        while (p_ < end_ && IsBlank(*p_)) ++p_;
}

inline bool CFieldReader::Number(double* value)
{
    return Scan(value, [](const char* b, const char* e, double* v, const char** after) {
        return ScanDoubleIn(b, e, v, after) && std::isfinite(*v);
    });
}

inline bool CFieldReader::Integer(int* value)
{
    return Scan(value,
                [](const char* b, const char* e, int* v, const char** after) { return ScanIntIn(b, e, v, after); });
}

inline bool CFieldReader::Word(const char** begin, size_t* length, uint64_t* hash)
{
    if (failed_) return false;
    const char* b;
    const char* e;
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    if (tabs_) {
        if (!Piece(&b, &e)) return Fail();
        for (const char* q = b; hash && q < e; ++q) h = (h ^ static_cast<unsigned char>(*q)) * 1099511628211ull;
    } else {
        while (p_ < end_ && IsBlank(*p_)) ++p_;
        if (p_ == end_) return Fail();
        b = p_;
        for (; p_ < end_ && !IsBlank(*p_); ++p_) h = (h ^ static_cast<unsigned char>(*p_)) * 1099511628211ull;
        e = p_;
    }
    *begin = b;
    *length = static_cast<size_t>(e - b);
    if (hash) *hash = h ^ (h >> 29);
    return true;
}

inline bool CFieldReader::Word(std::string* word)
{
    const char* b;
    size_t n;
    if (!Word(&b, &n)) return false;
    word->assign(b, n);
    return true;
}

template <class T, class Parse>
inline bool CFieldReader::Scan(T* value, Parse parse)
{
    if (failed_) return false;
    while (!tabs_ && p_ < end_ && IsBlank(*p_)) ++p_;
    const char* b = p_;
    const char* e = end_;
    if (tabs_ ? (!Piece(&b, &e) || b == e) : b == end_) return Fail();  // missing
    T v;
    const char* after;
    const bool parsed = parse(b, e, &v, &after);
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

inline bool CFieldReader::Piece(const char** b, const char** e)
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

// A text for a diagnostic on the terminal: control characters but the tab
// (and bytes that are no UTF-8, and the C1 controls) written as visible
// escapes ("\r", "\x1b"), so that a file cannot retitle or recolour the
// terminal.
std::string VisibleText(const std::string& text);

// The number typed at the start of the text is followed by a comma and a
// digit ("0,5"): a decimal comma, where the program reads only a '.'.
bool HasDecimalComma(const char* text);

// What a number typed into a field of a panel or dialog reads as. Every
// typed number of the program is read here, by the interface and the
// document alike.
enum class TypedNumber {
    // The number at the start of the text (white space skipped, the rest
    // ignored, as "%lf" reads it): *value holds it.
    Number,
    // No number starts the text: empty, blank, a word.
    None,
    // A number is there but cannot be taken as typed: written with a
    // decimal comma ("1,5" is not 1), in hexadecimal ("0x10" is not 0),
    // or not finite ("nan", "inf", 1e999).
    Unusable
};
// *value is untouched unless a number was read.
TypedNumber ReadTypedNumber(const std::string& text, double* value);
// The warning for a typed text that gave no number, naming the field
// ("time", "box size") and the text (cut when it is long); "" when the text
// is a number.
std::string TypedNumberWarning(const std::string& field, const std::string& text);
