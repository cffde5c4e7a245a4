// The noise operations: noise at one frequency and a noise spectrum.
// (Placeholder bodies until the noise operations are written.)
#include "ProjectBase.h"

int CProjectBase::CalculateNoiseSpectrum(double from, double to, double spacing, double boxSize,
                                         int stepQuality, double customStep, int dataMode,
                                         int useWeights, std::vector<double>& frequencies,
                                         std::vector<double>& noise)
{
    return 0;
}

double CProjectBase::CalculateNoise(double frequency, double boxSize, int stepQuality, double customStep,
                                    int dataMode, int useWeights)
{
    return 0.0;
}
