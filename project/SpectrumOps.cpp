// The spectra of the project: the Fourier calculation, deleting, renaming
// and saving spectra, the [Fourier] sections and the step rate.
// (Placeholder bodies, except deleting all spectra, until the spectrum
// operations are written.)
#include "ProjectBase.h"

#include <istream>
#include <ostream>

void CProjectBase::CalculateFourier(CMyString title, double from, double to, int stepQuality,
                                    double customStep, int dataMode, int peaksOnly, int useWeights)
{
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

void CProjectBase::RenameCurrentSpectrum(CMyString title) {}

void CProjectBase::DeleteCurrentSpectrum() {}

void CProjectBase::SaveSpectrum(int index) {}

void CProjectBase::ReadSpectra(std::istream& in) {}

void CProjectBase::WriteSpectra(std::ostream& out) {}

CMyString CProjectBase::SpectrumName(int index) { return (*spectra.entry(index))->GetTitle(); }

double CProjectBase::StepRate(int stepQuality, double customStep) { return customStep; }

CMyString CProjectBase::StepQualityName(int stepQuality) { return CMyString("custom"); }
