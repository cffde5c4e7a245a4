#include "core/TimeString.h"

#include <atomic>
#include <cmath>
#include <unordered_map>

#include "core/Fatal.h"
#include "core/NumText.h"

// The entries of one name table by ID, for one walk over the points during
// which no name is added or removed. IDs are handed out densely, so a plain
// array serves unless many IDs have been used up and freed (repeated
// subdivisions); then a hash map keeps the memory linear in the names.
// Building it walks the table once (the entries lie in name order, not in
// memory order, so each walk costs) and hands every entry to visit.
class CTimeString::EntryIndex {
public:
    template <class Visit>
    EntryIndex(CNameTable& table, Visit visit) : table_(table)
    {
        std::vector<CNameEntry*> all;
        all.reserve(static_cast<size_t>(table.Count()));
        int maxId = -1;
        table.ForEach([&](CNameEntry& e) {
            visit(e);
            all.push_back(&e);
            if (e.id > maxId) maxId = e.id;
        });
        const size_t n = all.size();
        dense_ = maxId >= 0 && static_cast<size_t>(maxId) <= 4 * n + 1024;
        if (dense_) {
            byPos_.assign(static_cast<size_t>(maxId) + 1, nullptr);
            for (CNameEntry* e : all)
                if (e->id >= 0) byPos_[static_cast<size_t>(e->id)] = e;
        } else {
            byId_.reserve(n);
            for (CNameEntry* e : all) byId_.emplace(e->id, e);
        }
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
    template <class Visit>
    Index(CNameTable* t, Visit visit)
        : col{EntryIndex(t[0], visit), EntryIndex(t[1], visit), EntryIndex(t[2], visit), EntryIndex(t[3], visit)}
    {
    }
    explicit Index(CNameTable* t) : Index(t, [](CNameEntry&) {}) {}
    EntryIndex col[4];

    // The entries of the point's four names.
    void Entries(const CDataPoint& p, CNameEntry* e[4])
    {
        for (int c = 0; c < 4; ++c) e[c] = &col[c][p.ids[c]];
    }
    // The same while the names are selected, columns 0 to 3; false at the
    // first unselected one (the later ones are not looked up).
    bool SelectedEntries(const CDataPoint& p, CNameEntry* e[4])
    {
        for (int c = 0; c < 4; ++c) {
            e[c] = &col[c][p.ids[c]];
            if (!e[c]->selected) return false;
        }
        return true;
    }
    static double Weight(CNameEntry* const e[4])
    {
        double w = 1.0;
        for (int c = 0; c < 4; ++c) w *= e[c]->weight;
        return w;
    }
    static void Accumulate(CNameEntry* const e[4], const CDataPoint& p)
    {
        const double ro = p.observed - p.calculated;
        const double ra = p.adjusted - p.calculated;
        for (int c = 0; c < 4; ++c) e[c]->Accumulate(ro, ra, p.weight);
    }
};

CTimeString::CTimeString() : inputFormat_("to1234"), outputFormat_("to1234")
{
    ClearHeadings();
    Reset();
}

CTimeString::~CTimeString() { Reset(); }

void CTimeString::NewGeneration()
{
    static std::atomic<unsigned long long> last{0};
    generation_ = ++last;
}

void CTimeString::Reset()
{
    NewGeneration();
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
    Index index(names_, [](CNameEntry& e) { e.ResetStatistics(); });
    RebuildSelection(index);
}

void CTimeString::RebuildSelection(Index& index)
{
    // One walk: the selected points in list order, their weights, the
    // statistics of their names (reset while the index was built) and the
    // total weight, each summed in list order.
    ClearSelection();
    double total = 0.0;
    points_.forEach([&](CDataPoint& p) {
        CNameEntry* e[4];
        if (!index.SelectedEntries(p, e)) return;
        selected_.push_back(&p);
        p.weight = Index::Weight(e);
        Index::Accumulate(e, p);
        total += p.weight;
    });
    totalWeight_ = total;
}

void CTimeString::UpdateWeights()
{
    Index index(names_);
    double total = 0.0;
    for (CDataPoint* p : selected_) {
        CNameEntry* e[4];
        index.Entries(*p, e);
        p->weight = Index::Weight(e);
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
    Index index(names_, [](CNameEntry& e) { e.ResetStatistics(); });
    for (const CDataPoint* p : selected_) {
        CNameEntry* e[4];
        index.Entries(*p, e);
        Index::Accumulate(e, *p);
    }
}

void CTimeString::DropUnusedNames()
{
    // With every name selected every point counts: each point gets its
    // weight, and a name that no point carries keeps a count of 0. The
    // statistics of the real selection follow below.
    {
        Index index(names_, [](CNameEntry& e) {
            e.savedSelected = e.selected;
            e.selected = 1;
            e.ResetStatistics();
        });
        points_.forEach([&](CDataPoint& p) {
            CNameEntry* e[4];
            index.Entries(p, e);
            p.weight = Index::Weight(e);
            for (int c = 0; c < 4; ++c) ++e[c]->n;
        });
    }
    for (auto& t : names_) t.RemoveUnused();
    Index index(names_, [](CNameEntry& e) {
        e.selected = e.savedSelected;
        e.ResetStatistics();
    });
    RebuildSelection(index);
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
            // Means of huge values can overflow; an adjusted value that is
            // not a finite number would be lost on the next save.
            const double v = fromAdjusted ? p->adjusted - m : p->observed - m;
            if (std::isfinite(v)) p->adjusted = v;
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
