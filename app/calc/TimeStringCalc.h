// The arithmetic of the time-string dialogs that needs no window: the
// preview of a data file as the read-format dialog shows it, the letters
// of the two format dialogs, the rows of the "Adjust Data" list, and the
// weight text that a name edit passes on.
#pragma once
#include <array>
#include <iosfwd>
#include <string>
#include <vector>

class CNameEntry;

// ---- preview of a data file

// At most this much of one line is kept for the preview.
constexpr size_t kPreviewLineLimit = 64 * 1024;
// The number of preview lines.
constexpr int kPreviewLines = 30;

// Reads up to count lines as the data-file reader sees them: whole lines,
// the last one also without a line end, a '\r' before the line end
// dropped. Each keeps at most limit bytes; the rest of a longer line is
// skipped. Fewer lines when the stream ends first.
std::vector<std::string> ReadPreviewLines(std::istream& in, int count = kPreviewLines,
                                          size_t limit = kPreviewLineLimit);
// The same from a file; no lines when it cannot be opened.
std::vector<std::string> ReadPreviewFile(const std::string& path, int count = kPreviewLines,
                                         size_t limit = kPreviewLineLimit);

// Leading white space dropped, every run of white space inside or at the
// end replaced by its last character: tokens are then separated by
// exactly one white-space character.
std::string CleanPreviewLine(const std::string& line);
// Token index (from 0) of a cleaned line; "" when the line has fewer.
std::string PreviewToken(const std::string& cleaned, int index);

// ---- format letters

// The meanings of a read-format column, in the order of the choices:
// Time, Observed, Adjusted, Calculated, Residuals(Obs), Residuals(Adj),
// name columns 0 to 3, Ignore.
constexpr int kReadChoiceCount = 11;
constexpr int kReadChoiceIgnore = 10;
char ReadChoiceLetter(int index);
// The choice of a letter; a letter not among them is Ignore.
int ReadChoiceIndex(char letter);
// The labels of the choices, with the four headings.
std::vector<std::string> ReadChoiceLabels(const std::array<std::string, 4>& headings);

// The working format of the read-format dialog: the letters of columns
// 0 to 31 and the first of the four columns shown.
class CReadFormatColumns {
public:
    static constexpr int kColumns = 32;
    static constexpr int kShown = 4;
    static constexpr int kLastFirst = 26;  // columns 0 to 29 can be set

    // All columns n, then the proposal from column 0 on.
    explicit CReadFormatColumns(const std::string& proposal = "");
    char Letter(int column) const { return m_letters[column]; }
    int First() const { return m_first; }
    // The choice shown for column first + k.
    int ShownChoice(int k) const { return ReadChoiceIndex(m_letters[m_first + k]); }
    void StoreChoice(int k, int choice) { m_letters[m_first + k] = ReadChoiceLetter(choice); }
    // One column left or right, within 0..26.
    void Previous();
    void Next();
    // The letters up to the last column before 31 that is not n.
    std::string Result() const;

private:
    std::array<char, kColumns> m_letters;
    int m_first = 0;
};

// The write-format dialog's check boxes: Time, Observed, Adjusted,
// Calculated, Residuals(Obs), Residuals(Adj), name columns 0 to 3.
constexpr int kWriteBoxCount = 10;
// Whether box i starts ticked for the current format.
bool WriteBoxTicked(const std::string& format, int box);
// The letters of the ticked boxes in the writer's order t o a c R r 1 2 3 4.
std::string WriteFormatLetters(const std::array<bool, kWriteBoxCount>& ticked);

// ---- "Adjust Data"

// The column header of the list for data mode 0 (original) or 1.
const char* AdjustHeader(int dataMode);
// The line under the list.
const char* AdjustModeText(int dataMode);
// One row: name (left, at least 20 characters, never cut), mean and sigma
// of the residuals (13 wide, 6 decimals), points (10 wide), a blank and
// '*' when the plain observed and adjusted means differ. Numbers use '.'.
std::string AdjustRow(const CNameEntry& entry, bool weighted, int dataMode);

// ---- name edits

// The weight text a "Change names" box passes on: what was typed, or,
// when the shown (rounded) text was left as it was, the stored weight in
// full, so that confirming the box does not round the weight.
std::string WeightTextToApply(const std::string& shown, const std::string& typed, double stored);
