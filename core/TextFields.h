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
#include <cstddef>
#include <cstdint>
#include <string>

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
    // A number field held a number that is not finite ("nan", "inf", 1e999).
    bool Refused() const { return refused_; }
    // A field was there but was not the number asked for (Refused too).
    bool Bad() const { return bad_; }
    // Nothing but blanks (and, in tab mode, empty fields) is left.
    bool AtEnd() const { return p_ >= end_ || IsBlankText(p_, end_); }
    // Where the next field is looked for.
    const char* Position() const { return p_; }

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
    bool refused_ = false;
    bool bad_ = false;
};

// A text for a diagnostic on the terminal: control characters but the tab
// (and bytes that are no UTF-8, and the C1 controls) written as visible
// escapes ("\r", "\x1b"), so that a file cannot retitle or recolour the
// terminal.
std::string VisibleText(const std::string& text);

// The number typed at the start of the text is followed by a comma and a
// digit ("0,5"): a decimal comma, where the program reads only a '.'.
bool HasDecimalComma(const char* text);
