// The "Change headings:" dialog: the headings of the four name columns.
#pragma once
#include <array>
#include <string>

class wxWindow;

// Shows the dialog with the current headings in its fields. True when it
// was ended with "OK"; then chosen holds the four texts as they stand.
bool AskHeadings(wxWindow* parent, const std::array<std::string, 4>& current, std::array<std::string, 4>* chosen);
