// The dialogs of the "Timestring" menu: subdivide the selection at time
// gaps, adjust the zero points of name groups, rename the selection, and
// the settings for points marked deleted. Each shows the current values,
// and gives out what was chosen when its first button ended it; the
// command handler changes the document and refreshes the panels.
#pragma once
#include <string>
#include <vector>

struct SubdivideChoice {
    std::string gap;  // as typed; the document reads the number
    int column = 0;
    int useCounter = 0;
    std::string prefix;
};
bool AskSubdivide(SubdivideChoice* chosen);

// The names (IDs) chosen in the column, with or without weights. The
// statistics of the names must be up to date.
struct AdjustChoice {
    int column = 0;
    std::vector<int> ids;
    int weighted = 0;
};
bool AskAdjust(AdjustChoice* chosen);

struct RenameChoice {
    int column = 0;
    std::string name;
};
bool AskRename(RenameChoice* chosen);

struct DeletedPointsChoice {
    int column = 3;
    std::string label;
};
// Shows the current column and label.
bool AskDeletedPoints(DeletedPointsChoice* chosen);
