// CTimeString: every observation of the project, sorted by time, with the
// four name columns and their headings, the current selection (the points
// whose four names are all selected) with the weight of each selected point,
// the per-name residual statistics of the selection, and the column formats
// of the data files. Also the editing primitives of the document: zero-point
// adjustment, subdivision into groups at time gaps, renaming, mean value,
// time span and the Nyquist estimate of the sampling.
//
// Data files (ReadFile, WriteFile, GuessFormat) and the "Data" lines of the
// project file (WritePoints, ReadPoint) live in TimeStringFile.cpp.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "core/MyString.h"
#include "core/NameTable.h"

// Which value of a point the calculations use ("data in use", also the data
// mode of spectra, DFT kernels and views).
enum {
    DataObserved = 0,
    DataAdjusted = 1,
    DataSpectralWindow = 2,    // every point counts 1.0
    DataObservedResidual = 3,  // observed - calculated
    DataAdjustedResidual = 4,  // adjusted - calculated
    DataCalculated = 5
};

// The value of a point in data mode 0..5 (any other mode reads observed).
inline double DataValue(const CDataPoint& p, int mode)
{
    switch (mode) {
    case DataAdjusted: return p.adjusted;
    case DataSpectralWindow: return 1.0;
    case DataObservedResidual: return p.observed - p.calculated;
    case DataAdjustedResidual: return p.adjusted - p.calculated;
    case DataCalculated: return p.calculated;
    default: return p.observed;
    }
}

// What one ReadFile did. A line gives a point when its time and its observed
// value could be read; every other line is dropped.
struct CReadResult {
    bool ok = false;         // the file was opened and read to its end
    int lines = 0;           // lines read
    int points = 0;          // points added
    int dropped = 0;         // lines that gave no point (lines - points)
    int droppedNoValue = 0;  // of those: time read, observed value not
    int blank = 0;           // of those: lines with nothing but blanks
    int error = -1;          // when not ok after reading began: errno, 0 for memory
};

// What the reader of a "Data" line took from it: how many of its nine
// fields (number, time, observed, adjusted, calculated, four names) it read,
// in order, up to the first it could not read.
struct CPointRead {
    int fields = 0;
    bool tooMany = false;   // more fields followed the names (lines run together)
    bool inserted = false;  // the point was inserted
    // The number and the four values were read whole, and nothing followed
    // the names.
    bool Usable() const { return fields >= 5 && !tooMany; }
};

// One (point number, position in the selected-point array) pair; the order
// in which data files list the selected points.
struct CPointNumberPair {
    int number;
    int position;
};
// -1, 0 or 1 by point number.
int ComparePointNumbers(const CPointNumberPair& a, const CPointNumberPair& b);

class CTimeString;
// Writes the selected points with the output format, in ascending point
// number, numbers with the stream's precision. False on a stream error.
bool WriteSelectedPoints(std::ostream& out, const CTimeString& ts);

class CTimeString {
public:
    CTimeString();
    ~CTimeString();
    CTimeString(const CTimeString&) = delete;
    CTimeString& operator=(const CTimeString&) = delete;

    // Removes every point and name, headings "Date", "Observatory",
    // "Observer", "Other", file names "", point counter restarted, deleted
    // column 3 with the label "deleted". Formats, data in use and the view
    // links stay.
    void Reset();
    void ClearSelection();
    void ClearHeadings();
    // Changes whenever the set of points is replaced or a file's points are
    // added (Reset, ReadFile), and only then; never the same for two such
    // sets in one process, so a view can tell new data from edits.
    unsigned long long PointsGeneration() const { return generation_; }

    // ---- selection and weights
    bool IsSelected(const CDataPoint& p);
    void ComputeWeight(CDataPoint& p);
    void UpdateSelection();
    void UpdateWeights();
    void SelectAll();
    // The i-th selected point; null outside 0 .. selected count - 1.
    CDataPoint* GetSelected(int i) const;
    // The selected points in list (time) order, GetSelectedCount() of them.
    CDataPoint* const* SelectedArray() const { return selected_.data(); }
    int GetSelectedCount() const { return static_cast<int>(selected_.size()); }
    double GetTotalWeight() const { return totalWeight_; }
    void UpdateStatistics();
    void DropUnusedNames();

    // ---- data editing
    void Adjust(int column, int fromAdjusted, int count, const int* ids, int weighted);
    void Restore();
    void Subdivide(double gap, int column, int counter, const CMyString& prefix);
    int MakeGroupName(int column, int* counter, double time, const CMyString& prefix);
    void Rename(int column, const CMyString& name);

