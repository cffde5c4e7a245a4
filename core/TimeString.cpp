#include "TimeString.h"

#include <cmath>
#include <unordered_map>

#include "Fatal.h"
#include "NumText.h"

// The entries of one name table by ID, for one walk over the points during
// which no name is added or removed. IDs are handed out densely, so a plain
// array serves unless many IDs have been used up and freed (repeated
// subdivisions); then a hash map keeps the memory linear in the names.
class CTimeString::EntryIndex {
public:
    explicit EntryIndex(CNameTable& table) : table_(table)
    {
        int maxId = -1;
        int n = 0;
        table.ForEach([&](CNameEntry& e) {
            if (e.id > maxId) maxId = e.id;
            ++n;
        });
        dense_ = maxId >= 0 && maxId <= 4 * n + 1024;
        if (dense_)
            byPos_.assign(static_cast<size_t>(maxId) + 1, nullptr);
        else
            byId_.reserve(static_cast<size_t>(n));
        table.ForEach([&](CNameEntry& e) {
            if (dense_) {
                if (e.id >= 0) byPos_[static_cast<size_t>(e.id)] = &e;
            } else {
                byId_.emplace(e.id, &e);
            }
        });
    }

    CNameEntry& operator[](int id)
    {
        if (dense_) {
            if (id >= 0 && static_cast<size_t>(id) < byPos_.size() && byPos_[static_cast<size_t>(id)])
                return *byPos_[static_cast<size_t>(id)];
        } else {
            auto it = byId_.find(id);
            if (it != byId_.end()) return *it->second;
        }
        return table_.GetById(id);  // ends the process: the ID is missing
    }

private:
    CNameTable& table_;
    bool dense_ = true;
    std::vector<CNameEntry*> byPos_;
    std::unordered_map<int, CNameEntry*> byId_;
};

struct CTimeString::Index {
    explicit Index(CNameTable* t) : col{EntryIndex(t[0]), EntryIndex(t[1]), EntryIndex(t[2]), EntryIndex(t[3])} {}
    EntryIndex col[4];

    bool Selected(const CDataPoint& p)
    {
        for (int c = 0; c < 4; ++c)
            if (!col[c][p.ids[c]].selected) return false;
        return true;
    }
    double Weight(const CDataPoint& p)
    {
        double w = 1.0;
        for (int c = 0; c < 4; ++c) w *= col[c][p.ids[c]].weight;
        return w;
    }
    void Accumulate(const CDataPoint& p)
    {
        const double ro = p.observed - p.calculated;
        const double ra = p.adjusted - p.calculated;
        for (int c = 0; c < 4; ++c) col[c][p.ids[c]].Accumulate(ro, ra, p.weight);
    }
};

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
    totalWeight_ = 0.0;
    fileNames_ = "";
    CDataPoint restart(true);  // the next point read gets number 1
    deleteColumn_ = 3;
    deleteLabel_ = "deleted";
}

void CTimeString::ClearSelection()
{
    selected_.clear();
    selected_.shrink_to_fit();
    totalWeight_ = 0.0;
}

void CTimeString::ClearHeadings()
{
    for (auto& h : headings_) h = "";
}

// ---------------------------------------------------------------- selection

bool CTimeString::IsSelected(const CDataPoint& p)
{
    for (int c = 0; c < 4; ++c)
        if (!names_[c].GetById(p.ids[c]).selected) return false;
    return true;
}

void CTimeString::ComputeWeight(CDataPoint& p)
{
    double w = 1.0;
    for (int c = 0; c < 4; ++c) w *= names_[c].GetById(p.ids[c]).weight;
    p.weight = w;
}

void CTimeString::UpdateSelection()
{
    Index index(names_);
    int count = 0;
    points_.forEach([&](const CDataPoint& p) { count += index.Selected(p); });
    ClearSelection();
    selected_.reserve(static_cast<size_t>(count));
    points_.forEach([&](CDataPoint& p) {
        if (!index.Selected(p)) return;
        selected_.push_back(&p);
        p.weight = index.Weight(p);
    });
    Statistics(index);
    Weights(index);
}

void CTimeString::UpdateWeights()
{
    Index index(names_);
    Weights(index);
}

void CTimeString::Weights(Index& index)
{
    double total = 0.0;
    for (CDataPoint* p : selected_) {
        p->weight = index.Weight(*p);
        total += p->weight;
    }
    totalWeight_ = total;
}

void CTimeString::SelectAll()
{
    for (auto& t : names_) t.ForEach([](CNameEntry& e) { e.selected = 1; });
    UpdateSelection();
}

CDataPoint* CTimeString::GetSelected(int i) const
{
    if (i < 0 || i >= GetSelectedCount()) return nullptr;
    return selected_[static_cast<size_t>(i)];
}

void CTimeString::UpdateStatistics()
{
    Index index(names_);
    Statistics(index);
}

void CTimeString::Statistics(Index& index)
{
    for (auto& t : names_) t.ResetStatistics();
    for (const CDataPoint* p : selected_) index.Accumulate(*p);
}

void CTimeString::DropUnusedNames()
{
    for (auto& t : names_) t.SaveSelection();
    // Every name selected and the statistics of every point: afterwards a
    // name without points has a count of 0.
    for (auto& t : names_) {
        t.ForEach([](CNameEntry& e) { e.selected = 1; });
        t.ResetStatistics();
    }
    {
        Index index(names_);
        points_.forEach([&](CDataPoint& p) {
            p.weight = index.Weight(p);
            index.Accumulate(p);
        });
    }
    for (auto& t : names_) t.RemoveUnused();
    for (auto& t : names_) t.RestoreSelection();
    UpdateSelection();
}

