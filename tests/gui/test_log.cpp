// The log window and the stream buffer that writes into it.
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "app/LogWindow.h"
#include "app/calc/LogText.h"
#include "tests/gui/GuiTest.h"
#include "ui/WxText.h"

namespace {

// A log window of its own on a frame of its own, written through a buffer
// of the given capacity.
class LogWindowTest : public ::testing::Test {
protected:
    explicit LogWindowTest(size_t capacity = 64) : buf(capacity), out(&buf)
    {
        top = new wxFrame(nullptr, wxID_ANY, "log");
        log = new CLogWindow(top);
        log->SetStreamBuf(&buf);
    }
    ~LogWindowTest() override
    {
        top->Destroy();
        FlushEvents();
    }
    wxFrame* top;
    CLogWindow* log;
    CLogStreamBuf buf;
    std::ostream out;
};

}  // namespace

TEST_F(LogWindowTest, StreamTextAlwaysLandsAtTheEnd)
{
    out << "first line\n" << std::flush;
    EXPECT_EQ(log->GetLogText(), "first line\n");
    // The user put the cursor at the start; the log still grows at its end.
    log->SetInsertionPoint(0);
    out << "second line\n";
    EXPECT_EQ(log->GetLogText(), "first line\nsecond line\n");
    // More than the buffer holds goes out in pieces, in order.
    std::string big;
    for (int i = 0; i < 50; ++i) big += "line " + std::to_string(i) + "\n";
    out << big;
    EXPECT_EQ(log->GetLogText(), "first line\nsecond line\n" + big);
    EXPECT_EQ(log->GetLogLength(), static_cast<long>(log->GetLogText().size()));
}

TEST_F(LogWindowTest, CharactersSplitAcrossPiecesStayWhole)
{
    // "Mérida" and a Euro sign, with a piece boundary inside each character:
    // the buffer holds 64 bytes, so put the characters across byte 64.
    const std::string pad(63, 'x');
    const std::string text = pad + "\xc3\xa9" + std::string(62, 'y') + "\xe2\x82\xac" + "\n";
    out << text;
    EXPECT_EQ(log->GetLogText(), text);
}

TEST_F(LogWindowTest, BytesThatAreNotUtf8AreKeptAsLatin1)
{
    out << "Caf\xe9\n";  // Latin-1 e acute
    EXPECT_EQ(log->GetLogText(), "Caf\xc3\xa9\n");
}

TEST_F(LogWindowTest, AnUnfinishedCharacterAtTheEndIsNeitherLostNorCarriedOver)
{
    // A lead byte that nothing completes is read (and saved) as Latin-1...
    out << "two\xc3";
    EXPECT_EQ(log->GetLogText(), "two\xc3\x83");
    // ...and does not turn up in front of the next log after a clear.
    out << "\xe2";
    log->ClearLog();
    out << "new\n";
    EXPECT_EQ(log->GetLogText(), "new\n");
}

TEST_F(LogWindowTest, EditsByTheProgramAreNotUserEdits)
{
    int edits = 0;
    log->SetUserEditHandler([&edits]() { ++edits; });
    out << "written\n";
    log->FlushPending();
    log->InsertAtStart("top\n");
    log->RemoveLogStart(2);
    log->MoveToEnd();
    log->ClearLog();
    EXPECT_EQ(edits, 0);
    log->WriteText("typed");
    EXPECT_GT(edits, 0);
}

TEST_F(LogWindowTest, ClearDropsPendingText)
{
    out << "pending";
    log->ClearLog();
    EXPECT_EQ(log->GetLogText(), "");
    out << "after\n";
    EXPECT_EQ(log->GetLogText(), "after\n");
}

TEST_F(LogWindowTest, PendingTextIsFlushedWhenTheEventLoopRuns)
{
    out << "a\n" << std::flush;
    out << "b\n" << std::flush;  // within the sync interval: left for later
    FlushEvents();
    EXPECT_EQ(log->GetValue(), "a\nb\n");
}

TEST_F(LogWindowTest, StreamWithoutWindowDiscards)
{
    log->SetStreamBuf(nullptr);
    out << "nowhere\n" << std::flush;
    buf.Flush();
    log->SetStreamBuf(&buf);
    out << "here\n";
    EXPECT_EQ(log->GetLogText(), "here\n");
}

