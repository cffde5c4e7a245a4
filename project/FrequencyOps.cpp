// Frequency operations of the document: the texts of the frequency list and
// the Frequencies panel and the edits written back (with the plus/minus
// steps by the alias gap), frequency files, prediction, epochs, artificial
// data, the frequency listing of the log and the [Period] section.
#include <cctype>
#include <cmath>
#include <iostream>
#include <string>

#include "core/NumText.h"
#include "core/TextFields.h"
#include "project/LogText.h"
#include "project/ProjectBase.h"

using namespace logtext;

namespace {

const char* const kPeriodFilter = "Period files(*.per)|*.per|All files(*.*)|*.*";

// The number that follows a keyword on its line: 1 when it was read; 0
// when a word that is no number follows, which is left in the stream (it
// is counted there as unknown data); -1 when nothing follows on the line
// or the number is not finite (the word is taken).
int ReadKeywordNumber(std::istream& in, double* value)
{
    // The line's blanks, but a carriage return ends the line here.
    while (in.peek() != '\r' && in.peek() != std::char_traits<char>::eof() && IsBlank(static_cast<char>(in.peek())))
        in.get();
    int c = in.peek();
    if (c == std::char_traits<char>::eof() || c == '\n' || c == '\r') return -1;
    if (!(std::isdigit(c) || c == '+' || c == '-' || c == '.')) return 0;
    std::string word;
    in >> word;
    return WholeNumber(word, value) ? 1 : -1;
}

// A typed field of frequency slot i as a warning names it: "phase of F3".
std::string FieldOf(const char* what, int i) { return std::string(what) + " of F" + I(i + 1); }

}  // namespace

// ---- texts ----

CMyString CProjectBase::FrequencyLabel(int i)
{
    period.Get(i);
    return CMyString("F" + Left(I(i + 1), 3));
}

CMyString CProjectBase::FrequencyText(int i) { return CMyString(G(period.Get(i)->Frequency(), 9)); }

CMyString CProjectBase::AmplitudeText(int i, int name) { return CMyString(G(period.Get(i)->Amplitude(name), 9)); }

CMyString CProjectBase::PhaseText(int i, int name) { return CMyString(G(period.Get(i)->Phase(name), 6)); }

CMyString CProjectBase::ResidualsText() { return CMyString(G(std::sqrt(period.residualVariance), 9)); }

CMyString CProjectBase::ZeroPointText() { return CMyString(G(period.zeroPoint, 9)); }

CMyString CProjectBase::AliasGapText() { return CMyString(G(aliasGap, 9)); }

CMyString CProjectBase::ActiveCountText() { return CMyString(I(period.CountActive())); }

// ---- edits ----

int CProjectBase::ApplyComposition(int i, const CMyString& text)
{
    CMyString why;
    if (period.SetComposition(i, text, &why) == 0) return 0;
    Warning(("The combination " + text.Str() + " cannot be used for " + FrequencyLabel(i).Str() + ":\n" + why.Str())
                .c_str());
    return 1;
}

void CProjectBase::SetFrequencyText(int i, CMyString text)
{
    if (RefuseWhileBusy()) return;
    CFrequency* f = period.Get(i);
    std::string s = text.Str();
    bool composition = s.find('=') != std::string::npos;
    int steps = 0;
    for (size_t k = s.size(); k-- > 0;) {
        if (s[k] == '+') {
            steps++;
            s[k] = ' ';
        } else if (s[k] == '-') {
            steps--;
            s[k] = ' ';
        } else if (s[k] != ' ') {
            break;
        }
    }
    if (composition) {
        ApplyComposition(i, CMyString(s));
        return;
    }
    // A text without a number changes nothing.
    double x;
    if (ReadTyped(CMyString(s), FieldOf("frequency", i).c_str(), &x, false) != TypedNumber::Number) return;
    const double value = steps != 0 ? x + steps * aliasGap : x;
    if (!std::isfinite(value)) {
        Warning("The alias steps take the frequency\nbeyond the numbers that can be kept.");
        return;
    }
    if (!period.ComposedStayFinite(i, value)) {
        Warning("A combination frequency composed from this one\nwould go beyond the numbers that can be kept.");
        return;
    }
    if (steps != 0)
        BeginProtocolEntry() << "Changed frequency " << (i + 1) << " by " << steps << " steps of " << G(aliasGap, 6)
                             << "\nfrom " << G(x, 9) << " to " << G(value, 9) << '\n';
    f->ClearDependency();
    f->frequency = value;
    f->active = 1;
    period.UpdateDependentFrequencies();
}

void CProjectBase::SetAmplitudeText(int i, CMyString text)
{
    if (RefuseWhileBusy()) return;
    CFrequency* f = period.Get(i);
    double x;
    if (ReadTyped(text, FieldOf("amplitude", i).c_str(), &x, false) != TypedNumber::Number) return;
    f->amplitude = x == 0.0 ? 0.0 : x;
}

