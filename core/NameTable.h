// Observations (CDataPoint) and the names of one name column (CNameTable of
// CNameEntry) with IDs, weights, selection flags and residual statistics.
#pragma once
#include <string>
#include <unordered_map>

#include "core/List.h"
#include "core/MyString.h"

class CDataPoint {
public:
    // Takes the running point counter (then increments it); a non-zero
    // number replaces it. Adjusted <= -100 (or not a number) means "equal to
    // the observed value".
    CDataPoint(double time, double observed, double adjusted, double calculated, int id0, int id1, int id2, int id3,
               int number = 0);
    explicit CDataPoint(bool resetCounter = false);

    double GetTime() const { return time; }
    double GetObserved() const { return observed; }
    double GetAdjusted() const { return adjusted; }
    double GetCalculated() const { return calculated; }
    double GetWeight() const { return weight; }
    int GetIdName(int column) const { return ids[column & 3]; }
    int GetNumber() const { return number; }

    static int PointCounter();
    static void ResetPointCounter();
    // Puts the counter back where it was (a read that was not taken).
    static void SetPointCounter(int value);

    double time;
    double observed;
    double adjusted;
    double calculated;
    double weight;
    int ids[4];
    int number;
};

bool PointTimeLess(const CDataPoint& a, const CDataPoint& b);

class CDataPointList : public CSortedList<CDataPoint> {
public:
    ~CDataPointList() override { removeall(); }
    bool IsLess(const CDataPoint& a, const CDataPoint& b) const override { return PointTimeLess(a, b); }
    bool IsOrdered(const CDataPoint& p) const override;
};

class CNameEntry {
public:
    CNameEntry(int id, const CMyString& name);
    CNameEntry(const CNameEntry& other);
    CNameEntry& operator=(const CNameEntry&) = delete;

    void SetName(const CMyString& text);
    CMyString GetName() const { return name; }
    const char* GetNameText() const { return name.GetText(); }
    int GetId() const { return id; }

    int GetSelected() const { return selected; }
    void SetSelected(int s) { selected = s; }
    double GetWeight() const { return weight; }
    void SetWeight(double w) { weight = w; }
    int GetPoints() const { return n; }

    void ResetStatistics();
    void Accumulate(double ro, double ra, double w);
    double MeanObserved() const;
    double MeanAdjusted() const;
    double SigmaObserved() const;
    double SigmaAdjusted() const;
    double WeightedMeanObserved() const;
    double WeightedMeanAdjusted() const;
    double WeightedSigmaObserved() const;
    double WeightedSigmaAdjusted() const;

    CMyString name;
    int id;
    int selected;
    int savedSelected;
    double sumRo, sumRa, sumRo2, sumRa2;
    int n;
    double sumWRo, sumWRa, sumWRo2, sumWRa2;
    double sumW;
    double weight;
};

class CNameEntryList : public CSortedList<CNameEntry> {
public:
    ~CNameEntryList() override { removeall(); }
    bool IsLess(const CNameEntry& a, const CNameEntry& b) const override { return a.name.Compare(b.name) < 0; }
};

class CNameTable {
public:
    CNameTable();
    ~CNameTable();
    CNameTable(const CNameTable&) = delete;
    CNameTable& operator=(const CNameTable&) = delete;

    void Reset();
    int FindOrAdd(const CMyString& name);
    // Fatal (-1) when no entry has the ID.
    CNameEntry& GetById(int id);
    // The entry with the ID, or null.
    CNameEntry* FindById(int id);
    // The ID of an existing name, or -1.
    int FindName(const CMyString& name) const;
    // Fatal (-4) outside 0 .. Count()-1.
    CNameEntry& GetAt(int i);
    // Gives the entry with the ID the name ("" means "unknown") and keeps
    // the table sorted; flags, weight and statistics stay. When another
    // entry has the name already nothing changes and its ID is returned
    // (the caller merges); otherwise the ID given. Fatal (-1) for a
    // missing ID.
    int Rename(int id, const CMyString& name);
    int Count() const { return entries.count(); }
    void RemoveUnused();
    void SaveSelection();
    void RestoreSelection();
    int CountUsed() const;
    int MaxUsedId() const;
    void ResetStatistics();

    template <class F>
    void ForEach(F f)
    {
        entries.forEach(f);
    }

private:
    CNameEntryList entries;
    int nextId;
    CNameEntry* lastFound;
    std::unordered_map<std::string, CNameEntry*> byName;
    std::unordered_map<int, CNameEntry*> byId;
};