TEST(WxText, DecodingAndTails)
{
    EXPECT_EQ(ToWx("plain"), "plain");
    EXPECT_EQ(FromWx(ToWx("\xc3\xa9t\xc3\xa9")), "\xc3\xa9t\xc3\xa9");
    // Invalid sequences (a lone continuation byte, an overlong form) stand
    // for their Latin-1 characters.
    EXPECT_EQ(FromWx(ToWx("\x80")), "\xc2\x80");
    EXPECT_EQ(FromWx(ToWx("\xc0\xaf")), "\xc3\x80\xc2\xaf");
    const struct {
        const char* text;
        size_t tail;
    } cases[] = {
        {"abc", 0},      {"ab\xc3", 1},       {"a\xe2\x82", 2}, {"\xf0\x9f\x98", 3},
        {"\xc3\xa9", 0}, {"\xe2\x82\xac", 0}, {"x\x80", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IncompleteUtf8Tail(c.text, std::strlen(c.text)), c.tail) << c.text;
}

// ---------------------------------------------------------------- project log

namespace {

const char* const kShortenQuestion =
    "On this operating system the log is limited \nto a certain maximum length.\n"
    "Do you want to remove the first half of your log?\n\n"
    "If not please remove parts yourself by editing\nif not, the log of recent computations may be\n"
    "shortened, cut off...";
const char* const kBanner =
    "**********************************\n"
    "* the logfile has been shortened *\n"
    "**********************************\n";

// A log text of exactly n characters whose first half is recognisable.
std::string LogOfLength(size_t n)
{
    std::string text;
    while (text.size() < n) text += (text.size() < 14000 ? 'a' : 'b');
    return text;
}

}  // namespace

using ProjectLogTest = MainFrameTest;

TEST_F(ProjectLogTest, WriteAndClearTheLogThroughTheProject)
{
    ASSERT_NE(Start(), nullptr);
    *project().GetProtocol() << "one\ntwo";
    std::ostringstream saved;
    project().WriteLogText(saved);
    EXPECT_EQ(saved.str(), "one\ntwo\n");
    project().ClearLog();
    std::ostringstream empty;
    project().WriteLogText(empty);
    EXPECT_EQ(empty.str(), "\n");
}

TEST_F(ProjectLogTest, OnlyAShortenedLogAboveTheLimitIsOffered)
{
    ASSERT_NE(Start(), nullptr);
    CLogWindow* log = frame->GetLogWindow();
    // Not limited on this platform: no question, whatever the length.
    log->AppendLog(LogOfLength(30000));
    EXPECT_NO_DIALOG(project().ShortenLogIfNeeded());

    project().SetLogLimited(true);
    log->ClearLog();
    log->AppendLog(LogOfLength(28000));
    EXPECT_NO_DIALOG(project().ShortenLogIfNeeded());

    log->AppendLog("b");
    wxTEST_DIALOG(project().ShortenLogIfNeeded(), ExpectMessage(kShortenQuestion, "", wxNO));
    EXPECT_EQ(log->GetLogLength(), 28001);
    // No keeps the log, so the question comes again next time.
    wxTEST_DIALOG(project().ShortenLogIfNeeded(), ExpectMessage(kShortenQuestion, "", wxYES));
    const std::string text = log->GetLogText();
    EXPECT_EQ(text, std::string(kBanner) + "\n" + std::string(28001 - 14000, 'b'));
    // The next entry goes to the end.
    project().BeginProtocolEntry() << "entry\n";
    EXPECT_EQ(log->GetLogText().rfind("entry\n"), log->GetLogText().size() - 6);
}

// The log window as the program writes into it, in blocks of 64 KB.
class LongLogTest : public LogWindowTest {
protected:
    LongLogTest() : LogWindowTest(64 * 1024) {}
};

TEST_F(LongLogTest, ALineOfAMillionCharactersIsKeptReadableAndScrollable)
{
    // The selection line of a log after choosing 99,995 of 10^5 names.
    std::string line = "Selected from Date:";
    for (int i = 0; i < 99995; ++i) line += (i ? ", " : " ") + std::to_string(10000000 + i);
    line += "\n";
    ASSERT_GT(line.size(), 999000u);
    top->SetClientSize(780, 400);
    log->SetSize(top->GetClientSize());
    out << "\nOn: Sun Jan  3 12:00:00 2027\n" << line << "99995 out of 100000 points selected\n" << std::flush;
    const std::string text = log->GetLogText();
    EXPECT_EQ(text, "\nOn: Sun Jan  3 12:00:00 2027\n" + line + "99995 out of 100000 points selected\n");
    // The window lays the line out in paragraphs of bounded length.
    const int paragraphs = log->GetNumberOfLines();
    EXPECT_GT(paragraphs, 400);
    for (int i = 0; i < paragraphs; i += 37) EXPECT_LE(log->GetLineLength(i), static_cast<int>(kLogPieceMost)) << i;
    // The end of the log can be scrolled to, and shows there.
    log->ShowPosition(log->GetLastPosition());
    SaveScreenshot(top, "log_long_line_end");
    const wxPoint end = log->PositionToCoords(log->GetLastPosition());
    EXPECT_NE(end, wxDefaultPosition);
    EXPECT_TRUE(wxRect(log->GetClientSize()).Contains(end)) << end.x << "," << end.y;
    log->ShowPosition(text.size() / 2);
    SaveScreenshot(top, "log_long_line_middle");
}
