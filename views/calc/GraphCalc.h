// The arithmetic of a graph window, without any window: the round tick
// steps and their labels, the layout of the plot area, the mapping between
// data coordinates and device pixels, the rubber-band rule and the rules
// that keep every range drawable.
//
// Ranges and the transform are doubles: a time of 2.46 million days in a
// float steps by 0.25 d, which would hide the first and last points of a
// night and give equal limits to a zoom of a few hours.
#pragma once
#include <string>
#include <vector>

// The four limits of a rectangle in data coordinates. Limits may be
// reversed (the viewport dialog takes them as typed): the plot is mirrored.
struct GraphView {
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
};

// ---- ticks and labels

// The round tick step for an axis of the given pixel length with labels of
// labelSize pixels over lo..hi: n = floor(pixels / labelSize) ticks at most
// (no more than 12), step 1, 2, 5 or 10 times a power of ten, the smallest
// not below (hi - lo) / n; start is the first multiple of the step at or
// above lo. False, with *step 0 and *start lo, when there is no usable step
// (n = 0, lo not below hi, a limit that is not a number).
bool NiceStep(int pixels, int labelSize, double lo, double hi, double* start, double* step);

// The tick values from start below hi: accumulated by repeated addition,
// and a value within a tenth of a step of 0 becomes exactly 0 (the running
// value, so the following ticks continue from 0). Empty unless step > 0;
// ends when a step no longer advances the value.
std::vector<double> TickValues(double start, double step, double hi);

// "%g" with as many significant digits as the value needs (at least 6, at
// most 17) for the text to read back within tolerance of it; tolerance 0
// asks for the text that reads back exactly.
std::string FormatGraphNumber(double value, double tolerance);
// The label of a tick: distinct from its neighbours at this step.
std::string TickLabel(double value, double step);
// A coordinate under the pointer, to the pixel: perPixel is the data width
// of one device pixel.
std::string CoordinateText(double value, double perPixel);

// The ticks of an axis of the given pixel length with labels of labelSize
// pixels: those of NiceStep and TickValues. A view so narrow that they give
// fewer than two (a deep zoom) takes a finer round step while its labels
// still fit side by side, else the two limits lo and hi themselves (a plot
// width apart); *step is then a tenth of hi - lo, the resolution of their
// labels. Empty, with *step 0, when no label fits (NiceStep false).
std::vector<double> AxisTicks(int pixels, int labelSize, double lo, double hi, double* step);

// The labels of the ticks of one axis, in one notation: fixed ("2460002",
// "12.40", "-0.005", all with the same decimals) unless that is more than
// two characters longer than the scientific form ("1e-17", "2.5e+12", the
// mantissa without trailing zeros, 0 as "0"), with as many decimals (of the
// number or of the mantissa) as the step needs, more where two labels would
// read the same. step is the distance between neighbouring ticks (the
// resolution of the labels).
std::vector<std::string> AxisLabels(const std::vector<double>& ticks, double step);

// ---- label placement, in device pixels

// The left edge of an x label of the given width centred under a tick at
// device x `at`, moved inside [areaLeft, areaRight) so that it is not cut
// (at areaLeft when it is wider than the area).
int PlaceXLabel(double at, int width, int areaLeft, int areaRight);
// The top of a y label of the given height centred at a tick at device y
// `at`, moved inside the area from areaTop down to lowestTop, the lowest
// top that keeps it above the row of the x labels (so the lowest y label
// and the first x label never meet at the corner).
int PlaceYLabel(double at, int height, int areaTop, int lowestTop);

// How far below the plot's bottom border the row of the x labels starts:
// the tick length, or further where the lowest y label, centred on that
// border, reaches further down (so that it never meets the first x label).
int XLabelDrop(int tickLength, int textHeight);

// ---- layout and transform

struct GraphLayout {
    int left = 0;
    int top = 0;
    int plotWidth = 0;
    int plotHeight = 0;
};

// The plot area inside the rectangle (x, y, width, height) with room for
// the labels below and to the left and for the title line when shown.
GraphLayout LayoutGraph(int x, int y, int width, int height, int xLabelWidth, int textHeight, int yLabelWidth,
                        int tickLength, bool showTitle);

// World (data) to device (pixel) mapping of a plot area; larger y values
// are drawn higher.
struct GraphTransform {
    double xScale = 0.0;
    double yScale = 0.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    GraphView view;
    // False until a plot area of at least one pixel each way over a view of
    // usable spans is set: then nothing can be mapped back from pixels.
    bool valid = false;

    static GraphTransform Make(const GraphLayout& area, const GraphView& view);
    double DeviceX(double x) const { return xOffset + xScale * (x - view.xMin); }
    double DeviceY(double y) const { return yOffset + yScale * (y - view.yMin); }
    // Without clamping (for search windows around a pixel).
    double WorldX(double px) const { return (px - xOffset) / xScale + view.xMin; }
    double WorldY(double py) const { return (py - yOffset) / yScale + view.yMin; }
    // Clamped into the view: below the minimum gives the minimum, above the
    // maximum the maximum.
    double ClampedWorldX(double px) const;
    double ClampedWorldY(double py) const;
};

// ---- ranges

// A span a data range may have: both limits finite, the difference finite
// and not below 1e-10 of the larger magnitude.
bool IsUsableSpan(double lo, double hi);
// A span a view may have (a zoom, typed limits, the transform): the same
// down to 1e-13 of the magnitude, some hundreds of the smallest steps of a
// double, so that a view of a tenth of a second at a Julian date still
// maps every pixel to its own time.
bool IsDrawableSpan(double lo, double hi);
// A data range of unusable span becomes centre +- max(0.5, 1e-9 |centre|);
// limits that are not numbers give 0 .. 1.
void WidenToUsable(double* lo, double* hi);
void WidenToUsable(GraphView* range);
// The view clamped into the data range as a viewport is set: the larger of
// the minima, the smaller of the maxima; the limits are not reordered.
GraphView ClampView(const GraphView& wanted, const GraphView& data);

// ---- rubber band

// Whether a band of dx by dy pixels zooms: both at least 2 and dx^2 + dy^2
// at least 50.
bool BandZooms(double dx, double dy);
// The view that a band from the anchor to (px, py) selects, each corner
// clamped into the current view, limits in order. False when the band is
// too small, the transform is not set, or a span would not be drawable.
bool BandView(const GraphTransform& transform, double anchorX, double anchorY, double px, double py, GraphView* out);

// ---- viewport dialog

// A limit as typed (ReadTypedNumber of core/TextFields.h); false for a text
// that gives no number.
bool ReadLimit(const std::string& text, double* value);
// The view after the dialog: each limit typed as a number replaces the old
// one; a pair whose new span would not be drawable keeps both old values.
GraphView ApplyTypedView(const GraphView& old, const std::string texts[4]);

// ---- printing

// The printer scale: the mean of the truncated printer / screen ratios of
// both directions, truncated; 1 when a screen resolution is 0; never below
// 1 (a printer coarser than the screen would give fonts of size 0).
int GraphPrintScale(int printerX, int printerY, int screenX, int screenY);
