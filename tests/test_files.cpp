// The line readers, the field reader's whole-field rule, the diagnostics'
// escapes, numbers that must read back, and the safe replacement of a file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/NumText.h"
#include "core/TextFields.h"
#include "support/ProjectHarness.h"

namespace {

std::vector<std::string> LinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    CTextFileLines file(path);
    std::string line;
    while (file.Next(line)) lines.push_back(line);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.Failed());
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

// Every reader takes LF, CR LF and a lone CR as a line end and skips a
// UTF-8 byte-order mark: the file reader and the text made ready for the
// stream readers give the same lines.
TEST(LineEnds, EveryLineEndAndTheByteOrderMark)
{
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"a\nb\nc\n", {"a", "b", "c"}},
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\rb\rc\r", {"a", "b", "c"}},
        {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},  // mixed, the last line without an end
        {"a\r\rb\n\nc", {"a", "", "b", "", "c"}},
        {bom + "[Log]\r", {"[Log]"}},
        {"x" + bom + "\n", {"x" + bom}},  // only at the start
        {"", {}},
        {"\r\n", {""}},
    };
    CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(CTempDir::Read(dir.Write("t.txt", c.text)).size());
        EXPECT_EQ(LinesOf(dir.File("t.txt")), c.lines);
        std::string text = c.text;
        NormalizeLineEnds(text);
        const std::string normalized = text;
        std::string joined;
        for (const std::string& l : c.lines) joined += l + "\n";
        // The last line may lack its end in the file.
        if (!text.empty() && text.back() != '\n') text += '\n';
        EXPECT_EQ(text, joined);
        // The file as a stream holds the same text.
        std::FILE* f = OpenForReading(dir.File("t.txt").c_str());
        ASSERT_NE(f, nullptr);
        CTextFileBuffer buffer(f);
        std::istream in(&buffer);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), normalized);
        std::fclose(f);
    }
}

// The stream of a file seeks and puts back over the last 64 KiB it read at
// least (the section readers of a project file go back inside a line),
// also across the pieces it reads; not further.
TEST(LineEnds, FileStreamSeeksBackOverWhatItJustRead)
{
    CTempDir dir;
    const size_t piece = 1 << 20;
    const std::string first(piece + 100, 'a');
    std::FILE* f = OpenForReading(dir.Write("s.txt", first + "\r\nData 1 2 [Log]\nlast").c_str());
    ASSERT_NE(f, nullptr);
    CTextFileBuffer buffer(f);
    std::istream in(&buffer);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, first);
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "Data 1 2 [Log]");
    const std::streamoff end = static_cast<std::streamoff>(first.size()) + 16;
    EXPECT_EQ(in.tellg(), end);        // in the text with LF line ends
    in.seekg(-6, std::ios_base::cur);  // back to the '['
    std::string word;
    in >> word;
    EXPECT_EQ(word, "[Log]");
    in.seekg(-(60 << 10), std::ios_base::cur);  // into the piece before
    EXPECT_EQ(in.get(), 'a');
    in.seekg(end - (200 << 10));  // further than the stream keeps
    EXPECT_TRUE(in.fail());
    in.clear();
    in.seekg(end);
    EXPECT_EQ(in.get(), 'l');
    in.unget();
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "last");
    EXPECT_EQ(in.get(), EOF);
    std::fclose(f);
}

// A CR that ends the first piece of the file (1 MiB) and the LF that
// starts the next are one line end; a line may span pieces.
TEST(LineEnds, LineEndAcrossThePiecesOfTheFile)
{
    CTempDir dir;
    const size_t piece = 1 << 20;
    std::string text(piece - 1, 'a');
    text += "\r\nb\n";
    text += std::string(piece + 10, 'c') + "\rd";
    dir.Write("big.txt", text);
    const Lines lines = LinesOf(dir.File("big.txt"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(piece - 1, 'a'));
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2], std::string(piece + 10, 'c'));
    EXPECT_EQ(lines[3], "d");
    // The stream of the file takes the CR LF across its pieces as one too.
    std::FILE* f = OpenForReading(dir.File("big.txt").c_str());
    ASSERT_NE(f, nullptr);
    CTextFileBuffer buffer(f);
    std::istream in(&buffer);
    NormalizeLineEnds(text);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text);
    std::fclose(f);
}

TEST(LineEnds, OnlyRegularFilesAreOpened)
{
    CTempDir dir;
    EXPECT_FALSE(CTextFileLines(dir.File("missing")).IsOpen());
    EXPECT_FALSE(CTextFileLines(dir.File("")).IsOpen());  // the folder itself
}

// A number field is a number only as a whole; a field that is missing is
// not a bad one.
TEST(TextFields, NumbersAreWholeFields)
{
    struct Case {
        const char* line;
        FieldMode mode;
        int numbers;  // read before the reader stops
        bool bad;
    } cases[] = {
        {"2460001.72 10.5", FieldMode::Blanks, 2, false},
        {"2460001.@72 10.5", FieldMode::Blanks, 0, true},
        {"1r2.3636 10.5", FieldMode::Blanks, 0, true},
        {"7,341 0.1", FieldMode::Blanks, 0, true},
        {"7 ,341", FieldMode::Blanks, 1, true},
        {"1e5\v2.5\f", FieldMode::Blanks, 2, false},
        {"12", FieldMode::Blanks, 1, false},  // the second is missing
        {"nan 1", FieldMode::Blanks, 0, true},
        {"\t1 \t 2.5 \t", FieldMode::Tabs, 2, false},
        {"\t1\t2.5x", FieldMode::Tabs, 1, true},
        {"\t1\t\t3", FieldMode::Tabs, 1, false},  // an empty field is missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CFieldReader in(c.line, c.line + std::strlen(c.line), c.mode);
        double v;
        int read = 0;
        while (read < 2 && in.Number(&v)) ++read;
        EXPECT_EQ(read, c.numbers);
        EXPECT_EQ(in.Bad(), c.bad);
    }
    double v = 0.0;
    EXPECT_TRUE(WholeNumber(std::string("-1.5e-3"), &v));
    EXPECT_EQ(v, -1.5e-3);
    for (const char* no : {"", " 1", "1 ", "1.5.", "0x10", "1,5", "inf"})
        EXPECT_FALSE(WholeNumber(std::string(no), &v)) << no;
}

