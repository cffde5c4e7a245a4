// The helpers the tests and benchmarks share, checked where a fault in them
// would let other tests pass wrongly: the temporary folder, the progress
// recorder's cancel rules, the reference DFT and the two grid rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/Progress.h"
#include "tests/support/Generators.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/ReferenceDft.h"
#include "tests/support/TempDir.h"

TEST(TempDir, OwnFolderGoesWithItsFiles)
{
    std::string path;
    {
        CTempDir a, b;
        EXPECT_NE(a.Path(), b.Path());
        path = a.Path();
        EXPECT_EQ(CTempDir::Read(a.Write("x.txt", "bytes\n")), "bytes\n");
        EXPECT_EQ(a.Names(), std::vector<std::string>{"x.txt"});
        EXPECT_TRUE(b.Names().empty());
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    // Also when a test took its rights away.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempDirDeathTest, AFolderThatCannotBeMadeEndsTheRun)
{
    // No shared folder stands in for it.
    EXPECT_EXIT(
        {
            setenv("TEST_TMPDIR", "/nonexistent/lumivar7", 1);
            CTempDir dir;
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "^No temporary folder /nonexistent/lumivar7/lumivar7-XXXXXX: ");
}

TEST(ProgressRecorder, CancelRulesAndRestore)
{
    {
        CProgressRecorder fromThird(3);
        SetBusyText("a");
        int answers[5];
        for (int& a : answers) a = CheckInterrupt();
        EXPECT_EQ(std::vector<int>(answers, answers + 5), (std::vector<int>{0, 0, 1, 1, 1}));
        EXPECT_EQ(CProgressRecorder::polls, 5);
        EXPECT_EQ(CProgressRecorder::texts, std::vector<std::string>{"a"});
    }
    {
        CProgressRecorder onlyThird(3, CProgressRecorder::Cancel::kOnlyThere);
        EXPECT_TRUE(CProgressRecorder::texts.empty());
        int answers[5];
        for (int& a : answers) a = CheckInterrupt();
        EXPECT_EQ(std::vector<int>(answers, answers + 5), (std::vector<int>{0, 0, 1, 0, 0}));
    }
    {
        CProgressRecorder never;
        for (int i = 0; i < 100; ++i) EXPECT_EQ(CheckInterrupt(), 0);
    }
    // The services without handlers again: no cancel, and texts go nowhere.
    const int polls = CProgressRecorder::polls;
    EXPECT_EQ(CheckInterrupt(), 0);
    SetBusyText("b");
    EXPECT_EQ(CProgressRecorder::polls, polls);
    EXPECT_TRUE(CProgressRecorder::texts.empty());
}

TEST(ReferenceDft, KnownSineOnJulianDates)
{
    // a sin(2 pi (f t + phi)) at n points: at f the sum has modulus n a / 2
    // when the points cover whole cycles evenly; far from f it is small.
    const double f = 0.25, a = 0.8;
    const int n = 400;
    std::vector<RefPoint> pts;
    for (int k = 0; k < n; ++k) {
        const double t = 2450000.0 + k;  // four points per cycle
        pts.push_back({t, a * std::sin(2 * M_PI * (f * (t - 2450000.0) + 0.1))});
    }
    EXPECT_NEAR(static_cast<double>(ReferenceAmplitude(pts, f)), n * a / 2, 1e-9);
    EXPECT_NEAR(static_cast<double>(ReferenceAmplitude(pts, 0.0)), 0.0, 1e-9);
    // A constant sums to n at every frequency that is a whole number per day.
    std::vector<RefPoint> ones;
    for (const RefPoint& p : pts) ones.push_back({p.t, 1.0L});
    EXPECT_NEAR(static_cast<double>(ReferenceAmplitude(ones, 3.0)), n, 1e-9);
}

TEST(ReferenceDft, GridRules)
{
    const std::vector<double> upTo = GridUpToEnd(1.0, 1.5, 0.1);
    const std::vector<double> marked = GridWithEndMarker(1.0, 1.5, 0.1);
    ASSERT_FALSE(upTo.empty());
    EXPECT_LE(upTo.back(), 1.5);
    ASSERT_EQ(marked.size(), upTo.size() + 1);
    EXPECT_TRUE(std::equal(upTo.begin(), upTo.end(), marked.begin()));
    EXPECT_GT(marked.back(), 1.5);
    EXPECT_EQ(marked.back(), upTo.back() + 0.1);
    // One point when the range is a point.
    EXPECT_EQ(GridUpToEnd(2.0, 2.0, 0.5), std::vector<double>{2.0});
    EXPECT_EQ(GridWithEndMarker(2.0, 2.0, 0.5), (std::vector<double>{2.0, 2.5}));
}

TEST(Generators, SameSequenceForTheSameSeed)
{
    CTestRandom a(7), b(7), c(8);
    for (int i = 0; i < 100; ++i) {
        const double x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        c.Next();
    }
    EXPECT_NE(a.Next(), c.Next());
    const std::vector<double> t = NightlyTimes(2450000.0, 40, 3, 5);
    EXPECT_EQ(t, NightlyTimes(2450000.0, 40, 3, 5));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.size() % 3, 0u);
    EXPECT_LT(t.size(), 40u * 3);  // some nights are lost
    // Each in the first 0.3 + 2 * 0.05 day of its night.
    for (double x : t) {
        EXPECT_GE(x, 2450000.0);
        EXPECT_LT(x, 2450040.0);
        EXPECT_LT(x - std::floor(x), 0.4);
    }
}
