/*
 * Sets child windows left to right in rows behind a moving cursor, then sizes the parent around
 * them. Items keep their own size, so it must be final before they are added. NewLine drops the
 * cursor below the tallest item of the row; Fit comes last, as it measures the children where they
 * then stand.
 */
#include "ui/FlowLayout.h"

#include <algorithm>

CFlowLayout::CFlowLayout(wxWindow* parent, int margin, int gap)
    : m_parent(parent), m_margin(margin), m_gap(gap), m_x(margin), m_y(margin)
{
}

void CFlowLayout::Place(wxWindow* item, int x, int y)
{
    item->Move(x, y);
    const wxSize size = item->GetSize();
    // Measured from the row's top, so an item 20 high set 17 down makes the row 37.
    m_rowHeight = std::max(m_rowHeight, y + size.y - m_y);
}

wxWindow* CFlowLayout::Add(wxWindow* item)
{
    Place(item, m_x, m_y);
    m_x += item->GetSize().x + m_gap;
    return item;
}

wxStaticText* CFlowLayout::AddLabelled(const wxString& label, wxWindow* item)
{
    wxStaticText* text = new wxStaticText(m_parent, wxID_ANY, wxString());
    // SetLabelText shows an ampersand as text; a constructor label would take it as a mnemonic.
    text->SetLabelText(label);
    text->SetSize(text->GetBestSize());
    if (m_labelsAbove) {
        const int x = m_x;
        Place(text, x, m_y);
        Place(item, x, m_y + text->GetSize().y + 2);
        m_x = x + std::max(text->GetSize().x, item->GetSize().x) + m_gap;
    } else {
        // The label stands centred on the item's height.
        const int itemHeight = item->GetSize().y;
        const int labelHeight = text->GetSize().y;
        Place(text, m_x, m_y + std::max(0, (itemHeight - labelHeight) / 2));
        m_x += text->GetSize().x + 4;
        Add(item);
    }
    return text;
}

void CFlowLayout::NewLine(int count)
{
    for (int i = 0; i < count; ++i) {
        // Later passes find 0 here and add blank lines of one character height.
        int height = m_rowHeight;
        if (height == 0) height = m_parent->GetCharHeight();
        m_y += height + m_gap;
        m_rowHeight = 0;
    }
    m_x = m_margin;
}

wxSize CFlowLayout::Fit()
{
    int right = 0;
    int bottom = 0;
    for (wxWindow* child : m_parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        const wxRect rect = child->GetRect();
        // GetRight is the last pixel inside, hence the 1.
        right = std::max(right, rect.GetRight() + 1);
        bottom = std::max(bottom, rect.GetBottom() + 1);
    }
    const wxSize size(right + m_margin, bottom + m_margin);
    m_parent->SetClientSize(size);
    return size;
}
