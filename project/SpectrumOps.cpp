// The spectra of the project: the Fourier calculation, deleting, renaming
// and saving spectra, the [Fourier] sections and the step rate.
#include <istream>
#include <ostream>
#include <string>

#include "core/Fatal.h"
#include "project/CalcInput.h"
#include "project/LogText.h"
#include "project/ProjectBase.h"

using namespace logtext;

namespace {

// Spectrum index of the list; an index outside it ends the program as the
// list does.
CFourier* SpectrumAt(CList<CFourier*>& spectra, int index)
{
    CFourier** entry = index == spectra.count() ? nullptr : spectra.entry(index);
    if (!entry)
        FatalExit(255, "List: " + std::to_string(index) + " is not in range of:[O," + std::to_string(spectra.count()) +
                           "] when calling entry()");
    return *entry;
}

// The peak of a new spectrum goes into the first empty frequency slot as an
// active, independent frequency without improve flags. Returns the slot,
// or -1 (warned) when every slot is in use.
int IncludePeak(CProjectBase& project, const CFrequency& peak)
{
    CPeriod& period = project.GetPeriod();
    int k = period.FirstEmpty();
    CFrequency* slot = period.Get(k);
    if (!slot->IsEmpty()) {
        project.Warning("All frequency slots are in use.\nThe frequency has not been included.");
        return -1;
    }
    slot->Assign(peak);
    slot->ClearDependency();
    slot->active = 1;
    if (slot->frequency == 0.0) slot->active = 0;
    // An empty slot may still be the base of composed frequencies: they
    // stay composed from it and follow its new value.
    period.UpdateDependentFrequencies();
    return k;
}

}  // namespace

void CProjectBase::CalculateFourier(CMyString title, double from, double to, int stepQuality, double customStep,
                                    int dataMode, int peaksOnly, int useWeights)
{
    if (RefuseWhileBusy() || calcinput::Refuse(*this, calcinput::SelectionProblem(timeString, 0))) return;
    // The answer holds for this calculation only; the period keeps its flag.
    if (period.useWeights == 0 && static_cast<double>(timeString.GetSelectedCount()) != timeString.GetTotalWeight())
        useWeights = YesNo("Should I use the given weights for calculation?") == 1 ? 1 : 0;
    double step = StepRate(stepQuality, customStep);
    if (calcinput::Refuse(*this, calcinput::SpectrumInputProblem(timeString, useWeights, from, to, step))) return;

    SwitchBusy(1, 1);
    std::string unique = title.Str();
    for (int i = 0; i < spectra.count(); i++)
        if ((*spectra.entry(i))->GetTitle().Str() == unique) unique += "+";
    CFourier* spectrum = new CFourier(CMyString(unique), from, to, stepQuality, step, dataMode, peaksOnly, useWeights);

    std::string date = DateString().Str();
    std::string text = date + "\n";
    text += "Fourier calculation\nInput:\nTitle:          " + unique + "\nFrom frequency: " + G(from, 9) +
            "\nTo frequency:   " + G(to, 9) + "\n";
    if (stepQuality != StepCustom) text += "Step quality:   " + StepQualityName(stepQuality).Str() + "\n";
    text += "Step rate:      " + G(step, 9) + "\nWith the calculations started on: " + date + "\n\n";
    text += calcinput::DataLine(dataMode, timeString.GetSelectedCount(), useWeights, period.CountActive()) + "\n";
    double zeroPoint = calcinput::AskZeroPoint(*this, "Fourier analysis", dataMode, useWeights, text);

    SpectrumStatus status = spectrum->ComputeSpectrum(timeString, zeroPoint);
    if (status != SpectrumStatus::Done && status != SpectrumStatus::Cancelled) {
        // The input was checked above; the kernel refusing it is a fault of
        // that check, reported rather than logged as a spectrum.
        delete spectrum;
        SwitchBusy(0, 0);
        calcinput::Refuse(*this, calcinput::KernelRefusal("spectrum", status));
        return;
    }

    text += (spectrum->GetPeaksOnly() ? "The peak-only spectra contains " : "The spectra contains ") +
            I(spectrum->GetPointCount()) + " points.\n";
    const CFrequency& peak = spectrum->GetPeak();
    std::string peakText = "The following amplitude is the highest:\nFrequency: " + G(peak.Frequency(), 9) +
                           "\nAmplitude: " + G(peak.Amplitude(-1), 9) + "\n";
    text += peakText + "\n";
    BeginProtocolEntry() << text << '\n';

    if (dataMode != DataSpectralWindow && YesNo((peakText + "\nDo you want to include this frequency?").c_str()) == 1) {
        int k = IncludePeak(*this, peak);
        if (k >= 0) BeginProtocolEntry() << "and has been included as frequency " << I(k + 1) << '\n';
    }

    spectra.addtail(spectrum);
    current = spectrum;
    SwitchBusy(0, 0);
}

