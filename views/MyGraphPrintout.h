// The printout of a graph window: one page with the graph's current view.
#pragma once
#include <wx/print.h>

class CMyGraph;

// One page: the current view of a graph, on the printer's own layout.
class MyGraphPrintout : public wxPrintout {
public:
    explicit MyGraphPrintout(CMyGraph* graph) : wxPrintout("MyGraphPrintout"), m_graph(graph) {}
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override { return page == 1; }
    // The scale of the last page printed.
    int GetScale() const { return m_scale; }

private:
    int m_scale = 0;
    CMyGraph* m_graph;
};
