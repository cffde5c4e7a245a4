// Number text that uses '.' whatever the process locale (whole lines are
// read with core/Files.h).
#pragma once
#include <iosfwd>
#include <string>

// printf "%.<precision>g" (precision 0 counts as 1).
std::string FormatG(double value, int precision);
// The same for a file that is read back: a finite value whose text would
// read back as no finite number (the largest numbers, which round up at 15
// or 16 digits) is written with 17 digits, which read back exactly.
std::string FormatGReadable(double value, int precision);
// printf "%.<decimals>f".
std::string FormatF(double value, int decimals);
// printf "%.<decimals>e".
std::string FormatE(double value, int decimals);

// Reads a number as scanf "%lf" does: skips white space, then takes the
// longest leading number (sign, digits, '.', exponent, "inf", "nan").
// Returns false, with *value untouched, when none can be read. *end (if
// given) points after the number.
bool ScanDouble(const char* text, double* value, const char** end = nullptr);
// The same for an integer ("%i" in decimal); false on overflow.
bool ScanInt(const char* text, int* value, const char** end = nullptr);
// The same for the text [p, last) that starts with the number (no white
// space is skipped); for readers that know where their field ends.
bool ScanDoubleIn(const char* p, const char* last, double* value, const char** end);
bool ScanIntIn(const char* p, const char* last, int* value, const char** end);

// Stream state with '.' decimals: imbue with the classic locale.
void UseClassicLocale(std::ios& stream);

// File keywords match without regard to case: true when the texts are
// equal with ASCII letters compared case-blind.
bool EqualsIgnoringCase(const std::string& word, const char* keyword);
