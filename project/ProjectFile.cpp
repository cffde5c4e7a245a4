// The project file: save, load, new, the dispatcher over the sections, and
// the [TimeString] and [Log] sections.
//
// A project is written through a temporary file beside the target, so a
// failed save never harms the previous file. A project is read line by
// line, and replaces the current one only once the file is known to be a
// project file that can be opened, so any other file changes nothing. A
// line that cannot be used is skipped and counted, and one warning after
// the load gives the count.
#include "project/ProjectBase.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <istream>
#include <limits>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/Fatal.h"
#include "core/Files.h"
#include "core/Memory.h"
#include "core/NumText.h"
#include "core/Progress.h"
#include "core/TextFields.h"

namespace {

const char* const kProjectFilter = "Project files(*.pro)|*.pro|All files(*.*)|*.*";
const char* const kDropQuestion = "Are you sure you want to delete\nthe old Project?";
// Longest word quoted in a warning; the rest is cut.
const size_t kShownWordLength = 255;

// The project file read in pieces, knowing its size, so that the busy
// line can show how much of it has been read.
class CProjectFileBuffer : public CTextFileBuffer {
public:
    CProjectFileBuffer(std::FILE* f, long long size) : CTextFileBuffer(f), size_(size) {}

    // The share of the file read so far, in whole percent.
    int PercentRead()
    {
        if (size_ <= 0) return 100;
        const long long at = static_cast<long long>(seekoff(0, std::ios_base::cur, std::ios_base::in));
        if (at < 0) return 0;
        return static_cast<int>(std::min<long long>(at, size_) * 100 / size_);
    }

private:
    long long size_;
};

// Shows how much of the project file has been read; the busy line shows
// it as every long operation shows its progress.
void ShowReadProgress(std::istream& in)
{
    if (CProjectFileBuffer* buffer = dynamic_cast<CProjectFileBuffer*>(in.rdbuf())) ShowProgress(buffer->PercentRead());
}

bool IsControl(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

// The next word of the stream (white space skipped), at most
// kShownWordLength + 1 bytes of it kept: a word is compared with the
// keywords and shown cut, so a huge one costs no memory. False at the end.
bool ReadKeyword(std::istream& in, std::string& word)
{
    typedef std::char_traits<char> Traits;
    word.clear();
    std::streambuf* buf = in.rdbuf();
    Traits::int_type c = buf->sgetc();
    while (c != Traits::eof() && IsWhiteSpace(Traits::to_char_type(c))) c = buf->snextc();
    while (c != Traits::eof() && !IsWhiteSpace(Traits::to_char_type(c))) {
        if (word.size() <= kShownWordLength) word += Traits::to_char_type(c);
        c = buf->snextc();
    }
    if (c == Traits::eof()) in.setstate(std::ios::eofbit);
    if (word.empty()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// Looks through the file for a section keyword as a word of its own, up
// to the first one (the first line of a project file): true when one is
// found. *content tells whether anything but white space came before it.
// A read error sets *error to its errno. The file is rewound.
bool FindSection(std::FILE* file, bool* content, int* error)
{
    typedef std::char_traits<char> Traits;
    static const char* const keywords[] = {"[timestring]", "[period]", "[fourier]", "[log]"};
    bool found = false;
    errno = 0;
    {
        CTextFileBuffer buffer(file);
        std::string word;  // the start of the word being read
        size_t length = 0;
        for (Traits::int_type c = buffer.sbumpc();; c = buffer.sbumpc()) {
            const bool end = c == Traits::eof();
            if (end || IsWhiteSpace(Traits::to_char_type(c))) {
                for (const char* k : keywords)
                    if (length > 0 && word[0] == '[' && length == std::strlen(k) && EqualsIgnoringCase(word, k))
                        found = true;
                length = 0;
                word.clear();
                if (found || end) break;
                continue;
            }
            *content = true;
            if (length++ < 16) word += Traits::to_char_type(c);
        }
        if (buffer.Failed()) *error = errno ? errno : EIO;
    }
    std::rewind(file);
    return found;
}

// The size of the file in bytes (0 when unknown). The file is rewound.
long long SizeOf(std::FILE* file)
{
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    return size > 0 ? size : 0;
}

// A load that takes or frees less than this leaves the heap alone: giving
// it back costs a walk over the whole heap.
const long long kTrimBytes = 8LL << 20;

std::string Shown(const std::string& word)
{
    return word.size() <= kShownWordLength ? word : word.substr(0, kShownWordLength) + "...";
}

// A name as the time string keeps it.
std::string NameBeforeNul(const std::string& field)
{
    return field.substr(0, CTimeString::KeptNameLength(field.data(), field.size()));
}

// The control characters of a text removed (a name list or a log line
// never spans lines of the file).
std::string WithoutControls(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!IsControl(c)) out += c;
    return out;
}

// The log text with a blank put before every line that starts with '[',
// so that no logged line can be taken for the start of a section.
std::string GuardedLogText(const std::string& log)
{
    std::string out;
    out.reserve(log.size() + 16);
    bool lineStart = true;
    for (char c : log) {
        if (lineStart && c == '[') out += ' ';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

}  // namespace

// ---- saving ----

void CProjectBase::SaveProject()
{
    if (changed == 0) {
        Warning("The project has not been changed,\nso no need to save it...");
        return;
    }
    if (fileName.Length() == 0 || confirmFileName) {
        // The chooser asks before it overwrites a file that exists.
        CMyString name =
            FileDialog(0, "Save project", confirmFileName ? fileName : CMyString(""), "pro", kProjectFilter);
        if (name.Length() == 0) return;
        if (!FileWritable(name)) {
            WarnCannotWrite(name);
            return;
        }
        fileName = name;
        confirmFileName = false;
    } else if (!FileWritable(fileName)) {
        // The file is replaced by a new one, which its folder would allow
        // even when the file itself is write-protected.
        WarnCannotWrite(fileName);
        return;
    }
    std::ostringstream log;
    UseClassicLocale(log);
    WriteLogText(log);
    // A log that could not be given whole is not saved as if it were.
    const bool logWhole = bool(log);
    const std::string logText = GuardedLogText(log.str());
    int ok = WriteFileSafely(fileName, [this, logWhole, &logText](std::ostream& out) {
        if (!logWhole) return false;
        out.precision(6);
        out << "[Period]\n";
        WritePeriodSection(out);
        out << "[TimeString]\n";
        WriteTimeStringSection(out);
        WriteSpectra(out);
        out << "[Log]\n";
        out.write(logText.data(), static_cast<std::streamsize>(logText.size()));
        return bool(out);
    });
    // On failure the warning has been given and the changes stay counted.
    if (ok) changed = 0;
}

void CProjectBase::WriteTimeStringSection(std::ostream& out)
{
    // The reader skips the blanks before the names: none are written.
    std::string files = WithoutControls(timeString.GetFileName().Str());
    size_t lead = 0;
    while (lead < files.size() && IsBlank(files[lead])) ++lead;
    files.erase(0, lead);
    std::string text = "Filename=\t" + files + "\n";
    for (int c = 0; c < 4; ++c) {
        const std::string column = std::to_string(c);
        timeString.GetNameTable(c).ForEach([&](const CNameEntry& e) {
            if (e.GetSelected()) {
                text += "SelectName\t" + column + "\t";
                text += e.GetNameText();
                text += '\n';
            }
            // A weight that is written as 1 reads back as no weight.
            const std::string weight = FormatG(e.GetWeight(), 6);
            if (weight != "1") {
                text += "Weight\t" + column + "\t";
                text += e.GetNameText();
                text += "\t" + weight + "\n";
            }
        });
    }
    out << text;
    timeString.WritePoints(out, "Data");
    out << "Select\n";
}

// ---- loading ----

void CProjectBase::LoadProject(CMyString name)
{
    if (RefuseWhileBusy()) return;
    if (name.Length() == 0) {
        // The changes stay counted until the project has really been
        // replaced: a cancelled dialog keeps the old project as it was.
        if (changed != 0 && !YesNo(kDropQuestion)) return;
        name = FileDialog(1, "Load project", CMyString(""), "pro", kProjectFilter);
        if (name.Length() == 0) return;
    }
    if (!FileExists(name)) {
        Warning(("File " + name.Str() + " does not exist").c_str());
        return;
    }
    SwitchBusy(1, 0);
    ShowProgress(0);
    // The file is read line by line, never held whole: a project of a large
    // spectrum takes the memory of its points only.
    // kNotRegularFile stands for "no error" until one is found.
    int error = kNotRegularFile;
    const bool regular = IsRegularFile(name.GetText());
    std::FILE* file = regular ? OpenForReading(name.GetText()) : nullptr;
    if (!file && regular) error = errno;
    bool content = false;
    const bool sections = file && FindSection(file, &content, &error);
    const long long size = file ? SizeOf(file) : 0;
    // Refused before anything changes when the memory could not take as
    // much as the file holds.
    if (file && error == kNotRegularFile && !MemoryCouldHold(static_cast<unsigned long long>(size))) error = 0;
    if (!file || error != kNotRegularFile) {
        if (file) std::fclose(file);
        SwitchBusy(0, 0);
        std::string why = "Can not read from file " + name.Str();
        if (error != kNotRegularFile) why += "\n" + ReadErrorText(error) + ": the project stays as it was.";
        Warning(why.c_str());
        return;
    }
    if (content && !sections) {
        // Refused before anything changes: the project stays as it was.
        std::fclose(file);
        SwitchBusy(0, 0);
        Warning(("The file " + name.Str() +
                 " is not a project file:\nit holds none of the sections [Period], [TimeString], [Fourier] and "
                 "[Log].\nThe project stays as it was.")
                    .c_str());
        return;
    }
    // Roughly what the old project gives back (a point and a spectrum
    // point take some tens of bytes).
    long long held = 64LL * timeString.GetPointCount();
    spectra.forEach([&held](CFourier* f) { held += 16LL * f->GetPointCount(); });
    Reset();
    unreadLines = 0;
    int read = 0;
    bool whole = true, readToEnd = true;
    try {
        CProjectFileBuffer buffer(file, size);
        std::istream in(&buffer);
        UseClassicLocale(in);
        read = ReadSections(in);
        // The stream turns a failed allocation into its bad state.
        if (in.bad()) whole = false;
        readToEnd = !buffer.Failed();
    } catch (const std::bad_alloc&) {
        whole = false;
    }
    std::fclose(file);
    // The old project and the reader's buffers go back to the system.
    if (size + held >= kTrimBytes) ReturnFreedMemory();
    // A file without any section is not a project: it does not become the
    // project file, so that a later Save cannot overwrite it unasked. Nor
    // does one that was read only in part.
    if (whole && readToEnd && (read > 0 || !content))
        fileName = name;
    else
        fileName = "";
    confirmFileName = false;
    current = spectra.count() > 0 ? *spectra.entry(0) : &placeholder;
    changed = whole && readToEnd ? 0 : 1;
    SwitchBusy(0, 0);
    if (!whole || !readToEnd) {
        Warning(((whole ? "The project file " + name.Str() + "\ncould not be read to its end"
                        : "The memory ran out while the project file " + name.Str() + "\nwas read") +
                 ": only a part of it has been loaded.")
                    .c_str());
        return;
    }
    if (unreadLines > 0) {
        std::string count = std::to_string(unreadLines);
        Warning((unreadLines == 1
                     ? "1 line of the project file " + name.Str() + "\ncould not be read and was skipped."
                     : count + " lines of the project file " + name.Str() + "\ncould not be read and were skipped.")
                    .c_str());
    }
}

int CProjectBase::ReadSections(std::istream& in)
{
    int sections = 0;
    int unknown = 0;
    std::vector<std::string> firstUnknown;  // the first few, for the warning
    std::string word;
    while (ReadKeyword(in, word)) {
        if (EqualsIgnoringCase(word, "[Timestring]")) {
            ReadTimeStringSection(in);
        } else if (EqualsIgnoringCase(word, "[Period]")) {
            ReadPeriodSection(in);
        } else if (EqualsIgnoringCase(word, "[Fourier]")) {
            ReadSpectra(in);
        } else if (EqualsIgnoringCase(word, "[Log]")) {
            ReadLogSection(in);
        } else {
            // Counted: one warning after the file, not one box each.
            if (unknown++ < 4) firstUnknown.push_back(Shown(word));
            // Up to the next '[', which stays for the next keyword.
            in.ignore(std::numeric_limits<std::streamsize>::max(), '[');
            if (!in.eof()) in.unget();
            continue;
        }
        ++sections;
        ShowReadProgress(in);
        if (in.fail() && !in.eof()) {
            // A section reader gave up on something it could not read.
            in.clear();
            CountUnreadLines(1);
        }
    }
    if (unknown > 0) {
        std::string text = "Onknown project keyword: " + firstUnknown[0];
        if (unknown > 1) {
            text += "\nand " + std::to_string(unknown - 1) + " more unknown keyword" + (unknown > 2 ? "s" : "") + ": ";
            for (size_t k = 1; k < firstUnknown.size(); ++k) text += (k > 1 ? ", " : "") + firstUnknown[k];
            if (unknown > static_cast<int>(firstUnknown.size())) text += ", ...";
        }
        Warning(text.c_str());
    }
    return sections;
}

namespace {

// Applies one line of a [TimeString] section. Returns the offset of a word
// that starts with '[' (the next section begins there), or npos; *bad is
// set when the line or a part of it could not be used.
size_t ApplyTimeStringLine(CTimeString& ts, const std::string& line, std::string& rest, bool* bad)
{
    const char* const lineBegin = line.c_str();
    CFieldReader fields(lineBegin, lineBegin + line.size(), ModeOfLine(lineBegin, lineBegin + line.size()));
    const char* wordBegin;
    size_t wordLength;
    while (fields.Word(&wordBegin, &wordLength)) {
        if (wordLength == 0) continue;
        const std::string word(wordBegin, wordLength);
        const size_t start = static_cast<size_t>(wordBegin - lineBegin);
        if (word[0] == '[') return start;
        if (EqualsIgnoringCase(word, "Filename=")) {
            size_t b = start + word.size();
            while (b < line.size() && IsBlank(line[b])) ++b;
            ts.SetFileName(CMyString(line.substr(b)));
            return std::string::npos;
        }
        if (EqualsIgnoringCase(word, "SelectAll")) {
            ts.SelectAll();
        } else if (EqualsIgnoringCase(word, "Select")) {
            ts.UpdateSelection();
        } else if (EqualsIgnoringCase(word, "Weight") || EqualsIgnoringCase(word, "SelectName")) {
            const bool weight = EqualsIgnoringCase(word, "Weight");
            std::string columnText, name, weightText;
            int column = 0;
            double value = 0.0;
            if (!fields.Word(&columnText) || !WholeInt(columnText, &column) || column < 0 || column > 3 ||
                !fields.Word(&name) || (name = NameBeforeNul(name)).empty() ||
                (weight && (!fields.Word(&weightText) || !WholeNumber(weightText, &value)))) {
                *bad = true;
                return std::string::npos;
            }
            CNameTable& table = ts.GetNameTable(column);
            CNameEntry& entry = table.GetById(table.FindOrAdd(CMyString(name)));
            if (!weight)
                entry.SetSelected(1);
            else if (value > 0.0)
                entry.SetWeight(value);
        } else if (EqualsIgnoringCase(word, "Data")) {
            rest.assign(line, start + word.size(), std::string::npos);
            if (!ts.ReadPointChecked(rest).inserted) *bad = true;
            return std::string::npos;
        } else {
            std::cerr << "Unknown Project-data in Timestring-part:\n" << VisibleText(word) << std::endl;
            *bad = true;
        }
    }
    return std::string::npos;
}

}  // namespace

void CProjectBase::ReadTimeStringSection(std::istream& in)
{
    typedef std::char_traits<char> Traits;
    std::string line, rest;
    for (unsigned long lines = 1;; ++lines) {
        // A large time string takes seconds: the progress follows.
        if (lines % 4096 == 0) ShowReadProgress(in);
        Traits::int_type c;
        while ((c = in.peek()) != Traits::eof() && IsWhiteSpace(static_cast<char>(c))) in.get();
        if (c == Traits::eof() || c == '[') break;
        if (!std::getline(in, line)) break;
        const bool ended = !in.eof();  // the line end was consumed
        const size_t length = line.size();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool bad = false;
        size_t stop = ApplyTimeStringLine(timeString, line, rest, &bad);
        if (bad) CountUnreadLines(1);
        if (stop != std::string::npos) {
            // Back to the '[' for the keyword reader.
            in.clear();
            in.seekg(-static_cast<std::streamoff>(length - stop + (ended ? 1 : 0)), std::ios_base::cur);
            break;
        }
    }
    timeString.DropUnusedNames();
}

void CProjectBase::ReadLogSection(std::istream& in)
{
    typedef std::char_traits<char> Traits;
    if (!protocol) FatalExit(2, "Programm-error: protocol-stream was not qualified");
    // The loaded text goes to the end of the log, wherever the caret is.
    MoveLogToEnd();
    std::ostream& log = *protocol;
    // The writer puts the log text after the keyword's own line and ends
    // the file with one more line end: the keyword's line (when blank) and
    // that last line end are not log text, so a project saved again keeps
    // its log. A section that ends at a '[' keeps every line end.
    bool keywordLine = true;
    bool lineEnd = false;  // a line end is due before the next text
    std::string line, text;
    for (;;) {
        Traits::int_type c = in.peek();
        if (c == Traits::eof()) break;
        if (c == '[' || !std::getline(in, line)) {
            if (lineEnd) text += '\n';
            break;
        }
        if (keywordLine) {
            keywordLine = false;
            if (IsBlankText(line.data(), line.data() + line.size())) continue;
        }
        if (lineEnd) text += '\n';
        lineEnd = true;
        text += WithoutControls(line);
    }
    log.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// ---- new ----

void CProjectBase::NewProject()
{
    if (RefuseWhileBusy()) return;
    if (changed != 0) {
        if (!YesNo(kDropQuestion)) return;
        SaveProject();
        changed = 0;
    }
    Reset();
    ClearLog();
    // The name stays to be proposed; a Save asks before it writes there.
    confirmFileName = fileName.Length() > 0;
}
