#include "Frequency.h"

#include <istream>
#include <ostream>

CMyString CDependency::Text() const { return CMyString(); }
void CDependency::SetPointer(int i, CFrequency* record) { pointer = record; }

CComposition ParseComposition(const CMyString& text, int ownIndex) { return CComposition(); }
void ReadFrequencyWord(std::istream& in, bool* inactive, std::string* word) {}

int CFrequencyBase::IsEmpty() const { return 0; }
int CFrequencyBase::ParameterCount(int n) const { return 0; }
void CFrequencyBase::SetImproveFlag(int bit) {}
std::ostream& CFrequencyBase::Write(std::ostream& out, int marks) const { return out; }
std::istream& CFrequencyBase::Read(std::istream& in) { return in; }
double CFrequencyBase::Epoch(double t, int intensity) const { return t; }
bool CFrequencyBase::HasEpoch() const { return false; }
void CFrequencyBase::Normalize() {}
void CFrequencyBase::WriteColumns(std::ostream&, int, const std::string&, bool) const {}

CFrequencyVar::CFrequencyVar(double f, double a, double p) {}
CFrequencyVar::~CFrequencyVar() { FreeVariations(); }
double CFrequencyVar::Amplitude(int name) const { return amplitude; }
double CFrequencyVar::Phase(int name) const { return phase; }
void CFrequencyVar::SetVariationMode(int mode) {}
void CFrequencyVar::AllocVariations(int n) {}
int CFrequencyVar::ParameterCount(int n) const { return 0; }
double CFrequencyVar::Value(double t, int name) const { return 0.0; }
double CFrequencyVar::Argument(double t, int name) const { return 0.0; }
CFrequencyVar& CFrequencyVar::Assign(const CFrequencyVar& other) { return *this; }
void CFrequencyVar::FreeVariations() {}

CFrequency::~CFrequency() {}
void CFrequency::GetBaseIndex(int term, int* index) const { *index = -1; }
void CFrequency::SetBase(int term, int index, CFrequency* base) {}
CMyString CFrequency::DependencyText() const { return CMyString(); }
int CFrequency::SetDependency(const CMyString& text) { return 0; }
void CFrequency::ClearDependency() {}
void CFrequency::SetImproveFlag(int bit) {}
std::ostream& CFrequency::Write(std::ostream& out, int marks) const { return out; }
std::istream& CFrequency::Read(std::istream& in) { return in; }
void CFrequency::ApplyComposition(const CComposition& c) {}
int CFrequency::AddDependency(int factor, int index, CFrequency* record) { return 0; }
void CFrequency::RemoveDependency(int index) {}
int CFrequency::FindDependent(int index) const { return -1; }
void CFrequency::CheckBaseActive() {}
