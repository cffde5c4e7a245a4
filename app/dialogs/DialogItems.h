// Items the dialogs of the program share.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include <wx/button.h>

#include "ui/FlowLayout.h"

// A button with its window name.
wxButton* NewButton(wxWindow* parent, const char* label, const char* name);
// A row of buttons, each {label, name}, added to the flow in order; each
// marks itself with 1 and ends the dialog when pressed.
std::vector<wxButton*> AddDialogButtons(wxWindow* dialog, CFlowLayout& flow,
                                        std::initializer_list<std::pair<const char*, const char*>> buttons);
