/*
 * Makes buttons for the dialogs and hands a whole row of them back in the order given, so that a
 * caller can pick each by its position.
 */
#include "app/dialogs/DialogItems.h"

#include "app/BusyServices.h"

wxButton* NewButton(wxWindow* parent, const char* label, const char* name)
{
    // The parent owns the button and deletes it with itself.
    return new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

std::vector<wxButton*> AddDialogButtons(wxWindow* dialog, CFlowLayout& flow,
                                        std::initializer_list<std::pair<const char*, const char*>> buttons)
{
    std::vector<wxButton*> made;
    for (const auto& b : buttons) {
        wxButton* button = NewButton(dialog, b.first, b.second);
        UseDialogButton(button);
        flow.Add(button);
        made.push_back(button);
    }
    return made;
}
