/*
 * Keeps one column of names in a sorted list that holds the entries, with two hash maps and a
 * last-hit pointer that point into it. Adding, renaming or removing an entry must therefore change
 * the list, both maps and the last-hit pointer together, or a later lookup follows a dead pointer.
 * Residuals enter an entry as running sums, and the means and sigmas are worked out from those
 * sums when asked for. The data points here share one running counter for their numbers.
 */
#include "core/NameTable.h"

#include <cmath>

#include "core/Fatal.h"

namespace {
int g_pointCounter = 0;
}

CDataPoint::CDataPoint(double t, double obs, double adj, double calc, int id0, int id1, int id2, int id3, int num)
    : time(t), observed(obs), adjusted(adj), calculated(calc), weight(1.0), ids{id0, id1, id2, id3}
{
    // The counter moves on even when a given number wins: at 5 with num 12 the point is 12 and the
    // counter 6.
    number = g_pointCounter++;
    if (num != 0) number = num;
    // The negated test also catches NaN, which a plain adj <= -100.0 would let through.
    if (!(adj > -100.0)) adjusted = observed;
}

CDataPoint::CDataPoint(bool resetCounter)
    : time(0.0), observed(0.0), adjusted(0.0), calculated(0.0), weight(1.0), ids{0, 0, 0, 0}
{
    // The reset comes before the number is taken, so this point gets 0 and the next one 1.
    if (resetCounter) g_pointCounter = 0;
    number = g_pointCounter++;
}

int CDataPoint::PointCounter() { return g_pointCounter; }
void CDataPoint::ResetPointCounter() { g_pointCounter = 0; }
void CDataPoint::SetPointCounter(int value) { g_pointCounter = value; }

bool PointTimeLess(const CDataPoint& a, const CDataPoint& b) { return b.time > a.time; }

// NaN is neither before nor after any time, so such a point has no place in the sort order.
bool CDataPointList::IsOrdered(const CDataPoint& p) const { return !std::isnan(p.time); }

CNameEntry::CNameEntry(int i, const CMyString& nm) : id(i), selected(0), savedSelected(0), weight(1.0)
{
    SetName(nm);
    ResetStatistics();
}

// A copy starts unselected; Rename carries both selection flags over by hand.
CNameEntry::CNameEntry(const CNameEntry& o)
    : id(o.id),
      selected(0),
      savedSelected(0),
      sumRo(o.sumRo),
      sumRa(o.sumRa),
      sumRo2(o.sumRo2),
      sumRa2(o.sumRa2),
      n(o.n),
      sumWRo(o.sumWRo),
      sumWRa(o.sumWRa),
      sumWRo2(o.sumWRo2),
      sumWRa2(o.sumWRa2),
      sumW(o.sumW),
      weight(o.weight)
{
    SetName(o.name);
}

void CNameEntry::SetName(const CMyString& text)
{
    if (text.Length() == 0)
        name = "unknown";
    else
        name = text;
}

void CNameEntry::ResetStatistics()
{
    sumRo = sumRa = sumRo2 = sumRa2 = 0.0;
    n = 0;
    sumWRo = sumWRa = sumWRo2 = sumWRa2 = 0.0;
    sumW = 0.0;
}

void CNameEntry::Accumulate(double ro, double ra, double w)
{
    sumRo += ro;
    sumRo2 += ro * ro;
    sumRa += ra;
    n += 1;
    sumRa2 += ra * ra;
    sumWRo += w * ro;
    sumWRo2 += ro * (w * ro);
    sumWRa += w * ra;
    sumWRa2 += ra * (w * ra);
    sumW += w;
}

double CNameEntry::MeanObserved() const { return n > 0 ? sumRo / n : 0.0; }
double CNameEntry::MeanAdjusted() const { return n > 0 ? sumRa / n : 0.0; }
// Root mean square about zero, not scatter about the mean: residuals 3 and 4 give sqrt(25 / 2),
// about 3.54.
double CNameEntry::SigmaObserved() const { return n > 0 ? std::sqrt(sumRo2 / n) : 0.0; }
double CNameEntry::SigmaAdjusted() const { return n > 0 ? std::sqrt(sumRa2 / n) : 0.0; }
double CNameEntry::WeightedMeanObserved() const { return sumW > 0 ? sumWRo / sumW : 0.0; }
double CNameEntry::WeightedMeanAdjusted() const { return sumW > 0 ? sumWRa / sumW : 0.0; }
double CNameEntry::WeightedSigmaObserved() const { return sumW > 0 ? std::sqrt(sumWRo2 / sumW) : 0.0; }
double CNameEntry::WeightedSigmaAdjusted() const { return sumW > 0 ? std::sqrt(sumWRa2 / sumW) : 0.0; }

