// The log window and the stream buffer through which the project writes
// into it. Text written to the stream is collected and handed to the
// window in blocks, always at the end of the log, wherever the user has
// put the cursor. Very long lines show as paragraphs of some thousand
// characters (app/calc/LogText.h); the log text is kept as written.
#pragma once
#include <chrono>
#include <functional>
#include <streambuf>
#include <string>
#include <vector>

#include <wx/textctrl.h>

class CLogWindow;

class CLogStreamBuf : public std::streambuf {
public:
    explicit CLogStreamBuf(size_t capacity = 64 * 1024);
    ~CLogStreamBuf() override;
    CLogStreamBuf(const CLogStreamBuf&) = delete;
    CLogStreamBuf& operator=(const CLogStreamBuf&) = delete;

    // The window that receives the text; null discards it. A new target
    // drops what is still pending.
    void SetTarget(CLogWindow* window);
    CLogWindow* GetTarget() const { return m_target; }
    // Hands every complete character collected so far to the window. With
    // whole, also the start of a character that no later text completed
    // (it shows as its Latin-1 characters): done whenever the program reads
    // or clears the log, so that no byte is held back from a save or left
    // over for the next log.
    void Flush(bool whole = false);
    bool HasPending() const { return pptr() != pbase() || !m_tail.empty(); }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    std::vector<char> m_buffer;
    std::string m_tail;  // the start of a character that the next write completes
    CLogWindow* m_target = nullptr;
    std::chrono::steady_clock::time_point m_lastFlush{};
};

class CLogWindow : public wxTextCtrl {
public:
    CLogWindow(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CLogWindow() override;

    // Links the stream buffer that writes into this window (null unlinks).
    void SetStreamBuf(CLogStreamBuf* buf);
    CLogStreamBuf* GetStreamBuf() const { return m_buf; }

    // Called whenever the user changes the text (typing, paste, cut).
    void SetUserEditHandler(std::function<void()> handler) { m_onUserEdit = std::move(handler); }

    // The log as the program sees it: pending stream text is flushed first.
    std::string GetLogText();
    // The characters of the log (not counting how long lines are shown).
    long GetLogLength();
    void AppendLog(const wxString& text);
    void InsertAtStart(const wxString& text);
    // Removes the first count characters of the log.
    void RemoveLogStart(long count);
    void ClearLog();
    void MoveToEnd();
    // Flushes pending stream text into the window.
    void FlushPending();
    // Asks for a flush once pending events are handled.
    void RequestFlush();

private:
    void OnText(wxCommandEvent& event);
    // The text as the window shows it after a paragraph of run characters.
    static wxString Shown(const wxString& text, size_t run);
    // The characters of the last paragraph the window shows.
    size_t LastParagraphLength() const;

    // Counts nested changes made by the program, which are not user edits.
    class ProgramChange {
    public:
        explicit ProgramChange(CLogWindow* w) : m_w(w) { ++m_w->m_programChange; }
        ~ProgramChange() { --m_w->m_programChange; }

    private:
        CLogWindow* m_w;
    };

    CLogStreamBuf* m_buf = nullptr;
    std::function<void()> m_onUserEdit;
    int m_programChange = 0;
    bool m_flushRequested = false;
};
