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

// Reads the fields of one line [begin, end) in order. Numbers are read as a
// stream reads them (in blank mode: leading blanks skipped, the longest
// leading number taken; in tab mode from the next piece); words are whole
// fields. Once a field cannot be read, nothing more of the line is read
// (Failed()). The text at end need not be NUL, but the line must be
// followed by a NUL somewhere (the number scanner reads up to one).
class CFieldReader {
public:
    CFieldReader(const char* begin, const char* end, FieldMode mode);

    bool Failed() const { return failed_; }
    // A number field held a number that is not finite ("nan", "inf", 1e999).
    bool Refused() const { return refused_; }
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
};
