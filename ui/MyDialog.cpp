#include "ui/MyDialog.h"

CMyDialog::CMyDialog(wxWindow* parent, const wxString& title, const wxString& name)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX, name),
      m_layout(this)
{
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

void CMyDialog::FitAndShowModal()
{
    m_layout.Fit();
    ShowModal();
}
