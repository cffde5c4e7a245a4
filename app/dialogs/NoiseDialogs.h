// The two "Calculate noise" dialogs of the Noise menu: the noise at one
// frequency and a noise spectrum over a range. Each stays open for any
// number of calculations until "Quit".
#pragma once

void NoiseAtFrequencyDialog();
void NoiseSpectrumDialog();
