#include "TimeString.h"

#include "Fatal.h"

CTimeString::CTimeString() : inputFormat_("to1234"), outputFormat_("to1234")
{
    ClearHeadings();
    Reset();
}

CTimeString::~CTimeString() { Reset(); }

void CTimeString::Reset()
{
    points_.removeall();
    ClearSelection();
    for (auto& t : names_) t.Reset();
    headings_[0] = "Date";
    headings_[1] = "Observatory";
    headings_[2] = "Observer";
    headings_[3] = "Other";
    fileNames_ = "";
    CDataPoint reset(true);
    deleteColumn_ = 3;
    deleteLabel_ = "deleted";
}

void CTimeString::ClearSelection()
{
    selected_.clear();
    totalWeight_ = 0.0;
}

void CTimeString::ClearHeadings()
{
    for (auto& h : headings_) h = "";
}

bool CTimeString::IsSelected(const CDataPoint&) { return false; }
void CTimeString::ComputeWeight(CDataPoint&) {}
void CTimeString::UpdateSelection() {}
void CTimeString::UpdateWeights() {}
void CTimeString::SelectAll() {}
CDataPoint* CTimeString::GetSelected(int i) const
{
    if (i < 0 || i >= GetSelectedCount()) return nullptr;
    return selected_[i];
}
void CTimeString::UpdateStatistics() {}
void CTimeString::DropUnusedNames() {}
void CTimeString::Adjust(int, int, int, const int*, int) {}
void CTimeString::Restore() {}
void CTimeString::Subdivide(double, int, int, const CMyString&) {}
int CTimeString::MakeGroupName(int, int*, double, const CMyString&) { return 0; }
void CTimeString::Rename(int, const CMyString&) {}
double CTimeString::MeanValue(int) const { return 0.0; }
double CTimeString::TimeSpan() const { return 0.0; }
double CTimeString::NyquistFrequency() const { return 0.0; }
int CTimeString::NyquistZoomStep(double&, double&) const { return 0; }

void CTimeString::CheckColumn(int column)
{
    if (column < 0 || column > 3) FatalExit(-3, "Get Name out of Bounds...");
}

void CTimeString::SetHeading(int column, const CMyString& text)
{
    CheckColumn(column);
    headings_[column] = text;
}

CMyString CTimeString::GetHeading(int column) const
{
    CheckColumn(column);
    return headings_[column];
}

bool CTimeString::SetDeleteLabel(int column, const CMyString& label)
{
    if (column < 0 || column > 3) return false;
    deleteColumn_ = column;
    deleteLabel_ = label;
    return true;
}

CNameTable& CTimeString::GetNameTable(int column)
{
    CheckColumn(column);
    return names_[column];
}

const CNameTable& CTimeString::GetNameTable(int column) const
{
    CheckColumn(column);
    return names_[column];
}
