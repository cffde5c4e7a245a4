// The edits of one selected point from the time-string views: mark it
// deleted (Control + right click) or give it new names ("Relabel data
// point"). Both act on the program's project; while a calculation runs
// they are refused with the document's warning before any dialog opens.
#pragma once

// The i-th selected point gets the deleted-points label in the
// deleted-points column; its other names stay.
void MarkPointDeleted(int i);
// The "Relabel data point" dialog for the i-th selected point; on "OK" the
// four names as typed (an empty one keeps that name). A name the files
// cannot hold is refused while the dialog is still open, so that nothing
// typed is lost. Returns whether the point was relabelled.
bool RelabelDialog(int i);