// ------------------------------------------------------------- data editing

void CTimeString::Adjust(int column, int fromAdjusted, int count, const int* ids, int weighted)
{
    CheckColumn(column);
    if (count <= 0 || !ids) return;
    // The means come from the statistics as they stand; a name given twice
    // is applied twice, in the given order.
    std::unordered_map<int, std::vector<double>> shifts;
    for (int k = 0; k < count; ++k) {
        CNameEntry& e = names_[column].GetById(ids[k]);
        double m;
        if (fromAdjusted)
            m = weighted ? e.WeightedMeanAdjusted() : e.MeanAdjusted();
        else
            m = weighted ? e.WeightedMeanObserved() : e.MeanObserved();
        shifts[ids[k]].push_back(m);
    }
    for (CDataPoint* p : selected_) {
        auto it = shifts.find(p->ids[column]);
        if (it == shifts.end()) continue;
        for (double m : it->second) {
            if (fromAdjusted)
                p->adjusted = p->adjusted - m;
            else
                p->adjusted = p->observed - m;
        }
    }
}

void CTimeString::Restore()
{
    for (CDataPoint* p : selected_) p->adjusted = p->observed;
}

namespace {
// "%i" of the time truncated toward zero, without overflow for large times.
std::string TruncatedTimeText(double time)
{
    double t = std::trunc(time);
    if (!std::isfinite(t)) return FormatG(t, 1);
    if (std::fabs(t) < 9.0e18) return std::to_string(static_cast<long long>(t));
    return FormatF(t, 0);
}
}  // namespace

int CTimeString::MakeGroupName(int column, int* counter, double time, const CMyString& prefix)
{
    std::string number;
    if (*counter == 0) {
        number = TruncatedTimeText(time);
    } else {
        number = std::to_string(*counter);
        *counter = static_cast<int>(static_cast<unsigned>(*counter) + 1u);
    }
    CheckColumn(column);
    int id = names_[column].FindOrAdd(CMyString(prefix.Str() + number));
    names_[column].GetById(id).selected = 1;
    return id;
}

void CTimeString::Subdivide(double gap, int column, int counter, const CMyString& prefix)
{
    CheckColumn(column);
    if (selected_.empty()) return;  // no group to name: the names stay
    double previous = selected_.front()->time;
    int id = MakeGroupName(column, &counter, previous, prefix);
    for (CDataPoint* p : selected_) {
        if (p->time - previous > gap) id = MakeGroupName(column, &counter, p->time, prefix);
        p->ids[column] = id;
        previous = p->time;
    }
    // DropUnusedNames ends by rebuilding the selection.
    DropUnusedNames();
}

void CTimeString::Rename(int column, const CMyString& name)
{
    CheckColumn(column);
    int id = names_[column].FindOrAdd(name);
    names_[column].GetById(id).selected = 1;
    for (CDataPoint* p : selected_) p->ids[column] = id;
    DropUnusedNames();
}

// ------------------------------------------------------------------- values

double CTimeString::MeanValue(int weighted) const
{
    double sum = 0.0;
    if (weighted) {
        for (const CDataPoint* p : selected_) sum += p->weight * UsedValue(*p);
        return totalWeight_ != 0.0 ? sum / totalWeight_ : 0.0;
    }
    for (const CDataPoint* p : selected_) sum += UsedValue(*p);
    return selected_.empty() ? 0.0 : sum / static_cast<double>(selected_.size());
}

double CTimeString::TimeSpan() const
{
    if (selected_.empty()) return 0.0;
    return selected_.back()->time - selected_.front()->time;
}

double CTimeString::NyquistFrequency() const
{
    const size_t n = selected_.size();
    if (n < 2) return 0.0;
    double lo = 9999999.0;
    double hi = 0.0;
    for (size_t i = 1; i < n; ++i) {
        double d = selected_[i]->time - selected_[i - 1]->time;
        if (d < lo) lo = d;
        if (d > hi) hi = d;
    }
    const double maxd = hi;
    if (!(maxd > 0.0)) return 0.0;  // all times equal: no sampling step
    while (NyquistZoomStep(lo, hi) > 100) {
    }
    if (lo == 0.0) {
        // The most frequent difference is 0 (equal times): look past it.
        lo = 0.00001;
        hi = maxd;
        while (NyquistZoomStep(lo, hi) > 100) {
        }
    }
    double f = 1.0 / (lo + hi);
    return (std::isfinite(f) && f > 0.0) ? f : 0.0;
}

int CTimeString::NyquistZoomStep(double& lo, double& hi) const
{
    const double w = (hi - lo) * 0.01;
    int bins[101] = {};
    const size_t n = selected_.size();
    for (size_t i = 1; i < n; ++i) {
        double d = selected_[i]->time - selected_[i - 1]->time;
        double b = std::floor((d - lo) / w);
        if (b >= 0.0 && b <= 100.0) ++bins[static_cast<int>(b)];
    }
    int best = 0;
    for (int b = 1; b <= 100; ++b)
        if (bins[b] > bins[best]) best = b;
    lo = lo + best * w;
    hi = lo + w;
    if (hi - lo < 0.0001) return 0;
    return bins[best];
}

// ------------------------------------------------- headings, formats, names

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
