// The result list of the noise-spectrum dialog: one line per point,
// "Noise at frequency %g is %g", made only when the line is shown, so that
// any number of points is shown at once.
#pragma once
#include <algorithm>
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
                     wxDefaultValidator, "noiseResults")
    {
        AppendColumn(wxString(), wxLIST_FORMAT_LEFT, size.x - 30);
    }

    // Takes the results of a calculation (the vectors get the old ones);
    // the list shows them at once.
    void Take(std::vector<double>& frequencies, std::vector<double>& noise)
    {
        m_frequencies.swap(frequencies);
        m_noise.swap(noise);
        SetItemCount(static_cast<long>(std::min(m_frequencies.size(), m_noise.size())));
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
    std::vector<double> m_frequencies;
    std::vector<double> m_noise;
};