void CProjectBase::DeleteAllSpectra()
{
    spectra.forEach([this](CFourier* f) {
        DeleteGraphWindow(f->GetGraphWindow());
        DeleteTableWindow(f->GetTableWindow());
        delete f;
    });
    spectra.removeall();
    current = &placeholder;
}

void CProjectBase::RenameCurrentSpectrum(CMyString title)
{
    current->SetTitle(title);
    AddChange();
}

void CProjectBase::DeleteCurrentSpectrum()
{
    if (current == &placeholder) return;
    int n = spectra.count();
    int i = 0;
    while (i < n && *spectra.entry(i) != current) i++;
    if (i == n) return;
    CFourier* spectrum = current;
    DeleteGraphWindow(spectrum->GetGraphWindow());
    DeleteTableWindow(spectrum->GetTableWindow());
    delete spectrum;
    spectra.removeat(i);
    current = spectra.count() > 0 ? *spectra.entry(0) : &placeholder;
    AddChange();
}

void CProjectBase::SaveSpectrum(int index)
{
    CFourier* spectrum = SpectrumAt(spectra, index);
    CMyString name =
        FileDialog(0, "Save fourier", CMyString(""), "fou", "Fourier files(*.fou)|*.fou|All files(*.*)|*.*");
    if (name.Length() == 0) return;
    if (!FileWritable(name)) {
        WarnCannotWrite(name);
        return;
    }
    // Written through a temporary file: a failed write leaves the old file
    // as it was, warns, and writes no log entry.
    if (!WriteFileSafely(name, [spectrum](std::ostream& out) { return !spectrum->WritePoints(out).fail(); })) return;
    BeginProtocolEntry() << "Saved fourier-data with the title " << spectrum->GetTitle().Str()
                         << "\nto file: " << name.Str() << '\n';
}

void CProjectBase::ReadSpectra(std::istream& in)
{
    in >> std::ws;
    int c = in.peek();
    if (c == std::char_traits<char>::eof() || c == '[') return;
    CFourier* spectrum = new CFourier(CMyString("noname"), 0.0, 0.0, 20, 0.1, 0, 1, 0);
    spectra.addtail(spectrum);
    // The body ends before the next "[" or at the end of the input.
    spectrum->ReadBody(in);
    CountUnreadLines(spectrum->SkippedLines());
}

void CProjectBase::WriteSpectra(std::ostream& out)
{
    spectra.forEach([&out](CFourier* f) {
        out << "[Fourier]\n";
        f->WriteBody(out);
        out << '\n';
    });
}

CMyString CProjectBase::SpectrumName(int index) { return SpectrumAt(spectra, index)->GetTitle(); }

double CProjectBase::StepRate(int stepQuality, double customStep)
{
    return StepRateForSpan(stepQuality, timeString.TimeSpan(), customStep);
}

CMyString CProjectBase::StepQualityName(int stepQuality) { return CMyString(StepQualityOf(stepQuality).name); }
