/*
 * Runs modal dialogs and reports which button ended them. A press first asks the button's accept
 * function, then sets the mark to 1 and ends the modal loop; RunModal afterwards looks for that
 * mark. Marks are numbers kept in the window's client data pointer, so they need no allocation.
 */
#include "ui/MyDialog.h"

#include <algorithm>

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include "ui/Items.h"
#include "ui/WorkArea.h"

void SetMark(wxWindow* window, long mark)
{
    window->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(mark)));
}

long GetMark(const wxWindow* window)
{
    return static_cast<long>(reinterpret_cast<intptr_t>(window->wxEvtHandler::GetClientData()));
}

void OnDialogButton(wxButton& button, wxCommandEvent&)
{
    SetMark(&button, 1);
    EndDialogWindow(wxGetTopLevelParent(&button));
}

CMyDialog::CMyDialog(wxWindow* parent, const wxString& title, const wxString& name)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX, name),
      m_layout(this)
{
    // Keeps Escape from ending the dialog. The handler below refuses the close box too; a close
    // that cannot be refused ends the loop with no button marked, so RunModal returns null.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        else if (IsModal())
            EndModal(wxID_CANCEL);
    });
}

void EndDialogWindow(wxWindow* window)
{
    auto* dialog = dynamic_cast<wxDialog*>(window);  // checks the type before it casts
    if (dialog && dialog->IsModal())
        dialog->EndModal(wxID_OK);
    else if (window)
        window->Hide();
}

int TitleBarWidth(const wxWindow* window, const wxString& title)
{
    // Title bars draw their text bold and somewhat larger than the items.
    wxFont font = window->GetFont().Bold();
    font.SetFractionalPointSize(font.GetFractionalPointSize() * 1.2);
    wxCoord w = 0, h = 0;
    window->GetTextExtent(title, &w, &h, nullptr, nullptr, &font);
    // Room for the bar's buttons: 3 * 32 + 40 = 136 pixels at normal scaling, more on denser
    // screens.
    const int buttons = 3 * window->FromDIP(32) + window->FromDIP(40);
    return std::min(w + buttons, wxGetDisplaySize().x);
}

void CMyDialog::FitAndShowModal()
{
    m_layout.Fit();
    const int title = TitleBarWidth(this, GetTitle());
    if (GetSize().x < title) SetSize(title, -1);
    // Comes after the widening, so that the final size is what gets limited.
    KeepInsideWorkArea(this);
    ShowModal();
}

wxButton* CMyDialog::AddButton(const wxString& label, const wxString& name, std::function<bool()> accept)
{
    wxButton* button = UseButton(NewButton(this, label, name), std::move(accept));
    m_layout.Add(button);
    return button;
}

wxButton* CMyDialog::UseButton(wxButton* button, std::function<bool()> accept)
{
    SetMark(button, 0);
    button->Bind(wxEVT_BUTTON, [button, accept](wxCommandEvent& event) {
        // A refusal leaves the mark at 0 and the dialog open.
        if (accept && !accept()) return;
        OnDialogButton(*button, event);
    });
    m_buttons.push_back(button);
    return button;
}

wxButton* CMyDialog::RunModal()
{
    // Clears the mark of an earlier run, which would otherwise be returned again.
    for (wxButton* button : m_buttons) SetMark(button, 0);
    FitAndShowModal();
    for (wxButton* button : m_buttons)
        if (GetMark(button) == 1) return button;
    return nullptr;
}
