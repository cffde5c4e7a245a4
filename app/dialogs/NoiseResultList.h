// The result list of the noise-spectrum dialog: one line per point,
// "Noise at frequency %g is %g", made only when the line is shown, so that
// any number of points is shown at once. Its one column is as wide as the
// longest line, and the list scrolls sideways when that is wider than the
// list.
#pragma once
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "core/NumText.h"
#include "ui/WxText.h"

class CNoiseResultList : public wxListCtrl {
public:
    CNoiseResultList(wxWindow* parent, const wxSize& size)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, size,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SUNKEN,
                     wxDefaultValidator, "noiseResults"),
          m_narrowest(std::max(1, size.x - 30))
    {
        AppendColumn(wxString(), wxLIST_FORMAT_LEFT, m_narrowest);
    }

    // Takes the results of a calculation (the vectors get the old ones);
    // the list shows them at once.
    void Take(std::vector<double>& frequencies, std::vector<double>& noise)
    {
        m_frequencies.swap(frequencies);
        m_noise.swap(noise);
        SetItemCount(static_cast<long>(std::min(m_frequencies.size(), m_noise.size())));
        SetColumnWidth(0, std::max(m_narrowest, WidestLine() + kCellMargin));
        Refresh();
    }
    std::string Line(long item) const
    {
        return "Noise at frequency " + FormatG(m_frequencies[item], 6) + " is " + FormatG(m_noise[item], 6);
    }

protected:
    wxString OnGetItemText(long item, long) const override
    {
        if (item < 0 || item >= GetItemCount()) return wxString();
        return ToWx(Line(item));
    }

private:
    // Room the list takes around a cell's text; a text that does not fit
    // the rest of its column is cut.
    static constexpr int kCellMargin = 24;

    // The width of the longest line in the list's font. Lines that differ
    // only in their digits are measured once, with every digit the widest
    // one, so that a long list costs a few measurements.
    int WidestLine() const
    {
        char widestDigit = '0';
        int digitWidth = 0;
        for (char d = '0'; d <= '9'; ++d) {
            const int w = GetTextExtent(wxString(1, d)).x;
            if (w > digitWidth) digitWidth = w, widestDigit = d;
        }
        std::set<std::string> shapes;
        int widest = 0;
        for (long i = 0; i < GetItemCount(); ++i) {
            std::string shape = Line(i);
            for (char& c : shape)
                if (c >= '0' && c <= '9') c = widestDigit;
            if (shapes.insert(shape).second) widest = std::max(widest, GetTextExtent(ToWx(shape)).x);
        }
        return widest;
    }

    std::vector<double> m_frequencies;
    std::vector<double> m_noise;
    int m_narrowest;  // the column fills the list at least
};
