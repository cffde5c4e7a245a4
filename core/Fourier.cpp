#include "core/Fourier.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iostream>

#include "core/Fatal.h"
#include "core/Files.h"
#include "core/NumText.h"
#include "core/Progress.h"
#include "core/TextFields.h"

namespace {

// A title as one line of text: control characters become spaces.
std::string TitleLine(const CMyString& title)
{
    std::string s = title.Str();
    for (char& c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = ' ';
    }
    // The reader skips the blanks before the title: none are written.
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return s.substr(b);
}

void SkippedLine(const std::string& line)
{
    std::cerr << "Skipped an unreadable line in a [Fourier] section: " << VisibleText(line) << std::endl;
}

int StreamPrecision(const std::ostream& os) { return static_cast<int>(os.precision()); }

}  // namespace

bool PointFrequencyLess(const CFourierPoint& a, const CFourierPoint& b) { return b.frequency > a.frequency; }

CFourierPointList::~CFourierPointList() { removeall(); }

bool CFourierPointList::IsLess(const CFourierPoint& a, const CFourierPoint& b) const
{
    return PointFrequencyLess(a, b);
}

bool CFourierPointList::IsOrdered(const CFourierPoint& p) const { return !std::isnan(p.frequency); }

CFourier::CFourier(const CMyString& title, double from, double to, int stepQuality, double step, int dataMode,
                   int peaksOnly, int useWeights)
    : step_(step), stepQuality_(stepQuality), dataMode_(dataMode), peaksOnly_(peaksOnly), useWeights_(useWeights)
{
    SetTitle(title);
    SetFrom(from);
    SetTo(to);
}

CFourier::~CFourier() = default;

void CFourier::SetFrom(double x)
{
    from_ = x < 0.0 ? 0.0 : x;
    // To never lies below From: a From raised past it moves To as SetTo would.
    if (to_ < from_) to_ = from_ + 1.0;
}

void CFourier::SetTo(double x) { to_ = x < from_ ? from_ + 1.0 : x; }

void CFourier::UpdatePeak(const CFourierPoint& point)
{
    if (peak_.amplitude < point.amplitude) {
        CFrequencyVar found(point.frequency, point.amplitude, 99.0);
        peak_.Assign(found);
    }
}

void CFourier::AddPoint(const CFourierPoint& point)
{
    if (frozen_) FatalExit(-1, "You cannot add new points...");
    addsorted(point);
    UpdatePeak(point);
}

void CFourier::AppendComputed(const CFourierPoint& point)
{
    if (frozen_) FatalExit(-1, "You cannot add new points...");
    points_.push_back(point);
    UpdatePeak(point);
}

void CFourier::AddReadPoint(const CFourierPoint& point)
{
    if (frozen_ || count() > 0) {
        AddPoint(point);
        return;
    }
    if (!points_.empty() && !PointFrequencyLess(points_.back(), point)) readOutOfOrder_ = true;
    points_.push_back(point);
    UpdatePeak(point);
}

void CFourier::Compact()
{
    if (frozen_) return;
    if (count() > 0) {
        // Points computed (or read) into the buffer join the list first, in
        // the order they came, so that the array is the one ordered
        // sequence of both.
        for (const CFourierPoint& p : points_) addsorted(p);
        points_.clear();
        points_.reserve(count());
        forEach([this](const CFourierPoint& p) { points_.push_back(p); });
        removeall();
    } else if (readOutOfOrder_) {
        // The order the list gives: ascending, and points of equal
        // frequency in the reverse order of their reading.
        std::reverse(points_.begin(), points_.end());
        std::stable_sort(points_.begin(), points_.end(), PointFrequencyLess);
    }
    readOutOfOrder_ = false;
    if (points_.capacity() > points_.size() + points_.size() / 4) points_.shrink_to_fit();
    frozen_ = true;
}

int CFourier::GetPointCount() const
{
    if (frozen_ || !points_.empty()) return static_cast<int>(points_.size());
    return count();
}

const CFourierPoint& CFourier::GetPoint(int i) const
{
    const int n = GetPointCount();
    if (i < 0 || i >= n)
        FatalExit(255, "List: " + std::to_string(i) + " is not in range of:[O," + std::to_string(n) +
                           "] when calling entry()");
    if (frozen_ || !points_.empty()) return points_[static_cast<size_t>(i)];
    return *entry(i);
}

void WriteFourierPoint(std::ostream& os, const CFourierPoint& p)
{
    int prec = StreamPrecision(os);
    os << FormatG(p.frequency, prec) << '\t' << FormatG(p.amplitude, prec);
}

bool ParseFourierPoint(const char* text, CFourierPoint& p)
{
    p.frequency = 0.0;
    p.amplitude = 1.0;
    double f, a;
    // Each number a whole field.
    CFieldReader in(text, text + std::strlen(text), FieldMode::Blanks);
    if (!in.Number(&f)) return false;
    p.frequency = f;
    if (!in.Number(&a)) return false;
    p.amplitude = a;
    return true;
}

bool ReadFourierPoint(std::istream& is, CFourierPoint& p)
{
    std::string line;
    if (!ReadLine(is, line)) {
        is.clear(is.rdstate() & ~std::ios::failbit);
        p = CFourierPoint(0.0, 1.0);
        return false;
    }
    return ParseFourierPoint(line.c_str(), p);
}

