// Amplitude spectra: the frequency/amplitude points of one calculation,
// its parameters and its highest peak, the spectrum file and the body of a
// "[Fourier]" section of the project file.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "core/FourierBlock.h"
#include "core/Frequency.h"
#include "core/List.h"
#include "core/MyString.h"

class CTimeString;
class CFourierGraph;
class CFourierTable;

struct CFourierPoint {
    double frequency = 0.0;
    double amplitude = 0.0;

    CFourierPoint() = default;
    CFourierPoint(double f, double a) : frequency(f), amplitude(a) {}
};

// True exactly when b's frequency is greater than a's.
bool PointFrequencyLess(const CFourierPoint& a, const CFourierPoint& b);

class CFourierPointList : public CSortedList<CFourierPoint> {
public:
    ~CFourierPointList() override;
    bool IsLess(const CFourierPoint& a, const CFourierPoint& b) const override;
    // A frequency that is not a number has no place in the order.
    bool IsOrdered(const CFourierPoint& p) const override;
};

class CFourier : public CFourierPointList {
public:
    CFourier(const CMyString& title, double from, double to, int stepQuality, double step, int dataMode, int peaksOnly,
             int useWeights);
    ~CFourier() override;

    void SetTitle(const CMyString& title) { title_ = title; }
    CMyString GetTitle() const { return title_; }
    // Negative values become 0.0.
    void SetFrom(double x);
    // Values below From become From + 1.0.
    void SetTo(double x);
    double GetFrom() const { return from_; }
    double GetTo() const { return to_; }
    double GetStep() const { return step_; }
    int GetStepQuality() const { return stepQuality_; }
    int GetDataMode() const { return dataMode_; }
    int GetPeaksOnly() const { return peaksOnly_; }
    int GetUseWeights() const { return useWeights_; }
    // The highest peak: frequency 0, amplitude 0, phase 0 until a point with
    // a larger amplitude arrives; a peak found among the points has the
    // point's frequency and amplitude and phase 99.0.
    const CFrequency& GetPeak() const { return peak_; }

    // Inserts the point in ascending frequency (before points of equal
    // frequency) and updates the peak. Fatal once the spectrum is frozen.
    void AddPoint(const CFourierPoint& point);
    // Freezes the spectrum: the points move from the list into the array.
    // A frozen spectrum stays as it is.
    void Compact();
    bool IsCompact() const { return frozen_; }

    // Number of points and point i (fatal outside 0..count-1), whether the
    // spectrum is frozen or still filling.
    int GetPointCount() const;
    const CFourierPoint& GetPoint(int i) const;
    // The points as one array in ascending frequency (GetPointCount of
    // them) once the spectrum is frozen; null while it is still filling.
    const CFourierPoint* FrozenPoints() const { return frozen_ ? points_.data() : nullptr; }

    void SetGraphWindow(CFourierGraph* w) { graph_ = w; }
    CFourierGraph* GetGraphWindow() const { return graph_; }
    void SetTableWindow(CFourierTable* w) { table_ = w; }
    CFourierTable* GetTableWindow() const { return table_; }

    // The spectrum file: "frequency<TAB>amplitude" lines, 15 digits.
    std::ostream& WritePoints(std::ostream& os) const;
    // Body of a "[Fourier]" section. The header numbers take the stream's
    // precision of the moment; the stream is left at precision 12.
    std::ostream& WriteBody(std::ostream& os) const;
    // Reads body lines until the next line that starts with '[' (left
    // unread) or the end of the input, then freezes the spectrum. A line
    // with a number that cannot be read (or is not finite) is skipped with
    // a diagnostic; the stream is never left failed by the reader.
    std::istream& ReadBody(std::istream& is);
    // Lines the last ReadBody skipped because a number could not be read.
    int SkippedLines() const { return skippedLines_; }

    // Fills this new, empty spectrum from the selected points of the time
    // string and freezes it (also after a cancel). Refused input computes
    // nothing; the status tells the caller which.
    SpectrumStatus ComputeSpectrum(CTimeString& timeString, double zeroPoint);
    // The same on plain arrays of times and coefficients (the data values
    // already reduced and normalised).
    SpectrumStatus ComputeSpectrum(const DftPoints& points);

private:
    void UpdatePeak(const CFourierPoint& point);
    // Appends a point of ascending frequency while the spectrum is being
    // computed (the list is bypassed; Compact takes the buffer as it is).
    void AppendComputed(const CFourierPoint& point);
    bool ApplyBodyLine(const std::string& line);
    // A point of a [Fourier] section: straight into the array while the
    // spectrum holds no list points (Compact puts the array in order).
    void AddReadPoint(const CFourierPoint& point);

    CMyString title_;
    double from_ = 0.0;
    double to_ = 0.0;
    double step_ = 0.0;
    int stepQuality_ = 0;
    int dataMode_ = 0;
    int peaksOnly_ = 0;
    int skippedLines_ = 0;
    CFrequency peak_;
    CFourierGraph* graph_ = nullptr;
    CFourierTable* table_ = nullptr;
    int useWeights_ = 0;
    bool frozen_ = false;
    bool readOutOfOrder_ = false;  // a point read went below the one before
    // The frozen points; while computing, the points emitted so far.
    std::vector<CFourierPoint> points_;
};

// frequency, TAB, amplitude with the stream's precision; no line end.
void WriteFourierPoint(std::ostream& os, const CFourierPoint& p);
// Reads the rest of the current line as "frequency amplitude" (defaults
// 0.0 and 1.0 for numbers that are missing). False, with the defaults
// kept for what was not read, when a number is missing, unreadable or not
// finite. The stream is not left failed.
bool ReadFourierPoint(std::istream& is, CFourierPoint& p);
// The same on a text.
bool ParseFourierPoint(const char* text, CFourierPoint& p);