CNameTable::CNameTable() : nextId(-1), lastFound(nullptr) { Reset(); }

CNameTable::~CNameTable() { entries.removeall(); }

void CNameTable::Reset()
{
    entries.removeall();
    byName.clear();
    byId.clear();
    // Must be null before FindOrAdd below, which would otherwise compare with a removed entry. The
    // "unknown" entry then gets ID 0.
    lastFound = nullptr;
    nextId = -1;
    FindOrAdd(CMyString(""));
}

int CNameTable::FindOrAdd(const CMyString& given)
{
    CMyString name = given.Length() == 0 ? CMyString("unknown") : given;
    if (lastFound && lastFound->name.Compare(name) == 0) return lastFound->id;
    auto it = byName.find(name.Str());
    if (it != byName.end()) {
        lastFound = it->second;
        return lastFound->id;
    }
    // IDs only grow until Reset, so the ID of a removed entry is not handed out again.
    nextId = nextId + 1;
    CNameEntry* stored = entries.addsorted(CNameEntry(nextId, name));
    byName.emplace(stored->name.Str(), stored);
    byId.emplace(stored->id, stored);
    return nextId;
}

CNameEntry* CNameTable::FindById(int id)
{
    if (lastFound && lastFound->id == id) return lastFound;
    auto it = byId.find(id);
    if (it == byId.end()) return nullptr;
    lastFound = it->second;
    return lastFound;
}

CNameEntry& CNameTable::GetById(int id)
{
    CNameEntry* e = FindById(id);
    if (!e) {
        lastFound = nullptr;
        FatalExit(-1, "index " + std::to_string(id) + " was not found... quitting...");
    }
    return *e;
}

// Unlike FindOrAdd this neither adds a name nor moves the last-hit pointer.
int CNameTable::FindName(const CMyString& given) const
{
    CMyString name = given.Length() == 0 ? CMyString("unknown") : given;
    auto it = byName.find(name.Str());
    return it == byName.end() ? -1 : it->second->id;
}

// Takes a position in the list, not an ID; adding, renaming or removing an entry can shift it.
CNameEntry& CNameTable::GetAt(int i)
{
    if (i < 0 || i >= entries.count()) FatalExit(-4, "index " + std::to_string(i) + " is out of bounds...");
    return *entries.entry(i);
}

int CNameTable::Rename(int id, const CMyString& given)
{
    CNameEntry& entry = GetById(id);
    CMyString name = given.Length() == 0 ? CMyString("unknown") : given;
    auto it = byName.find(name.Str());
    // Also taken when the entry already has this name, which returns its own ID.
    if (it != byName.end()) return it->second->id;
    // The copy and the two flags are taken first, because removeif ends the life of what entry
    // refers to.
    CNameEntry moved(entry);
    moved.SetName(name);
    int selected = entry.selected, savedSelected = entry.savedSelected;
    const CNameEntry* old = &entry;
    byName.erase(entry.name.Str());
    byId.erase(id);
    lastFound = nullptr;
    // Matches by address, so exactly this one entry goes.
    entries.removeif([old](const CNameEntry& e) { return &e == old; });
    CNameEntry* stored = entries.addsorted(moved);
    stored->selected = selected;
    stored->savedSelected = savedSelected;
    byName.emplace(stored->name.Str(), stored);
    byId.emplace(stored->id, stored);
    return id;
}

void CNameTable::RemoveUnused()
{
    // One pass; the result is that of rescanning from the start after every
    // removal.
    entries.removeif([this](const CNameEntry& e) {
        if (e.n != 0) return false;
        // The predicate also unhooks the entry from the cache and both maps while its name and ID
        // can still be read. Even "unknown" goes when it has no points.
        if (lastFound == &e) lastFound = nullptr;
        byName.erase(e.name.Str());
        byId.erase(e.id);
        return true;
    });
}

void CNameTable::SaveSelection()
{
    entries.forEach([](CNameEntry& e) { e.savedSelected = e.selected; });
}

void CNameTable::RestoreSelection()
{
    entries.forEach([](CNameEntry& e) { e.selected = e.savedSelected; });
}

int CNameTable::CountUsed() const
{
    int c = 0;
    entries.forEach([&c](const CNameEntry& e) { c += e.n > 0; });
    return c;
}

// Gives 0 when no entry has points, which cannot be told from ID 0 being the highest used.
int CNameTable::MaxUsedId() const
{
    int m = 0;
    bool any = false;
    entries.forEach([&](const CNameEntry& e) {
        if (e.n > 0 && (!any || e.id > m)) {
            m = e.id;
            any = true;
        }
    });
    return any ? m : 0;
}

void CNameTable::ResetStatistics()
{
    entries.forEach([](CNameEntry& e) { e.ResetStatistics(); });
}
