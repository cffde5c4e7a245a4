#include "ui/Items.h"

#include <algorithm>

wxTextCtrl* NewTextField(wxWindow* parent, const wxString& value, const wxString& name)
{
    wxTextCtrl* field =
        new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    // The text plus the field's own frame and the room the cursor takes.
    const int textWidth = field->GetTextExtent(value.empty() ? wxString("0000") : value).x;
    const wxSize best = field->GetBestSize();
    field->SetSize(textWidth + 2 * field->GetCharWidth() + 12, best.y);
    return field;
}

wxStaticText* NewMessage(wxWindow* parent, const wxString& text, const wxString& name)
{
    // Sized by the text it is made with; its later texts keep that size.
    wxStaticText* message = new wxStaticText(parent, wxID_ANY, wxControl::EscapeMnemonics(text), wxDefaultPosition,
                                             wxDefaultSize, wxST_NO_AUTORESIZE, name);
    message->SetSize(message->GetTextExtent(text).x + 2, message->GetBestSize().y);
    return message;
}

wxStaticText* NewMessage(wxWindow* parent, const wxString& text, const wxString& name, const wxString& longest)
{
    wxStaticText* message = NewMessage(parent, text, name);
    const wxSize size = message->GetSize();
    message->SetSize(std::max(size.x, message->GetTextExtent(longest).x + 2), size.y);
    return message;
}
