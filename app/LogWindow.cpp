/*
 * Collects text written to a stream and appends it to the log window in blocks. Text waits in the
 * buffer until it is full, until a sync comes late enough after the last flush, or until the
 * window flushes it when idle or before its log is read or cleared. SetStreamBuf links buffer and
 * window in both directions, and either destructor undoes the link. Long lines get breaks for
 * display, which GetLogText takes out again.
 */
#include "app/LogWindow.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/font.h>

#include "app/calc/LogText.h"
#include "ui/WxText.h"

namespace {
// A sync within this time of the last flush leaves the text for a later
// flush, so that many short lines become a few appends.
constexpr std::chrono::milliseconds kSyncInterval(30);
}  // namespace

// A capacity below 16 is raised to 16, so overflow has room for its character once the buffer is
// flushed.
CLogStreamBuf::CLogStreamBuf(size_t capacity) : m_buffer(capacity > 16 ? capacity : 16)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

CLogStreamBuf::~CLogStreamBuf()
{
    if (m_target) m_target->SetStreamBuf(nullptr);
}

void CLogStreamBuf::SetTarget(CLogWindow* window)
{
    // Linking the same window again keeps the pending text.
    if (window == m_target) return;
    // Text not yet handed on was meant for the window that went away, or
    // for none: it does not turn up in another one.
    m_tail.clear();
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    m_target = window;
}

void CLogStreamBuf::Flush(bool whole)
{
    const size_t count = static_cast<size_t>(pptr() - pbase());
    std::string text;
    text.swap(m_tail);
    text.append(pbase(), count);
    // The buffer is emptied before the window is called, so a flush set off by AppendLog cannot
    // hand over the same text twice.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    m_lastFlush = std::chrono::steady_clock::now();
    // If a block ends in 0xC3, the first of the two bytes of "ö", that byte moves to m_tail and
    // the next flush puts it in front of 0xB6.
    const size_t tail = whole ? 0 : IncompleteUtf8Tail(text.data(), text.size());
    if (tail) {
        m_tail.assign(text, text.size() - tail, tail);
        text.resize(text.size() - tail);
    }
    if (m_target && !text.empty()) m_target->AppendLog(ToWx(text));
}

CLogStreamBuf::int_type CLogStreamBuf::overflow(int_type c)
{
    Flush();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CLogStreamBuf::sync()
{
    if (!HasPending()) return 0;
    // A sync 40 ms after the last flush writes at once; one after 10 ms only asks the window for a
    // later flush.
    if (std::chrono::steady_clock::now() - m_lastFlush >= kSyncInterval)
        Flush();
    else if (m_target)
        m_target->RequestFlush();
    return 0;
}

CLogWindow::CLogWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(parent, wxID_ANY, wxString(), pos, size, wxTE_MULTILINE | wxTE_BESTWRAP | wxVSCROLL,
                 wxDefaultValidator, "logWindow")
{
    SetFont(wxFontInfo(12).Family(wxFONTFAMILY_MODERN));
    Bind(wxEVT_TEXT, &CLogWindow::OnText, this);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        FlushPending();
        event.Skip();
    });
}

CLogWindow::~CLogWindow()
{
    if (m_buf) m_buf->SetTarget(nullptr);
}

void CLogWindow::SetStreamBuf(CLogStreamBuf* buf)
{
    if (m_buf && m_buf != buf) m_buf->SetTarget(nullptr);
    m_buf = buf;
    if (m_buf) m_buf->SetTarget(this);
}

void CLogWindow::OnText(wxCommandEvent& event)
{
    // Changes made by the program raise this event too; ProgramChange keeps the counter above 0
    // meanwhile.
    if (m_programChange == 0 && m_onUserEdit) m_onUserEdit();
    event.Skip();
}

void CLogWindow::FlushPending()
{
    // Reset first, so that text arriving during the flush can request another one.
    m_flushRequested = false;
    if (m_buf && m_buf->HasPending()) m_buf->Flush(true);
}

void CLogWindow::RequestFlush()
{
    if (m_flushRequested) return;
    m_flushRequested = true;
    CallAfter([this]() { FlushPending(); });
}

std::string CLogWindow::GetLogText()
{
    FlushPending();
    return WithoutLogBreaks(FromWx(GetValue()));
}

wxString CLogWindow::Shown(const wxString& text, size_t run) { return ToWx(BreakLongLines(FromWx(text), &run)); }

size_t CLogWindow::LastParagraphLength() const
{
    const int lines = GetNumberOfLines();
    return lines > 0 ? static_cast<size_t>(std::max(0, GetLineLength(lines - 1))) : 0;
}

long CLogWindow::GetLogLength()
{
    FlushPending();
    return static_cast<long>(LogCharacters(FromWx(GetValue())));
}

void CLogWindow::AppendLog(const wxString& text)
{
    ProgramChange change(this);
    AppendText(Shown(text, LastParagraphLength()));
}

void CLogWindow::InsertAtStart(const wxString& text)
{
    // Pending text belongs at the end of the log and is appended before the cursor moves to the
    // start.
    FlushPending();
    ProgramChange change(this);
    SetInsertionPoint(0);
    WriteText(Shown(text, 0));
}

void CLogWindow::RemoveLogStart(long count)
{
    FlushPending();
    ProgramChange change(this);
    // The count is of log characters; the window shows breaks among them.
    const long shown = static_cast<long>(ShownCharacters(FromWx(GetValue()), count > 0 ? size_t(count) : 0));
    Remove(0, shown);
}

void CLogWindow::ClearLog()
{
    // Pending text goes into the window first and is cleared with the rest; otherwise it would
    // turn up in the emptied log.
    FlushPending();
    ProgramChange change(this);
    Clear();
}

void CLogWindow::MoveToEnd()
{
    FlushPending();
    SetInsertionPointEnd();
}
