// Opening the views of the time string, for the time-string panel, the main
// frame and the project. Changes of the document reach them as they reach
// every view (NotifyViewsOfChange, views/ViewRegistry.h).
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
