#include "views/TimeStringViews.h"

#include "project/ProjectBase.h"
#include "views/TimeStringGraph.h"
#include "views/ViewHooks.h"

CTimeStringGraph* OpenTimeStringGraph()
{
    CProjectBase& project = ViewProject();
    return new CTimeStringGraph(&project.GetTimeString(), &project.GetPeriod(), nullptr, "Time string plot", -1,
                                -1, 500, 400);
}

CTimeStringGraph* OpenedTimeStringGraph(const CTimeString& timeString)
{
    CTimeStringGraph* graph = static_cast<CTimeStringGraph*>(timeString.GetGraphView());
    return graph && !graph->IsBeingDeleted() ? graph : nullptr;
}

void RefreshTimeStringViews(const CTimeString& timeString)
{
    if (CTimeStringGraph* graph = OpenedTimeStringGraph(timeString)) graph->Repaint();
}