    // ---- values
    double MeanValue(int weighted) const;
    double TimeSpan() const;
    double NyquistFrequency() const;
    int NyquistZoomStep(double& lo, double& hi) const;

    // ---- headings, formats, names
    void SetHeading(int column, const CMyString& text);
    CMyString GetHeading(int column) const;
    // Ends the process (-3, "Get Name out of Bounds...") unless 0 <= column <= 3.
    static void CheckColumn(int column);
    // The length of a name read from a file as the time string keeps it:
    // up to a NUL byte (a name cannot hold one), without the blanks before it.
    static size_t KeptNameLength(const char* word, size_t length);
    void SetInputFormat(const CMyString& text) { inputFormat_ = text; }
    CMyString GetInputFormat() const { return inputFormat_; }
    void SetOutputFormat(const CMyString& text) { outputFormat_ = text; }
    CMyString GetOutputFormat() const { return outputFormat_; }
    CMyString GetFileName() const { return fileNames_; }
    void SetFileName(const CMyString& names) { fileNames_ = names; }
    // False, changing nothing, for a column outside 0..3.
    bool SetDeleteLabel(int column, const CMyString& label);
    int GetDeleteColumn() const { return deleteColumn_; }
    CMyString GetDeleteLabel() const { return deleteLabel_; }

    // Name column 0..3 (fatal -3 otherwise).
    CNameTable& GetNameTable(int column);
    const CNameTable& GetNameTable(int column) const;

    CDataPointList& GetPoints() { return points_; }
    const CDataPointList& GetPoints() const { return points_; }
    int GetPointCount() const { return points_.count(); }

    // Data in use, 0..5 (see DataValue).
    int GetDataInUse() const { return dataInUse_; }
    void SetDataInUse(int mode) { dataInUse_ = mode; }
    // The value of a point in the data in use.
    double UsedValue(const CDataPoint& p) const { return DataValue(p, dataInUse_); }

    // The open time-string graph and table windows (set and cleared by them).
    void* GetGraphView() const { return graphView_; }
    void SetGraphView(void* view) { graphView_ = view; }
    void* GetTableView() const { return tableView_; }
    void SetTableView(void* view) { tableView_ = view; }

    // ---- data files and project lines
    // Appends the points of a data file read with the input format.
    CReadResult ReadFile(const CMyString& name);
    // Takes every point of other (read into it, for instance, so that a
    // failed read never touches this one) with its numbers and names, and
    // other's file names; other is left without points. Meant for a time
    // string that was just reset.
    void TakePointsOf(CTimeString& other);
    // Writes the selected points with the output format; false when the file
    // cannot be opened or written completely.
    bool WriteFile(const CMyString& name) const;
    // "NOFILE" when the file cannot be opened for reading, otherwise "to".
    CMyString GuessFormat(const CMyString& name) const;
    // Whether lines read with the format can give points at all: a line
    // needs a time (t) and what gives its observed value (o, or r with the
    // calculated value from c, or from a and R). With any other format
    // every line of every file is dropped.
    static bool FormatCanGivePoints(const CMyString& format);
    // The warning for a format that cannot give points.
    static const char* NoPointFormatText();
    // One line per point: prefix, number, time, observed, adjusted,
    // calculated, four names; tab-separated, 15 significant digits.
    void WritePoints(std::ostream& out, const char* prefix) const;
    // Reads the rest of one "Data" line (prefix already consumed) and
    // inserts the point. False when the line lacked fields (the point is
    // inserted all the same, as far as it was read); false, inserting
    // nothing, when the stream has no line left.
    bool ReadPoint(std::istream& in);
    bool ReadPoint(const std::string& rest);
    // The same, but the point (and its names) is inserted only when the line
    // is usable (CPointRead::Usable); says what it read.
    CPointRead ReadPointChecked(const std::string& rest);

private:
    class EntryIndex;
    struct Index;
    void RebuildSelection(Index& index);
    CPointRead ParsePoint(const std::string& rest, bool checked);

    CDataPointList points_;
    CNameTable names_[4];
    std::vector<CDataPoint*> selected_;
    CMyString fileNames_;
    CMyString inputFormat_;
    CMyString outputFormat_;
    int dataInUse_ = 0;
    CMyString headings_[4];
    double totalWeight_ = 0.0;
    void* graphView_ = nullptr;
    void* tableView_ = nullptr;
    int deleteColumn_ = 3;
    CMyString deleteLabel_;
    unsigned long long generation_ = 0;
    void NewGeneration();
};
