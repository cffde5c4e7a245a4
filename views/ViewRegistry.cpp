#include "views/ViewRegistry.h"

#include <algorithm>
#include <vector>

#include <wx/window.h>

namespace {

std::vector<wxWindow*>& Views()
{
    static std::vector<wxWindow*> views;
    return views;
}

}  // namespace

void RegisterView(wxWindow* view)
{
    if (!view || IsRegisteredView(view)) return;
    Views().push_back(view);
}

void UnregisterView(wxWindow* view)
{
    std::vector<wxWindow*>& views = Views();
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

bool IsRegisteredView(const wxWindow* view)
{
    const std::vector<wxWindow*>& views = Views();
    return std::find(views.begin(), views.end(), view) != views.end();
}

size_t RegisteredViewCount() { return Views().size(); }

void CloseAllViews()
{
    // Newest first; each destructor takes its window out of the list, and
    // a destructor may end other views too, so the list is read afresh.
    std::vector<wxWindow*>& views = Views();
    while (!views.empty()) {
        wxWindow* view = views.back();
        views.pop_back();
        delete view;
    }
}

void NotifyViewsOfChange()
{
    // A copy: a view may close others when it is told.
    const std::vector<wxWindow*> views = Views();
    for (wxWindow* view : views) {
        if (!IsRegisteredView(view) || view->IsBeingDeleted()) continue;
        if (CDocumentView* shown = dynamic_cast<CDocumentView*>(view)) shown->DocumentChanged();
    }
}
