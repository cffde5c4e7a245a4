#include "Period.h"

#include <istream>
#include <ostream>

CPeriod::CPeriod(int cap) : records(new CFrequency[cap > 0 ? cap : 1]), capacity(cap) {}
CPeriod::~CPeriod() { delete[] records; delete[] activeIndex; }
CFrequency* CPeriod::Get(int i) { return &records[i]; }
const CFrequency* CPeriod::Get(int i) const { return &records[i]; }
void CPeriod::EnsureSlots(int k) {}
int CPeriod::FirstEmpty() const { return used - 1; }
int CPeriod::CountActive() const { return 0; }
void CPeriod::BuildActiveIndex() {}
void CPeriod::SelectAmplitudesAndPhases() {}
void CPeriod::SelectAllParameters() {}
void CPeriod::SaveImproveFlags() {}
void CPeriod::RestoreImproveFlags() {}
void CPeriod::UpdatePointers(int i) {}
void CPeriod::UpdateDependentFrequencies() {}
void CPeriod::NormalizeAll() {}
void CPeriod::CalculateValues(CTimeString& ts) {}
double CPeriod::ModelValue(double t) const { return zeroPoint; }
int CPeriod::SetComposition(int i, const CMyString& text, CMyString* message) { return 0; }
CMyString CPeriod::CheckComposition(int i, const CComposition& c) const { return CMyString(); }
int CPeriod::Load(const CMyString& name) { return -1; }
bool CPeriod::Save(const CMyString& name) const { return false; }
std::ostream& CPeriod::WriteActive(std::ostream& out) const { return out; }
CMyString CPeriod::WriteArtificialData(const CMyString& name, double start, double end, double* step,
                                       double margin, int append) const { return CMyString(); }
int CPeriod::RefuseBadCompositions(std::string* messages) { return 0; }
std::ostream& WritePeriod(std::ostream& out, const CPeriod& period) { return out; }
int ReadPeriod(std::istream& in, CPeriod& period, std::string* messages) { return 0; }
