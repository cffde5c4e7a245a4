// What a graph window draws, read back from its pixels: the graph is drawn
// into a bitmap of its canvas's size, as the canvas draws it.
#pragma once
#include <cmath>
#include <functional>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "views/MyGraph.h"

// The graph as its canvas draws it.
inline wxImage DrawnGraph(CMyGraph* graph)
{
    const wxSize size = graph->GetCanvas()->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1));
    {
        wxMemoryDC dc(bitmap);
        graph->DrawGraph(dc, 0, 0, size.x, size.y, 1.0);
    }
    return bitmap.ConvertToImage();
}

inline bool IsDark(const wxImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return false;
    return image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

// The share of the plot's pixel columns at which the drawn graph has a
// black pixel within two rows of curve(t), t the time of the column:
// near 1 where the graph draws that curve (in black), far lower where it
// does not (the black outlines of markers near it aside). Columns where
// the curve leaves the plot do not count.
inline double CurveShare(CMyGraph* graph, const std::function<double(double)>& curve)
{
    const wxImage image = DrawnGraph(graph);
    const GraphTransform t = graph->Transform();
    if (!t.valid) return 0.0;
    const double top = std::fmin(t.DeviceY(t.view.yMin), t.DeviceY(t.view.yMax));
    const double bottom = std::fmax(t.DeviceY(t.view.yMin), t.DeviceY(t.view.yMax));
    const int left = static_cast<int>(std::ceil(t.DeviceX(t.view.xMin))) + 1;
    const int right = static_cast<int>(std::floor(t.DeviceX(t.view.xMax))) - 1;
    int columns = 0, hits = 0;
    for (int c = left; c <= right; ++c) {
        const double y = t.DeviceY(curve(t.WorldX(c)));
        if (!(y >= top + 2 && y <= bottom - 2)) continue;
        ++columns;
        const int row = static_cast<int>(std::lround(y));
        for (int r = row - 2; r <= row + 2; ++r) {
            if (IsDark(image, c, r)) {
                ++hits;
                break;
            }
        }
    }
    return columns > 0 ? static_cast<double>(hits) / columns : 0.0;
}

// Dark pixels of the drawn graph in columns x0..x1 and rows y0..y1.
inline int DarkPixels(const wxImage& image, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) n += IsDark(image, x, y) ? 1 : 0;
    return n;
}
