// Makes the example: a synthetic two-site campaign written as a data file
// (example.dat), and a project made from it by the program's own document
// code (example.pro): the time string, one spectrum of the data, three
// frequencies (one of them a combination) fitted to the data, and the log.
//
//   make_example <folder>
//
// The data are the same on every run (a fixed random sequence); the log
// holds the dates of the run.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "core/NumText.h"
#include "tests/support/ProjectHarness.h"

namespace {

// The star: a zero point, two independent modes and their sum frequency.
const double kZeroPoint = 12.40;
const double kF1 = 7.3412, kA1 = 0.030, kP1 = 0.12;
const double kF2 = 11.0867, kA2 = 0.018, kP2 = 0.71;
const double kA3 = 0.006, kP3 = 0.33;  // at kF1 + kF2
const double kNoise = 0.004;           // magnitudes, one sigma

// A fixed random sequence: 64-bit linear congruential steps, normal
// deviates by the Box-Muller transform.
class CRandom {
public:
    double Uniform()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return (static_cast<double>(state_ >> 11) + 0.5) / 9007199254740992.0;
    }
    double Normal()
    {
        double u = Uniform(), v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
    }

private:
    uint64_t state_ = 20240601;
};

double Magnitude(double t)
{
    return kZeroPoint + kA1 * std::sin(2.0 * M_PI * (kF1 * t + kP1)) + kA2 * std::sin(2.0 * M_PI * (kF2 * t + kP2)) +
           kA3 * std::sin(2.0 * M_PI * ((kF1 + kF2) * t + kP3));
}

struct Site {
    const char* name;
    double start, end;  // fraction of the Julian day observed
    double offset;      // the site's own zero point, magnitudes
};

// Five nights; at Teide "ana" observes the first three and "ben" the last
// two, at Sutherland "cai" observes every night. Three-minute cadence.
bool WriteData(const std::string& path)
{
    const Site sites[] = {{"Teide", 0.88, 1.12, 0.0}, {"Sutherland", 0.72, 0.97, 0.011}};
    const double step = 3.0 / 1440.0;
    CRandom random;
    std::ofstream out(path);
    for (int night = 1; night <= 5; ++night) {
        for (const Site& site : sites) {
            const char* observer = site.offset != 0.0 ? "cai" : night <= 3 ? "ana" : "ben";
            for (double f = site.start; f < site.end; f += step) {
                if (random.Uniform() < 0.08) continue;  // clouds
                double t = 2460000.0 + night + f;
                double m = Magnitude(t) + site.offset + kNoise * random.Normal();
                out << FormatF(t, 6) << ' ' << FormatF(m, 4) << " N" << night << ' ' << site.name << ' ' << observer
                    << '\n';
            }
        }
    }
    out.close();
    return !out.fail();
}

bool Report(const CScriptedProject& p, const char* step)
{
    for (const std::string& w : p.warnings) std::cerr << step << ": " << w << "\n";
    if (p.unanswered > 0) std::cerr << step << ": a question was left unanswered\n";
    return p.warnings.empty() && p.unanswered == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::cerr << "usage: make_example <folder>\n";
        return 2;
    }
    if (!WriteData("example.dat")) {
        std::cerr << "cannot write example.dat\n";
        return 1;
    }
    CScriptedProject p;
    p.readFormats.push_back("to123");  // time, magnitude, night, site, observer
    p.LoadTimeString(CMyString("example.dat"), 0);
    if (!Report(p, "load")) return 1;

    // The spectrum of the data, its highest peak taken as F1.
    p.yesNo = {1, 1};  // subtract the mean; include the peak
    p.CalculateFourier(CMyString("Data"), 0.0, 30.0, 20, 0.0, 0, 1, 0);
    if (!Report(p, "spectrum")) return 1;
    // F2 typed in from the spectrum of the residuals, F3 as their sum (made
    // active with a small start amplitude, as the frequency list does).
    p.SetFrequencyText(1, CMyString("11.09"));
    p.SetFrequencyText(2, CMyString("=f1+f2"));
    p.SetAmplitudeText(2, CMyString("0.005"));
    p.GetPeriod().Get(2)->active = 1;
    p.ImproveAll(0);
    if (!Report(p, "fit")) return 1;

    // The zero points of the two observatories taken out, then the fit
    // again on the adjusted data.
    CNameTable& sites = p.GetTimeString().GetNameTable(1);
    int ids[2] = {sites.FindName(CMyString("Sutherland")), sites.FindName(CMyString("Teide"))};
    p.AdjustTimeString(1, 0, 2, ids, 0);
    if (p.warnings.size() == 1 && p.warnings[0] == "Please calculate a new frequency-fitusing the adjusted values.")
        p.warnings.clear();
    if (!Report(p, "adjust")) return 1;
    p.ImproveAll(1);
    if (!Report(p, "fit of the adjusted data")) return 1;

    p.fileNames.push_back("example.pro");
    p.SaveProject();
    if (!Report(p, "save")) return 1;
    std::cout << "example.dat: " << p.GetTimeString().GetPointCount() << " points\n"
              << "example.pro: F1 " << p.FrequencyText(0) << ", F2 " << p.FrequencyText(1) << ", F3 "
              << p.FrequencyText(2) << "\n";
    return 0;
}
