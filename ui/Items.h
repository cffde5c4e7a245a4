// The two simple items the panels and dialogs are described with: a text
// field as wide as its initial text, and a message (a static text that
// keeps the size of its initial text, so that text reserves its width).
#pragma once
#include <string>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// A button with its window name; '&' in the label is shown as it is (a
// heading may hold one), not as a mnemonic.
wxButton* NewButton(wxWindow* parent, const wxString& label, const wxString& name);
// A one-line text field whose width holds its initial value.
wxTextCtrl* NewTextField(wxWindow* parent, const wxString& value, const wxString& name);
// The same, wide enough for the longest text it is meant to hold as well.
wxTextCtrl* NewTextField(wxWindow* parent, const wxString& value, const wxString& name, const wxString& longest);
// A one-line text field as wide as chars characters of its font.
wxTextCtrl* NewTextField(wxWindow* parent, int chars, const wxString& value, const wxString& name);
// The longest text a field for a Julian date with six decimals holds.
extern const char* const kJulianDateRoom;
// A static text sized to its initial text that keeps that size when its
// text changes.
wxStaticText* NewMessage(wxWindow* parent, const wxString& text, const wxString& name);
// The same, wide enough for the longest text it will be given as well
// (a number of a known format), so that none is cut.
wxStaticText* NewMessage(wxWindow* parent, const wxString& text, const wxString& name, const wxString& longest);

// A field filled with bytes of the document (a name, a title): the field
// shows them as ToWx does, and gives back these very bytes while its text
// is the one it was filled with, whatever they are (a Latin-1 name stays
// Latin-1); once the user changed it, it gives the typed text (UTF-8).
void FillField(wxTextCtrl* field, const std::string& bytes);
// The field's text as bytes: those it was filled with, or the typed text.
std::string FieldBytes(const wxTextCtrl* field);
