// Step qualities: how fine the frequency grid of a spectrum or a noise
// calculation is. A quality is stored as an integer code (the "Stepping="
// line of a "[Fourier]" section, the spectrum's step quality, the argument
// of CProjectBase::CalculateFourier and of the noise operations); the codes
// and their meaning are fixed:
//
//   code  step                       log name   choice label
//    20   0.05 / span                "high"     "High"
//    15   (nearest double to 1/15)   "medium"   "Medium"
//         / span
//    10   0.1 / span                 "low"      "Low"
//     0   the custom step as given   "custom"   "Custom"
//
// span is the time span of the selected points (last minus first time).
// Any code other than 10, 15 and 20 counts as custom, wherever it is shown
// or used. With a span of 0.0 every quality, custom included, gives the
// step 0.0 (a single point, or all points at one time, have no grid).
//
// The table is in the order of the "Step rate:" choices of the Fourier
// panel and of the noise dialogs: High (0), Medium (1), Low (2), Custom (3),
// so a choice position and a table position are the same number.
//   - showing a quality:   choice.SetSelection(StepQualityChoice(code))
//   - reading the choice:  StepQualityFromChoice(choice.GetSelection())
//                          (no selection, -1, or any other position is High)
//   - the step it gives:   CProjectBase::StepRate(code, customStep), which is
//                          StepRateForSpan(code, span of the selection, customStep)
//   - its log name:        CProjectBase::StepQualityName(code), which is
//                          StepQualityOf(code).name
// No wxWidgets here: the project and the windows both use it.
#pragma once

enum StepQualityCode { StepCustom = 0, StepLow = 10, StepMedium = 15, StepHigh = 20 };

struct StepQuality {
    int code;           // as stored and passed on
    double share;       // step = share / span; 0.0 for custom (not used)
    const char* name;   // in the log: "Step quality:   high"
    const char* label;  // in the "Step rate:" choices
};

inline constexpr int kStepQualityCount = 4;
inline constexpr StepQuality kStepQualities[kStepQualityCount] = {
    {StepHigh, 0.05, "high", "High"},
    {StepMedium, 0.06666666666666667, "medium", "Medium"},
    {StepLow, 0.1, "low", "Low"},
    {StepCustom, 0.0, "custom", "Custom"},
};

// The choice position of a code; every unknown code is Custom (3).
inline int StepQualityChoice(int code)
{
    for (int i = 0; i < kStepQualityCount - 1; ++i)
        if (kStepQualities[i].code == code) return i;
    return kStepQualityCount - 1;
}

// The table entry of a code; every unknown code gives the Custom entry,
// whose code is 0 (so StepQualityOf(7).code is 0, not 7).
inline const StepQuality& StepQualityOf(int code) { return kStepQualities[StepQualityChoice(code)]; }

// The code of a choice position: 0 High, 1 Medium, 2 Low, 3 Custom; any
// other position (also -1, no selection) is High.
inline int StepQualityFromChoice(int choice)
{
    if (choice < 0 || choice >= kStepQualityCount) return StepHigh;
    return kStepQualities[choice].code;
}

// The frequency step of a quality for data spanning span: share / span for
// the fixed qualities (computed as (1 / span) * share), the custom step for
// any other code, and 0.0 whatever the code when span is 0.0.
inline double StepRateForSpan(int code, double span, double customStep)
{
    if (span == 0.0) return 0.0;
    const StepQuality& q = StepQualityOf(code);
    if (q.code == StepCustom) return customStep;
    return (1.0 / span) * q.share;
}
