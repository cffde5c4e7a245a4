/*
 * Puts kLogBreak into long lines of log text, takes it out again, and converts between character
 * counts with and without the breaks. BreakLongLines carries the length of the open piece in *run
 * from call to call, so a line may arrive in parts.
 */
#include "app/calc/LogText.h"

#include <cstring>

// Three bytes long, which the comparisons with a length of 3 rely on.
const char* const kLogBreak = "\xE2\x80\xA9";

namespace {
// UTF-8 continuation bytes have 10 as their top bits, so a character of several bytes counts once
// and is never split.
bool StartsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }
}  // namespace

std::string BreakLongLines(const std::string& text, size_t* run)
{
    std::string shown;
    shown.reserve(text.size() + text.size() / kLogPiece * 3 + 3);
    // A run of kLogPieceMost puts a break before the first character, unless that is a line feed.
    size_t length = *run;
    bool breakNext = false;  // a blank past kLogPiece was the last character
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (StartsCharacter(c)) {
            if (c != '\n' && (breakNext || length >= kLogPieceMost)) {
                shown += kLogBreak;
                length = 0;
            }
            breakNext = false;
            if (c == '\n' || text.compare(i, 3, kLogBreak) == 0) {
                length = 0;
            } else {
                ++length;
                // From kLogPiece on, a blank ends the piece but stays on its line; without one,
                // the piece is cut at kLogPieceMost.
                breakNext = c == ' ' && length >= kLogPiece;
            }
        }
        shown += text[i];
    }
    // A break owed to a final blank comes with the next character.
    *run = breakNext ? kLogPieceMost : length;
    return shown;
}

std::string WithoutLogBreaks(const std::string& shown)
{
    std::string text;
    text.reserve(shown.size());
    const size_t n = std::strlen(kLogBreak);
    size_t from = 0;
    for (size_t at = shown.find(kLogBreak); at != std::string::npos; at = shown.find(kLogBreak, from)) {
        text.append(shown, from, at - from);
        from = at + n;
    }
    text.append(shown, from, std::string::npos);
    return text;
}

namespace {
// Walks the shown text until `limit` log characters were passed; gives the
// log characters and the shown characters walked.
void Walk(const std::string& shown, size_t limit, size_t* log, size_t* all)
{
    *log = *all = 0;
    for (size_t i = 0; i < shown.size() && *log < limit; ++i) {
        if (!StartsCharacter(static_cast<unsigned char>(shown[i]))) continue;
        ++*all;
        if (shown.compare(i, 3, kLogBreak) != 0) ++*log;
    }
}
}  // namespace

size_t LogCharacters(const std::string& shown)
{
    size_t log = 0, all = 0;
    Walk(shown, std::string::npos, &log, &all);
    return log;
}

// With "ab", a break and "cd", 2 log characters give 2 and 3 give 4: Walk stops at the limit,
// before a break that follows.
size_t ShownCharacters(const std::string& shown, size_t logCharacters)
{
    size_t log = 0, all = 0;
    Walk(shown, logCharacters, &log, &all);
    return all;
}
