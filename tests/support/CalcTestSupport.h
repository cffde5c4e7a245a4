// Helpers for the tests of the document's calculations: a scripted project
// loaded with generated data and reference amplitudes computed directly
// from the definition of the DFT.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/NumText.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/ProjectHarness.h"
#include "tests/support/ReferenceDft.h"

namespace calctest {

constexpr long double kTau = 6.283185307179586476925286766559L;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The zero-point question of a Fourier ("Fourier analysis") or noise
// ("Noise calculation") calculation for the mean of the data.
inline std::string ZeroPointQuestion(const char* calculation, double mean)
{
    return std::string(calculation) +
           " requires that the data\nnot contain a zero point shift.\n"
           "Otherwise additional features centered\nat frequency 0.0 will appear.\n"
           "These features may even dominate\nthe whole frequency spectrum.\n\n"
           "Do you want to subtract the\naverage zero point of " +
           FormatG(mean, 9) + " ?";
}

// One line of a data file in the format "to1234".
struct Row {
    double t;
    double y;
    const char* names;  // four names separated by blanks
};

inline std::string DataText(const std::vector<Row>& rows)
{
    std::string text;
    for (const Row& r : rows) text += FormatG(r.t, 17) + " " + FormatG(r.y, 17) + " " + r.names + "\n";
    return text;
}

// Observed y = 5 + 0.8 sin(2 pi (1.3 t + 0.2)) plus a fixed wobble, at
// uneven times; names: column 0 "A" for the first half and "B" for the
// second, column 1 alternating "x" and "y".
inline std::vector<Row> SineRows(int n = 40)
{
    std::vector<Row> rows;
    for (int i = 0; i < n; i++) {
        double t = 0.37 * i + 0.05 * std::sin(1.7 * i);
        double y = 5.0 + 0.8 * std::sin(6.283185307179586 * (1.3 * t + 0.2)) + 0.03 * std::sin(7.77 * i * i);
        const char* names = i < n / 2 ? (i % 2 ? "A y o1 p" : "A x o1 p") : (i % 2 ? "B y o1 p" : "B x o1 p");
        rows.push_back({t, y, names});
    }
    return rows;
}

// A scripted project with the rows loaded and every name selected; the
// log, the records and the pending selection summary are cleared.
class CalcProject : public ::testing::Test {
protected:
    void Load(const std::vector<Row>& rows)
    {
        ASSERT_TRUE(LoadData(p, dir, DataText(rows)));
        std::ostringstream sink;
        p.WriteSelectionSummary(sink);
        p.ClearRecords();
        p.SetChanged(0);
    }
    CTimeString& Ts() { return p.GetTimeString(); }
    CPeriod& Period() { return p.GetPeriod(); }
    // Gives a name a weight and recomputes the weights of the selection.
    void SetWeight(int column, const char* name, double weight)
    {
        Ts().GetNameTable(column).GetById(NameId(p, column, name)).SetWeight(weight);
        Ts().UpdateSelection();
    }
    void SetFrequency(int i, double f, double a, double ph, int active = 1)
    {
        CFrequency* r = Period().Get(i);
        r->frequency = f;
        r->amplitude = a;
        r->phase = ph;
        r->active = active;
    }

    CScriptedProject p;
    CTempDir dir;
};

// The value of a selected point in data mode 0..4.
inline long double ModeValue(const CDataPoint& d, int mode) { return DataValue(d, mode); }

// The amplitude of the selected points at frequency f, straight from the
// definition: 2/N |sum a_k exp(i 2 pi f t_k)| with a_k = value - zero
// point (mode 2: 1/2 each), weighted and divided by the total weight with
// weights.
inline double DirectAmplitude(const CTimeString& ts, double f, double zeroPoint, int mode, int weights)
{
    std::vector<RefPoint> pts;
    long double norm = 0.0L;
    for (int k = 0; k < ts.GetSelectedCount(); k++) {
        const CDataPoint& d = *ts.GetSelected(k);
        long double w = weights ? d.weight : 1.0L;
        long double a = mode == 2 ? 0.5L : ModeValue(d, mode) - zeroPoint;
        pts.push_back({d.time, w * a});
        norm += w;
    }
    return static_cast<double>(2.0L / norm * ReferenceAmplitude(pts, f));
}

// The mean of the direct amplitudes over a grid.
inline double DirectMean(const CTimeString& ts, const std::vector<double>& grid, double zeroPoint, int mode,
                         int weights)
{
    long double sum = 0.0L;
    for (double f : grid) sum += DirectAmplitude(ts, f, zeroPoint, mode, weights);
    return static_cast<double>(sum / grid.size());
}

// The log entries of a normalised log: the text after each "\nOn: <date>\n".
inline std::vector<std::string> Entries(const std::string& normalizedLog)
{
    std::vector<std::string> entries;
    const std::string head = "\nOn: <date>\n";
    size_t pos = normalizedLog.find(head);
    while (pos != std::string::npos) {
        size_t start = pos + head.size();
        size_t next = normalizedLog.find(head, start);
        entries.push_back(normalizedLog.substr(start, next == std::string::npos ? std::string::npos : next - start));
        pos = next;
    }
    return entries;
}

}  // namespace calctest
