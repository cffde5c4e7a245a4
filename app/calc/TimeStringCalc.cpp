/*
 * Turns file text, dialog choices and residual figures into what the time-string dialogs show, and
 * their choices back into format letters. A preview line is read, cleaned and cut into tokens in
 * that order, since PreviewToken relies on the single separators that CleanPreviewLine leaves.
 * CReadFormatColumns converts between letter and choice through one letter table; the write format
 * needs two, as its boxes stand in another order than its letters go out.
 */
#include "app/calc/TimeStringCalc.h"

#include <algorithm>
#include <istream>

#include "core/Files.h"
#include "core/NameTable.h"
#include "core/NumText.h"
#include "core/TextFields.h"

namespace {

const char* const kReadLabels[6] = {"Time", "Observed", "Adjusted", "Calculated", "Residuals(Obs)", "Residuals(Adj)"};
// The position of a letter is its choice index, so this string, kReadLabels and the four headings
// must keep the same order; r is Residuals(Obs), R is Residuals(Adj).
const char kReadLetters[kReadChoiceCount + 1] = "toacrR1234n";

// Box order of the write dialog, and the order in which the letters go out.
const char kWriteBoxLetters[kWriteBoxCount + 1] = "toacrR1234";
const char kWriteOrder[kWriteBoxCount + 1] = "toacRr1234";

// printf "%<width>s" of the text.
std::string PadLeft(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

size_t CharacterCount(const std::string& text)
{
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::vector<std::string> ReadPreviewLines(std::istream& in, int count, size_t limit)
{
    std::vector<std::string> lines;
    if (!in.rdbuf()) return lines;
    // The line ends and the byte-order mark as every reader of the program
    // takes them.
    CLineSplitter split(in.rdbuf(), limit);
    const char* b;
    const char* e;
    while (static_cast<int>(lines.size()) < count && split.Next(&b, &e)) lines.emplace_back(b, e);
    return lines;
}

std::vector<std::string> ReadPreviewFile(const std::string& path, int count, size_t limit)
{
    std::vector<std::string> lines;
    CTextFileLines file(path, limit);
    std::string line;
    while (static_cast<int>(lines.size()) < count && file.Next(line)) lines.push_back(line);
    return lines;
}

// Blank, a, blank, tab, b becomes a, tab, b: the inner loop moves on to the last character of a
// run, and only that one is copied.
std::string CleanPreviewLine(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    while (i < line.size() && IsWhiteSpace(line[i])) ++i;
    while (i < line.size()) {
        if (IsWhiteSpace(line[i])) {
            while (i + 1 < line.size() && IsWhiteSpace(line[i + 1])) ++i;
        }
        out.push_back(line[i]);
        ++i;
    }
    return out;
}

std::string PreviewToken(const std::string& cleaned, int index)
{
    size_t pos = 0;
    for (int k = 0; k < index; ++k) {
        while (pos < cleaned.size() && !IsWhiteSpace(cleaned[pos])) ++pos;
        // The line ended before the wanted token. A trailing separator gets past this test and
        // leaves pos at the size of the text, where substr still gives an empty string.
        if (pos >= cleaned.size()) return "";
        ++pos;  // the one white-space character after the token
    }
    size_t end = pos;
    while (end < cleaned.size() && !IsWhiteSpace(cleaned[end])) ++end;
    return cleaned.substr(pos, end - pos);
}

char ReadChoiceLetter(int index)
{
    if (index < 0 || index >= kReadChoiceCount) return 'n';
    return kReadLetters[index];
}

int ReadChoiceIndex(char letter)
{
    for (int i = 0; i < kReadChoiceCount; ++i)
        if (kReadLetters[i] == letter) return i;
    // An unknown letter shows as Ignore, and storing that choice back turns it into n.
    return kReadChoiceIgnore;
}

std::vector<std::string> ReadChoiceLabels(const std::array<std::string, 4>& headings)
{
    std::vector<std::string> labels(kReadLabels, kReadLabels + 6);
    labels.insert(labels.end(), headings.begin(), headings.end());
    labels.push_back("Ignore");
    return labels;
}

CReadFormatColumns::CReadFormatColumns(const std::string& proposal)
{
    m_letters.fill('n');
    for (size_t i = 0; i < proposal.size() && i < m_letters.size(); ++i) m_letters[i] = proposal[i];
}

void CReadFormatColumns::Previous() { m_first = std::max(0, m_first - 1); }
void CReadFormatColumns::Next() { m_first = std::min(kLastFirst, m_first + 1); }

std::string CReadFormatColumns::Result() const
{
    // With t, o and then n throughout, end falls from 31 to 2 and the result is "to". An n between
    // other letters stays, as in "tno", because it holds the place of its column.
    int end = kColumns - 1;  // column 31 is never part of the result
    while (end > 0 && m_letters[end - 1] == 'n') --end;
    return std::string(m_letters.data(), static_cast<size_t>(end));
}

bool WriteBoxTicked(const std::string& format, int box)
{
    if (box < 0 || box >= kWriteBoxCount) return false;
    return format.find(kWriteBoxLetters[box]) != std::string::npos;
}

std::string WriteFormatLetters(const std::array<bool, kWriteBoxCount>& ticked)
{
    std::string letters;
    for (char letter : std::string(kWriteOrder)) {
        // Each letter of kWriteOrder is also in kWriteBoxLetters, so find succeeds. With boxes 4
        // (r) and 5 (R) ticked the result is "Rr".
        const size_t box = std::string(kWriteBoxLetters).find(letter);
        if (ticked[box]) letters += letter;
    }
    return letters;
}

const char* AdjustHeader(int dataMode)
{
    return dataMode == 1 ? " Name                    <Adjusted>   Sigma Adj.   Points Adj  "
                         : " Name                    <Original>   Sigma Obs.   Points Adj  ";
}

const char* AdjustModeText(int dataMode)
{
    return dataMode == 1 ? "Adjusting already adjusted values" : "Adjusting original values";
}

std::string AdjustRow(const CNameEntry& e, bool weighted, int dataMode)
{
    const bool adjusted = dataMode == 1;
    const double mean = weighted ? (adjusted ? e.WeightedMeanAdjusted() : e.WeightedMeanObserved())
                                 : (adjusted ? e.MeanAdjusted() : e.MeanObserved());
    const double sigma = weighted ? (adjusted ? e.WeightedSigmaAdjusted() : e.WeightedSigmaObserved())
                                  : (adjusted ? e.SigmaAdjusted() : e.SigmaObserved());
    std::string row = e.GetNameText();
    const size_t chars = CharacterCount(row);
    // The gap is reckoned in characters, not bytes, so a name with multi-byte letters stays in
    // line with the others.
    if (chars < 20) row.append(20 - chars, ' ');
    row += PadLeft(FormatF(mean, 6), 13);
    row += PadLeft(FormatF(sigma, 6), 13);
    row += PadLeft(std::to_string(e.GetPoints()), 10);
    row += ' ';
    // The mark compares the unweighted means, in a weighted row too.
    row += e.MeanObserved() != e.MeanAdjusted() ? '*' : ' ';
    return row;
}

std::string WeightTextToApply(const std::string& shown, const std::string& typed, double stored)
{
    if (typed != shown) return typed;
    // 17 significant digits bring a double back exactly. With 1/3 stored and "0.333" shown, an
    // untouched field passes on 0.33333333333333331.
    return FormatG(stored, 17);
}
