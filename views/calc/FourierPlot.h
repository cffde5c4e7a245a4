// The arithmetic of the spectrum graph: its data range and its polyline in
// device pixels, without any window.
#pragma once
#include "views/calc/GraphCalc.h"
#include "views/calc/Polyline.h"

class CFourier;

// What the graph shows of an amplitude: itself, or its square (the power).
inline double SpectrumValue(double amplitude, bool power) { return power ? amplitude * amplitude : amplitude; }

// x from the spectrum's From to its To (the range calculated, not that of
// the points); y from min(0, smallest value) to max(0, largest value).
GraphView SpectrumDataRange(const CFourier& spectrum, bool power);

// The first point whose frequency is not below x (binary search; the
// points ascend), or the number of points when there is none.
int FirstPointFrom(const CFourier& spectrum, double x);

// The polyline of the view into line, in device coordinates of the
// transform: from the view's lower-left corner through every point from
// the first at or above the view's x minimum on, up to and with the first
// point above the x maximum (its segment runs past the border), or to the
// last point. Ends with line.Finish(). The work is that of the points in
// view; the line keeps at most four vertices per pixel column.
void TraceSpectrum(const CFourier& spectrum, bool power, const GraphTransform& transform, CColumnDecimator& line);
