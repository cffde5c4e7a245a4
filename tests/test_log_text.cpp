// How the log window shows very long lines: paragraphs of bounded length,
// and the log text unchanged.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/calc/LogText.h"

namespace {

// The paragraphs of a shown text, split at line ends and breaks, each
// counted in characters.
std::vector<size_t> ParagraphLengths(const std::string& shown)
{
    std::vector<size_t> lengths{0};
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\n' || shown.compare(i, 3, kLogBreak) == 0) {
            lengths.push_back(0);
            if (shown[i] != '\n') i += 2;
        } else if ((static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80) {
            ++lengths.back();
        }
    }
    return lengths;
}

// A selection line of the log with n names.
std::string SelectionLine(int n, const std::string& name)
{
    std::string line = "Selected from Date:";
    for (int i = 0; i < n; ++i) line += (i ? ", " : " ") + name + std::to_string(i);
    return line + "\n";
}

}  // namespace

TEST(LogText, LongLinesShowInBoundedParagraphsAndTheLogStaysAsWritten)
{
    const std::string cases[] = {
        "",
        "short line\nand another\n",
        SelectionLine(100000, "N"),
        SelectionLine(3000, "Mérida"),  // two-byte characters around the breaks
        std::string(5000, 'x') + "\n" + std::string(3000, 'y'),
        std::string(2100, ' '),
        std::string(1999, 'a') + " " + std::string(10, 'b'),
    };
    for (const std::string& text : cases) {
        size_t run = 0;
        const std::string shown = BreakLongLines(text, &run);
        EXPECT_EQ(WithoutLogBreaks(shown), text) << text.size();
        // Counts of the log and of what is shown.
        const size_t characters = ParagraphLengths(text).size() - 1 + [&] {
            size_t n = 0;
            for (size_t length : ParagraphLengths(text)) n += length;
            return n;
        }();
        EXPECT_EQ(LogCharacters(shown), characters);
        EXPECT_EQ(ShownCharacters(shown, characters),
                  characters + (ParagraphLengths(shown).size() - ParagraphLengths(text).size()));
        EXPECT_EQ(ShownCharacters(shown, 0), 0u);
        for (size_t length : ParagraphLengths(shown)) EXPECT_LE(length, kLogPieceMost) << text.size();
        // Breaks fall after a blank where the line has one in reach.
        size_t at = shown.find(kLogBreak);
        if (text.find(' ') != std::string::npos && text.find('x') == std::string::npos && at != std::string::npos) {
            EXPECT_EQ(shown[at - 1], ' ');
        }
        // No break inside a character: what follows one starts a character.
        for (; at != std::string::npos; at = shown.find(kLogBreak, at + 3)) {
            if (at + 3 < shown.size()) {
                EXPECT_NE(static_cast<unsigned char>(shown[at + 3]) & 0xC0, 0x80);
            }
        }
    }
    // A line of kLogPieceMost characters without a blank ends unbroken: a
    // break comes only with a character after it.
    size_t run = 0;
    EXPECT_EQ(BreakLongLines(std::string(kLogPieceMost, 'z'), &run).find(kLogBreak), std::string::npos);
    EXPECT_EQ(run, kLogPieceMost);
}

TEST(LogText, TextWrittenInPiecesShowsAsWrittenAtOnce)
{
    // The stream hands the window blocks of any size; the run carries the
    // paragraph on from one block to the next.
    const std::string text = SelectionLine(20000, "Köln") + SelectionLine(50, "x") + std::string(7000, 'q');
    size_t whole = 0;
    const std::string once = BreakLongLines(text, &whole);
    std::mt19937 random(3);
    for (int trial = 0; trial < 20; ++trial) {
        std::string shown;
        size_t run = 0;
        for (size_t from = 0; from < text.size();) {
            const size_t count = std::min(text.size() - from, size_t(1 + random() % 5000));
            shown += BreakLongLines(text.substr(from, count), &run);
            from += count;
        }
        EXPECT_EQ(shown, once);
        EXPECT_EQ(run, whole);
    }
}
