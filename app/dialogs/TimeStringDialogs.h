// The dialogs of the "Timestring" menu: subdivide the selection at time
// gaps, adjust the zero points of name groups, rename the selection, and
// the settings for points marked deleted. Each collects the input, calls
// the project operation when confirmed, and returns; the command handler
// refreshes the panels afterwards.
#pragma once

void SubdivideDialog();
void AdjustDialog();
void RenameDialog();
void DeletedPointsDialog();
