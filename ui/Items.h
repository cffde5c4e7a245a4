// The two simple items the panels and dialogs are described with: a text
// field as wide as its initial text, and a message (a static text that
// keeps the size of its initial text, so that text reserves its width).
#pragma once
#include <wx/stattext.h>
#include <wx/textctrl.h>

// A one-line text field whose width holds its initial value.
wxTextCtrl* NewTextField(wxWindow* parent, const wxString& value, const wxString& name);
// A static text sized to its initial text that keeps that size when its
// text changes.
wxStaticText* NewMessage(wxWindow* parent, const wxString& text, const wxString& name);
// The same, wide enough for the longest text it will be given as well
// (a number of a known format), so that none is cut.
wxStaticText* NewMessage(wxWindow* parent, const wxString& text, const wxString& name, const wxString& longest);
