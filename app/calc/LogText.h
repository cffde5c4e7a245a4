// How the log window shows very long lines: the text control lays out a
// line as one paragraph, and one of some hundred thousand characters is
// drawn with overlapping glyphs and cannot be scrolled to its end. The
// window shows such a line as paragraphs of a few thousand characters,
// joined by the paragraph separator U+2029, which no log text holds; the
// log itself (saved, printed, read by the program) is the text without
// them.
#pragma once
#include <cstddef>
#include <string>

// U+2029 PARAGRAPH SEPARATOR in UTF-8.
extern const char* const kLogBreak;
// A line is broken after the first blank from this many characters on...
constexpr size_t kLogPiece = 2000;
// ...or here when it has no blank by then.
constexpr size_t kLogPieceMost = 2400;

// The UTF-8 text as the window shows it: a break after the first blank at
// or past kLogPiece characters of a paragraph, or at kLogPieceMost
// characters, never inside a character. *run is the length in characters
// of the paragraph that the text continues (the end of what the window
// shows already); it is the length of the last paragraph afterwards.
std::string BreakLongLines(const std::string& text, size_t* run);
// The log text of what the window shows: the breaks taken out.
std::string WithoutLogBreaks(const std::string& shown);
// The characters of the log in what the window shows (breaks not counted).
size_t LogCharacters(const std::string& shown);
// How many characters the window shows up to the end of the first
// logCharacters characters of the log (the breaks among them counted);
// all it shows when the log is shorter.
size_t ShownCharacters(const std::string& shown, size_t logCharacters);
