// Conversions between the program's byte strings and wxString. Texts are
// UTF-8; a byte that is not part of a valid UTF-8 sequence stands for the
// Latin-1 character of that code, so no input text is ever dropped.
#pragma once
#include <string>

#include <wx/string.h>

// Decodes bytes as described above.
wxString ToWx(const std::string& bytes);
wxString ToWx(const char* bytes);
// Encodes as UTF-8.
std::string FromWx(const wxString& text);

// Number of bytes at the end of the text that begin a UTF-8 sequence which
// the text does not complete (0 to 3): a writer that hands text on in
// pieces keeps them for the next piece.
size_t IncompleteUtf8Tail(const char* bytes, size_t length);

// A user text shown as a menu label: '&' stays a literal ampersand, and
// tabs and line ends (which would start an accelerator or break the menu)
// become blanks.
wxString MenuLabelText(const std::string& text);
