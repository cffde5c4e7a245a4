// Opening and refreshing the views of the time string, for the time-string
// panel, the main frame and the project.
#pragma once

class CTimeString;
class CTimeStringGraph;
class CTimeStringTable;

// The graph of the project's time string as the panel opens it: no parent,
// "Time string plot", default position, 500 x 400. The panel refuses a
// second one and fewer than two selected points before it calls this.
CTimeStringGraph* OpenTimeStringGraph();
// The open graph of the time string (null when none, or while it is
// being closed).
CTimeStringGraph* OpenedTimeStringGraph(const CTimeString& timeString);
// The table as the panel opens it: no parent, "Time string table", default
// position, 500 x 400.
CTimeStringTable* OpenTimeStringTable();
CTimeStringTable* OpenedTimeStringTable(const CTimeString& timeString);

// Draws the open time-string views again from the document: after every
// change of the points, the names, the selection or the fit. The table
// takes the new row count and keeps its scroll position.
void RefreshTimeStringViews(const CTimeString& timeString);
