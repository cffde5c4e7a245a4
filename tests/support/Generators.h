// Test data that every run makes again the same: a small pseudo-random
// sequence and observing times as a ground-based campaign has them.
#pragma once
#include <vector>

// A deterministic pseudo-random sequence in [0, 1) (a 64-bit linear
// congruential generator, the upper 53 bits).
class CTestRandom {
public:
    explicit CTestRandom(unsigned long long seed) : s_(seed) {}
    double Next()
    {
        s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s_ >> 11) / 9007199254740992.0;
    }
    // Noise of about the given width: the sum of three uniform draws,
    // centred on 0, times sigma.
    double Noise(double sigma) { return sigma * (Next() + Next() + Next() - 1.5); }

private:
    unsigned long long s_;
};

// Uneven times: perNight points in each of nights nights from start (a
// night is one day; one night in four, at random, is lost to the weather),
// each point at a random moment in the first 0.3 day plus 0.05 day per
// point before it.
inline std::vector<double> NightlyTimes(double start, int nights, int perNight, unsigned long long seed)
{
    CTestRandom rnd(seed);
    std::vector<double> t;
    for (int n = 0; n < nights; ++n) {
        if (rnd.Next() < 0.25) continue;  // a lost night
        for (int k = 0; k < perNight; ++k) t.push_back(start + n + 0.3 * rnd.Next() + 0.05 * k);
    }
    return t;
}
