// Number texts whatever the locale, and whole lines.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Files.h"
#include "core/NumText.h"

TEST(NumText, FormattingIgnoresLocale)
{
    EXPECT_EQ(FormatG(0.1, 9), "0.1");
    EXPECT_EQ(FormatG(1.0 / 3.0, 15), "0.333333333333333");
    // The second argument counts significant digits, not decimals: twelve of them leave five after
    // the point here, because seven stand before it.
    EXPECT_EQ(FormatG(2451545.123456789, 12), "2451545.12346");
    EXPECT_EQ(FormatG(1e-7, 6), "1e-07");
    EXPECT_EQ(FormatG(123456789.0, 6), "1.23457e+08");
    EXPECT_EQ(FormatF(1.5, 3), "1.500");
    const char* end = nullptr;
    double v = 0;
    ASSERT_TRUE(ScanDouble("  -1.5e2xyz", &v, &end));
    EXPECT_EQ(v, -150.0);
    EXPECT_STREQ(end, "xyz");
    ASSERT_TRUE(ScanDouble("+.5", &v));
    EXPECT_EQ(v, 0.5);
    EXPECT_FALSE(ScanDouble("abc", &v));
    EXPECT_FALSE(ScanDouble("", &v));
    // Overflow in a floating-point text is no failure: the scan succeeds and delivers infinity,
    // while the integer scan below refuses a number too large for int.
    ASSERT_TRUE(ScanDouble("1e999", &v));
    EXPECT_TRUE(std::isinf(v));
    ASSERT_TRUE(ScanDouble("nan", &v));
    EXPECT_TRUE(std::isnan(v));
    int i = 0;
    ASSERT_TRUE(ScanInt(" 42abc", &i, &end));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(ScanInt("99999999999", &i));
    // One sign at most, as a stream reads numbers.
    for (const char* twoSigns : {"--5", "+-5", "-+5", "++5"}) {
        EXPECT_FALSE(ScanDouble(twoSigns, &v)) << twoSigns;
        EXPECT_FALSE(ScanInt(twoSigns, &i)) << twoSigns;
    }
    ASSERT_TRUE(ScanInt("-7", &i));
    EXPECT_EQ(i, -7);
    // Out of range by the digits alone: decided as strtod decides.
    const std::string zeros(400, '0');
    struct Range {
        std::string text;
        double value;
    };
    for (const Range& r :
         {Range{"1" + zeros, HUGE_VAL}, Range{"-1" + zeros, -HUGE_VAL}, Range{"1" + zeros + "e-5", HUGE_VAL},
          Range{"0." + zeros + "1", 0.0}, Range{"1e-400", 0.0}, Range{"1e400", HUGE_VAL}, Range{"4e-320", 4e-320}}) {
        ASSERT_TRUE(ScanDouble(r.text.c_str(), &v, &end)) << r.text;
        EXPECT_EQ(v, r.value) << r.text;
        // The end pointer must stand on the terminator, so the whole text was consumed even where
        // the value overflowed or vanished.
        EXPECT_EQ(*end, '\0') << r.text;
    }
    // Numbers written at any precision.
    EXPECT_EQ(FormatF(1e308, 300).size(), 309u + 1u + 300u);
}

TEST(NumText, ReadLineDropsCarriageReturn)
{
    std::string longLine(100000, 'x');
    // The last line has no newline and is still returned; the fourth call then finds nothing and
    // fails.
    std::istringstream in("a\r\n" + longLine + "\nlast");
    std::string line;
    ASSERT_TRUE(ReadLine(in, line));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(ReadLine(in, line));
    EXPECT_EQ(line.size(), 100000u);
    ASSERT_TRUE(ReadLine(in, line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(ReadLine(in, line));
}