std::ostream& CFourier::WritePoints(std::ostream& os) const
{
    std::streamsize old = os.precision(15);
    for (int i = 0, n = GetPointCount(); i < n; ++i) {
        WriteFourierPoint(os, GetPoint(i));
        os << '\n';
    }
    os.precision(old);
    return os;
}

std::ostream& CFourier::WriteBody(std::ostream& os) const
{
    int prec = StreamPrecision(os);
    os << "Title=\t" << TitleLine(title_) << "\nFrom=\t" << FormatG(from_, prec) << "\nTo=\t" << FormatG(to_, prec)
       << "\nStepping=\t" << std::to_string(stepQuality_) << '\t' << FormatG(step_, prec) << "\nMode=\t"
       << std::to_string(dataMode_) << "\nCompact=\t" << std::to_string(peaksOnly_) << '\n';
    os.precision(12);
    for (int i = 0, n = GetPointCount(); i < n; ++i) {
        os << "Point\t";
        WriteFourierPoint(os, GetPoint(i));
        os << '\n';
    }
    return os;
}

// One body line; false when it was skipped for an unreadable number.
bool CFourier::ApplyBodyLine(const std::string& line)
{
    size_t b = 0;
    while (b < line.size() && IsBlank(line[b])) ++b;
    size_t e = b;
    while (e < line.size() && !IsBlank(line[e])) ++e;
    const std::string word = line.substr(b, e - b);
    const char* rest = line.c_str() + e;
    // The numbers of a keyword line, each a whole field.
    CFieldReader in(rest, line.c_str() + line.size(), FieldMode::Blanks);
    double x;
    int q;
    if (EqualsIgnoringCase(word, "Title=")) {
        while (*rest && IsBlank(*rest)) ++rest;
        SetTitle(CMyString(rest));
    } else if (EqualsIgnoringCase(word, "From=")) {
        if (!in.Number(&x)) return false;
        SetFrom(x);
    } else if (EqualsIgnoringCase(word, "To=")) {
        if (!in.Number(&x)) return false;
        SetTo(x);
    } else if (EqualsIgnoringCase(word, "Stepping=")) {
        if (!in.Integer(&q) || !in.Number(&x)) return false;
        stepQuality_ = q;
        step_ = x;
    } else if (EqualsIgnoringCase(word, "Mode=")) {
        if (!in.Integer(&q)) return false;
        if (q >= 0 && q <= 5) dataMode_ = q;
    } else if (EqualsIgnoringCase(word, "Compact=")) {
        if (!in.Integer(&q)) return false;
        if (q == 0 || q == 1) peaksOnly_ = q;
    } else if (EqualsIgnoringCase(word, "Point")) {
        CFourierPoint p;
        if (!ParseFourierPoint(rest, p)) return false;
        AddReadPoint(p);
    } else {
        return false;  // no keyword of a spectrum: counted, not dropped unseen
    }
    return true;
}

std::istream& CFourier::ReadBody(std::istream& is)
{
    std::string line;
    skippedLines_ = 0;
    for (;;) {
        std::istream::int_type c;
        while ((c = is.peek()) != std::istream::traits_type::eof() && IsWhiteSpace(static_cast<char>(c))) is.get();
        if (c == std::istream::traits_type::eof() || c == '[') break;
        if (!ReadLine(is, line)) break;
        if (!ApplyBodyLine(line)) {
            SkippedLine(line);
            ++skippedLines_;
        }
    }
    // A stream that was already failed stays so; the reader adds nothing.
    Compact();
    return is;
}

SpectrumStatus CFourier::ComputeSpectrum(CTimeString& timeString, double zeroPoint)
{
    return ComputeSpectrum(GatherDftPoints(timeString, zeroPoint, dataMode_, useWeights_));
}

SpectrumStatus CFourier::ComputeSpectrum(const DftPoints& points)
{
    SpectrumStatus status = CheckSweep(points, from_, to_, step_);
    if (status != SpectrumStatus::Done) {
        Compact();
        return status;
    }
    // A new spectrum takes the points straight into its array; one that
    // already holds points takes them through the list.
    const bool direct = count() == 0;
    const int peaksOnly = peaksOnly_;
    if (direct && !peaksOnly) {
        // Every grid frequency is emitted: room for all of them at once.
        double grid = std::floor((to_ - from_) / step_) + 2.0;
        if (grid > 0.0 && grid < 134217728.0) points_.reserve(points_.size() + static_cast<size_t>(grid));
    }
    status = RunBlockSweep(
        points, from_, to_, step_,
        [&](const CFourierBlock& block, int filled, bool) {
            for (int j = 0; j < filled; ++j) {
                if (peaksOnly && !IsPeakRecord(block, j)) continue;
                CFourierPoint p(block[j].frequency, block[j].amplitude);
                if (direct)
                    AppendComputed(p);
                else
                    AddPoint(p);
            }
        },
        [&](double f) { ShowProgress(SpectrumProgressPercent(f, from_, to_)); });
    Compact();
    return status;
}
