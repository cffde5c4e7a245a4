/*
 * Makes the buttons, text fields and messages that dialogs are built from, each sized from
 * measured text in its own font. FillField and FieldBytes work as a pair: the first stores the
 * original bytes with the field, the second returns them as long as the displayed text is
 * unchanged.
 */
#include "ui/Items.h"

#include <algorithm>

#include <wx/clntdata.h>

#include "ui/WxText.h"

wxButton* NewButton(wxWindow* parent, const wxString& label, const wxString& name)
{
    return new wxButton(parent, wxID_ANY, wxControl::EscapeMnemonics(label), wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, name);
}

// Fifteen characters: the sign, seven digits, the point and six decimals.
const char* const kJulianDateRoom = "-2450000.000000";

wxTextCtrl* NewTextField(wxWindow* parent, const wxString& value, const wxString& name)
{
    return NewTextField(parent, value, name, wxString());
}

wxTextCtrl* NewTextField(wxWindow* parent, const wxString& value, const wxString& name, const wxString& longest)
{
    wxTextCtrl* field =
        new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    // The text plus the field's own frame and the room the cursor takes.
    const int textWidth = std::max(field->GetTextExtent(value.empty() ? wxString("0000") : value).x,
                                   longest.empty() ? 0 : field->GetTextExtent(longest).x);
    const wxSize best = field->GetBestSize();
    // Adds two average characters and 12 pixels to the wider text: 60 pixels of text at 8 per
    // character gives 60 + 16 + 12 = 88.
    field->SetSize(textWidth + 2 * field->GetCharWidth() + 12, best.y);
    return field;
}

wxTextCtrl* NewTextField(wxWindow* parent, int chars, const wxString& value, const wxString& name)
{
    wxTextCtrl* field =
        new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    field->SetSize(field->GetSizeFromTextSize(field->GetCharWidth() * chars));
    field->SetValue(value);
    return field;
}

wxStaticText* NewMessage(wxWindow* parent, const wxString& text, const wxString& name)
{
    // Sized by the text it is made with; its later texts keep that size.
    wxStaticText* message = new wxStaticText(parent, wxID_ANY, wxControl::EscapeMnemonics(text), wxDefaultPosition,
                                             wxDefaultSize, wxST_NO_AUTORESIZE, name);
    // Measures the unescaped text, since the doubled '&' of the label is drawn as one.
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

namespace {
// The bytes a field was filled with and the text they showed as.
class CFilledBytes : public wxClientData {
public:
    CFilledBytes(const std::string& bytes, const wxString& shown) : m_bytes(bytes), m_shown(shown) {}
    const std::string& Bytes() const { return m_bytes; }
    const wxString& Shown() const { return m_shown; }

private:
    std::string m_bytes;
    wxString m_shown;
};
}  // namespace

void FillField(wxTextCtrl* field, const std::string& bytes)
{
    const wxString shown = ToWx(bytes);
    // The field owns this object and deletes the one from an earlier fill. Its client data slot is
    // thereby taken, so SetMark must not be used on the same field.
    field->SetClientObject(new CFilledBytes(bytes, shown));
    // ChangeValue, unlike SetValue, sends no text event, so filling does not look like typing.
    field->ChangeValue(shown);
}

std::string FieldBytes(const wxTextCtrl* field)
{
    const wxString value = field->GetValue();
    const auto* filled = dynamic_cast<const CFilledBytes*>(field->GetClientObject());
    // Compares text, not edit history: typing something and then restoring the shown text gives
    // the original bytes again. A field that was never filled has no object here and falls through
    // to its typed text.
    if (filled && value == filled->Shown()) return filled->Bytes();
    return FromWx(value);
}