TEST(TextFields, DecimalCommaOfATypedNumber)
{
    for (const char* comma : {"0,5", " -12,25", "1e3,1", "7,341 junk"}) EXPECT_TRUE(HasDecimalComma(comma)) << comma;
    for (const char* other : {"0.5", "0.5abc", "5,", "5,x", ",5", "abc", "", "1 ,5"})
        EXPECT_FALSE(HasDecimalComma(other)) << other;
}

// Diagnostics on the terminal: no byte of a file may reach it as a control.
TEST(TextFields, DiagnosticsShowControlCharactersAsEscapes)
{
    struct Case {
        std::string raw, shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\tb\rc\nd", "a\tb\\rc\\nd"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x7f", "\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},           // a C1 control (CSI)
        {"\xff\xc3", "\\xff\\xc3"},  // no UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.raw), c.shown);
}

// Every value is written so that it reads back: the largest numbers round
// up beyond the range at 15 digits.
TEST(NumText, ValuesAreWrittenSoThatTheyReadBack)
{
    for (double v : {DBL_MAX, -DBL_MAX, 1.7976931348623e308, 12.3456789, 0.0, -1e-300, DBL_MIN}) {
        const std::string text = FormatGReadable(v, 15);
        double back = 0.0;
        ASSERT_TRUE(ScanDouble(text.c_str(), &back)) << text;
        EXPECT_TRUE(std::isfinite(back)) << text;
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << text;
        double rounded = 0.0;
        // Where 15 digits read back, they are what is written.
        if (ScanDouble(FormatG(v, 15).c_str(), &rounded) && std::isfinite(rounded)) {
            EXPECT_EQ(text, FormatG(v, 15));
        }
    }
    EXPECT_EQ(FormatGReadable(DBL_MAX, 15), "1.7976931348623157e+308");
}

TEST(Files, ReasonsOfFailedWritesInEnglish)
{
    EXPECT_EQ(ErrorText(ENOSPC), "No space left on device");
    EXPECT_EQ(ErrorText(EACCES), "Permission denied");
    EXPECT_EQ(ErrorText(EROFS), "Read-only file system");
    EXPECT_EQ(ErrorText(kNotRegularFile), "Not a regular file");
    EXPECT_EQ(ErrorText(0), "");
}

namespace {
// Writes the text through a stream to the path the safe write gives.
std::function<bool(const std::string&)> Writer(const std::string& text)
{
    return [text](const std::string& path) {
        return WriteToFile(path.c_str(), [&text](std::ostream& out) { return bool(out << text); });
    };
}
}  // namespace

// While a save runs, nothing new stands beside the target (an unnamed
// file); a save killed midway leaves nothing behind, and a temporary file
// that an older save left is removed by the next successful one.
TEST(Files, SafeWriteLeavesNoTemporaryFile)
{
    CTempDir dir;
    const std::string target = dir.Write("p.pro", "old\n");
    CSafeWrite done = ReplaceFileSafely(target, [&](const std::string& path) {
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"p.pro"});
        return Writer("new\n")(path);
    });
    ASSERT_TRUE(done.ok) << ErrorText(done.error);
    EXPECT_EQ(CTempDir::Read(target), "new\n");

    // Killed in the middle of writing 20 MB.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplaceFileSafely(target, [](const std::string& path) {
            WriteToFile(path.c_str(), [](std::ostream& out) {
                const std::string block(1 << 20, 'x');
                for (int i = 0; i < 20; ++i) out << block;
                out.flush();
                kill(getpid(), SIGKILL);
                return true;
            });
            return true;
        });
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(CTempDir::Read(target), "new\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"p.pro"});

    // What a save without unnamed files would have left, and files that are
    // not this target's temporaries.
    dir.Write(".p.pro.Ab3xY9", "stale");
    dir.Write(".p.pro.bak", "mine");
    dir.Write(".q.pro.Ab3xY9", "another file's");
    ASSERT_TRUE(ReplaceFileSafely(target, Writer("third\n")).ok);
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".p.pro.bak", ".q.pro.Ab3xY9", "p.pro"}));
    EXPECT_EQ(CTempDir::Read(target), "third\n");
}

// The writer's failure keeps the old file and gives the reason.
TEST(Files, FailedSafeWriteKeepsTheTargetAndSaysWhy)
{
    CTempDir dir;
    const std::string target = dir.Write("p.pro", "old\n");
    CSafeWrite done = ReplaceFileSafely(target, [](const std::string&) {
        errno = ENOSPC;
        return false;
    });
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.error, ENOSPC);
    EXPECT_EQ(CTempDir::Read(target), "old\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"p.pro"});
    // With append the old contents come first.
    ASSERT_TRUE(ReplaceFileSafely(
                    target,
                    [](const std::string& path) {
                        return WriteToFile(
                            path.c_str(), [](std::ostream& out) { return bool(out << "more\n"); }, true);
                    },
                    true)
                    .ok);
    EXPECT_EQ(CTempDir::Read(target), "old\nmore\n");
}
