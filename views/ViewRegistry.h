// The open table and graph windows. Each view registers itself when it is
// made (a CViewRegistration member does it) and leaves the registry when it
// is destroyed. The program keeps running while any parentless frame is
// open, so the main window's end closes every registered view through
// CloseAllViews().
//
// Contract:
// - A window is registered at most once; registering it again is a no-op.
// - A registered window must leave the registry before its memory is gone:
//   CViewRegistration does this in the window's destructor, whichever way
//   the window ends (delete, Destroy(), CloseAllViews()).
// - CloseAllViews() deletes every registered window at once (their
//   destructors run before it returns, while the document still exists) and
//   empties the registry. Views that open while it runs are closed too. It
//   must not be called from an event handler of a registered view, since
//   that view is deleted under its own handler.
#pragma once
#include <cstddef>

class wxWindow;

void RegisterView(wxWindow* view);
// Nothing when the window is not registered.
void UnregisterView(wxWindow* view);
bool IsRegisteredView(const wxWindow* view);
size_t RegisteredViewCount();
void CloseAllViews();

// A view that shows the document. Whatever changed, it is told the same
// way: it drops what it keeps of the document's picture and shows the
// document again at its next paint, so that a burst of changes costs one
// drawing.
class CDocumentView {
public:
    virtual void DocumentChanged() = 0;

protected:
    ~CDocumentView() = default;
};

// Tells every registered view that shows the document (a CDocumentView) of
// a change of the document. The project calls it for every change.
void NotifyViewsOfChange();

// A member of a view window: registers the window for the member's life.
// Declare it so that it ends with the window (any member of the window's
// class will do; the registry never calls the window while it ends).
class CViewRegistration {
public:
    explicit CViewRegistration(wxWindow* view) : m_view(view) { RegisterView(view); }
    ~CViewRegistration() { UnregisterView(m_view); }
    CViewRegistration(const CViewRegistration&) = delete;
    CViewRegistration& operator=(const CViewRegistration&) = delete;

private:
    wxWindow* m_view;
};
