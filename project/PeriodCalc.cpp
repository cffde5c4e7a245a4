// The period calculation front ends: Calculate, Improve all, Improve
// Special and the amplitude/phase variation fit. (Placeholder bodies until
// the front ends are written.)
#include "ProjectBase.h"

void CProjectBase::RunPeriodCalculation(int mode) {}

void CProjectBase::CalculatePeriod(int mode) {}

void CProjectBase::ImproveAll(int mode) {}

void CProjectBase::ImproveSpecial(int mode) {}

void CProjectBase::CalculateVariations(int count, int* frequencies, int column, int variationMode) {}
