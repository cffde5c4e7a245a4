// The two file-format dialogs of time-string data files: which fields to
// write, and what each column of a file to be read means (with a preview
// of the file's first lines split into columns). Both give the format as
// letters; "" when cancelled.
#pragma once
#include <array>
#include <string>

// The fields ticked for writing, starting from the current output format.
std::string AskWriteFormatDialog(const std::string& current, const std::array<std::string, 4>& headings);
// The meanings of the columns of the file, starting from the proposal.
// OK is refused (with a message, the dialog stays) while the format could
// read no point from any line.
std::string AskReadFormatDialog(const std::string& proposal, const std::string& fileName,
                                const std::array<std::string, 4>& headings);
