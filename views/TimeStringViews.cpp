/*
 * Creates the graph and table windows on the project's time string and finds the open ones again
 * through the pointers the time string holds. No window is remembered here: each constructor
 * registers its own, and the finders treat one being deleted as absent.
 */
#include "views/TimeStringViews.h"

#include "project/ProjectBase.h"
#include "views/TimeStringGraph.h"
#include "views/TimeStringTable.h"
#include "views/ViewHooks.h"

CTimeStringGraph* OpenTimeStringGraph()
{
    CProjectBase& project = ViewProject();
    return new CTimeStringGraph(&project.GetTimeString(), &project.GetPeriod(), nullptr, "Time string plot", -1, -1,
                                500, 400);
}

CTimeStringGraph* OpenedTimeStringGraph(const CTimeString& timeString)
{
    // The cast holds only as long as SetGraphView is given nothing but a CTimeStringGraph or null.
    CTimeStringGraph* graph = static_cast<CTimeStringGraph*>(timeString.GetGraphView());
    return graph && !graph->IsBeingDeleted() ? graph : nullptr;
}

CTimeStringTable* OpenTimeStringTable()
{
    return new CTimeStringTable(&ViewProject().GetTimeString(), nullptr, "Time string table", -1, -1, 500, 400);
}

CTimeStringTable* OpenedTimeStringTable(const CTimeString& timeString)
{
    CTimeStringTable* table = static_cast<CTimeStringTable*>(timeString.GetTableView());
    return table && !table->IsBeingDeleted() ? table : nullptr;
}