void CProjectBase::SetPhaseText(int i, CMyString text)
{
    if (RefuseWhileBusy()) return;
    CFrequency* f = period.Get(i);
    double x;
    if (ReadTyped(text, FieldOf("phase", i).c_str(), &x, false) != TypedNumber::Number) return;
    f->phase = std::fmod(x, 1.0);
}

void CProjectBase::SetAliasGapText(CMyString text)
{
    // A text without a number, like 0, changes nothing.
    double x = 0.0;
    ReadTyped(text, "frequency adjustment", &x, false);
    if (x != 0.0) aliasGap = x;
}

// ---- files ----

void CProjectBase::LoadFrequencies(CMyString name)
{
    if (RefuseWhileBusy()) return;
    if (name.Length() == 0) {
        name = FileDialog(1, "Load frequencies", CMyString(""), "per", kPeriodFilter);
        if (name.Length() == 0) return;
    }
    if (!FileExists(name)) {
        Warning(("File " + name.Str() + " does not exist").c_str());
        return;
    }
    // A directory opens as a stream and reads as empty: not a file.
    int linesRead = 0;
    int bad = FileReadable(name) ? period.Load(name, &linesRead) : -1;
    if (bad < 0) {
        Warning(("Can not read from file " + name.Str()).c_str());
        return;
    }
    if (linesRead == 0) {
        // A project or a data file picked by mistake.
        Warning(("No frequency line of the file " + name.Str() + " could be read:\nno frequency was loaded.").c_str());
        return;
    }
    std::ostream& out = BeginProtocolEntry();
    out << "Loaded a new set of frequencies\nfrom file: " << name << "\nThe loaded frequencies are:\n";
    ListFrequencies(out, 0);
    if (bad > 0)
        Warning(("Not every line of the file " + name.Str() + " could be read:\n" + I(bad) +
                 (bad == 1 ? " line was" : " lines were") + " not used.")
                    .c_str());
}

void CProjectBase::SaveFrequencies(CMyString name)
{
    if (name.Length() == 0) {
        name = FileDialog(0, "Save frequencies", period.GetFileName(), "per", kPeriodFilter);
        if (name.Length() == 0) return;
    }
    if (!FileWritable(name)) {
        WarnCannotWrite(name);
        return;
    }
    if (!WriteNamedFileSafely(name, [this](const CMyString& path) { return period.Save(path); })) return;
    BeginProtocolEntry() << "Saved frequencies in file " << name << '\n';
}

// ---- predictions and listings ----

CMyString CProjectBase::PredictAmplitude(CMyString time)
{
    // Text that holds no number is no time: the answer for time 0 would
    // look like the one asked for.
    double t = 0.0;
    if (ReadTyped(time, "time", &t) != TypedNumber::Number) return CMyString("");
    double value = period.ModelValue(t);
    if (!std::isfinite(value)) {
        Warning(
            "The model cannot be computed for this time:\n"
            "frequency times time is beyond the numbers that can be kept.");
        return CMyString("");
    }
    BeginProtocolEntry() << "Predicted amplitude for time " << G(t, 12) << " is " << G(value, 9) << '\n';
    return CMyString(G(value, 9));
}

CMyString CProjectBase::CalculateEpochs(CMyString time, int intensity)
{
    // Text that holds no number is no time: the answer for time 0 would
    // look like the one asked for.
    double t = 0.0;
    if (ReadTyped(time, "time", &t) != TypedNumber::Number) return CMyString("");
    std::string lines;
    for (int i = 0; i < period.GetUsed(); i++) {
        CFrequency* f = period.Get(i);
        if (!f->active) continue;
        // A frequency of 0 has no extremum: "-" stands for the epoch, also
        // where f * t or 1 / f is beyond the range of a double.
        double e = f->HasEpoch() ? f->Epoch(t, intensity) : 0.0;
        // Twelve digits: an epoch near a Julian date in six would be days off.
        std::string epoch = f->HasEpoch() && std::isfinite(e) ? G(e, 12) : std::string("-");
        lines +=
            Right(FrequencyLabel(i).Str(), 5) + " " + Right(FrequencyText(i).Str(), 17) + " " + Right(epoch, 8) + "\n";
    }
    BeginProtocolEntry() << "Calculating the epoch in " << (intensity ? "intensity" : "magnitudes")
                         << " for the active frequencies\nfor the following time: " << G(t, 12) << '\n'
                         << "Freq. Frequency         Epoch\n"
                         << lines << '\n';
    return CMyString(lines);
}

