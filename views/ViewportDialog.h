// "Set viewport for Plot": the four limits of a graph's view, one row each
// ("<x label> min:", "<x label> max:", then the same for y), every field
// holding the digits that read back the limit exactly, OK and Cancel.
#pragma once
#include "views/calc/GraphCalc.h"

class wxWindow;

// Shows the dialog for the view; on OK the view as typed (ApplyTypedView:
// a field without a number keeps its limit) into *result and true. A
// number that cannot be taken as typed (a decimal comma, inf, nan) is
// warned about and gives false, as Cancel does.
bool AskViewport(wxWindow* parent, const char* xLabel, const char* yLabel, const GraphView& view, GraphView* result);