void CProjectBase::CreateArtificialData(CMyString file, CMyString start, CMyString end, CMyString step,
                                        CMyString margin, int append)
{
    if (RefuseWhileBusy()) return;
    // A text without a number stands for 0.
    double t0 = 0.0, t1 = 0.0, dt = 0.0, m = 0.0;
    if (ReadTyped(start, "start time", &t0, false) == TypedNumber::Unusable ||
        ReadTyped(end, "end time", &t1, false) == TypedNumber::Unusable ||
        ReadTyped(step, "step", &dt, false) == TypedNumber::Unusable ||
        ReadTyped(margin, "leading/trailing time", &m, false) == TypedNumber::Unusable)
        return;
    if (!FileWritable(file)) {
        WarnCannotWrite(file);
        return;
    }
    CMyString why;
    CPeriod::ArtificialOutcome outcome;
    auto write = [&](const CMyString& path) {
        why = period.WriteArtificialData(path, t0, t1, &dt, m, append, &outcome);
        return why.Length() == 0;
    };
    // Millions of lines take a while: with progress and Cancel.
    SwitchBusy(1, 1);
    const int written = WriteNamedFileSafely(file, write, append, &why);
    SwitchBusy(0, 0);
    if (!written) return;
    std::ostream& log = BeginProtocolEntry();
    log << (append ? "Appending artificial data\nto file " : "Creating artificial data\nin file ") << file
        << "\nfrom: " << G(t0, 12) << "\nto: " << G(t1, 12) << "\nStepsize: " << G(dt, 12)
        << "\nLeading/trailing: " << G(m, 12) << '\n';
    // The file ends with the last whole line written before the cancel.
    if (outcome.cancelled)
        log << "Interrupted by the user after " << std::to_string(outcome.lines)
            << " lines;\nthe file ends with the line of time " << G(outcome.lastTime, 12) << ".\n";
}

void CProjectBase::ListFrequencies(std::ostream& out, int marks)
{
    for (int i = 0; i < period.GetUsed(); i++) {
        CFrequency* f = period.Get(i);
        if (!f->active) continue;
        char fm = marks && f->Improves(FitFrequency) ? '*' : ' ';
        char am = marks && f->Improves(FitAmplitude) ? '*' : ' ';
        char pm = marks && f->Improves(FitPhase) ? '*' : ' ';
        std::string number = "F" + Left(I(i + 1), 3) + " ";
        if (f->IsDependent()) {
            out << number << fm << Right(f->DependencyText().Str(), 15) << fm << ' ' << am
                << Right(G(f->Amplitude(0), 9), 12) << am << ' ' << pm << Right(G(f->Phase(0), 6), 8) << pm << ' '
                << Right(G(f->Frequency(), 9), 15) << '\n';
        } else {
            out << number << fm << Right(G(f->Frequency(), 9), 15) << fm << "  " << am
                << Right(G(f->Amplitude(0), 9), 12) << am << "  " << pm << Right(G(f->Phase(0), 6), 8) << pm << '\n';
        }
    }
}

// ---- [Period] section ----

void CProjectBase::WritePeriodSection(std::ostream& out)
{
    std::streamsize precision = out.precision(15);
    out << "Zeropoint=\t" << FormatGReadable(period.zeroPoint, 15) << "\n";
    out << "Residuals=\t" << FormatGReadable(std::sqrt(period.residualVariance), 15) << "\n";
    WritePeriod(out, period);
    out << "\n";
    out.precision(precision);
}

void CProjectBase::ReadPeriodSection(std::istream& in)
{
    period.zeroPoint = 0.0;
    period.residualVariance = 0.0;
    for (;;) {
        in >> std::ws;
        int c = in.peek();
        if (c == std::char_traits<char>::eof() || c == '[') return;
        if (c == 'F' || c == 'f') {
            // Lines the frequency-line reader could not use count for the
            // warning after the project file was read.
            CountUnreadLines(ReadPeriod(in, period));
            in.clear(in.rdstate() & ~std::ios::failbit);
            continue;
        }
        std::string word;
        if (!(in >> word)) return;
        double x;
        const bool residuals = EqualsIgnoringCase(word, "Residuals=");
        if (residuals || EqualsIgnoringCase(word, "Zeropoint=")) {
            int read = ReadKeywordNumber(in, &x);
            // A residual whose square is no number could not be written
            // back (it would be "inf").
            if (read > 0 && residuals && !std::isfinite(x * x)) read = -1;
            if (read < 0) {
                std::cerr << "Unreadable value in Period-part:\n" << VisibleText(word) << '\n';
                CountUnreadLines(1);
            }
            if (read <= 0) continue;
            if (residuals)
                period.residualVariance = x * x;
            else
                period.zeroPoint = x;
        } else {
            std::cerr << "Unknown Project-data in Period-part:\n" << VisibleText(word) << '\n';
            CountUnreadLines(1);
        }
    }
}
