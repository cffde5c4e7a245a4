// Spectra: points and peak, freezing, the spectrum file and the body of a
// "[Fourier]" section.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/Fourier.h"

namespace {

// Goes through GetPointCount and GetPoint only, so it works both while the list is filling and
// after Compact has moved the points to the array. It returns copies that tests can compare.
std::vector<CFourierPoint> Points(const CFourier& s)
{
    std::vector<CFourierPoint> out;
    for (int i = 0; i < s.GetPointCount(); ++i) out.push_back(s.GetPoint(i));
    return out;
}

// The arguments are title, From, To, step quality, step, data mode, peaks only and use weights.
// The reading tests rely on these values: a line that is ignored must leave them as they are here,
// for example step quality 20 and step 0.1.
CFourier Empty() { return CFourier("noname", 0.0, 0.0, 20, 0.1, 0, 1, 0); }

// Reads a body and returns the stream's remaining text.
std::string ReadFrom(CFourier& s, const std::string& text)
{
    std::istringstream in(text);
    s.ReadBody(in);
    // ReadBody must not leave the stream failed, even when the text ends inside the section.
    // Reaching the end is allowed, since fail() does not look at eofbit.
    EXPECT_FALSE(in.fail());
    in.clear();
    // Stream buffer iterators skip no whitespace, so blanks and newlines that ReadBody left unread
    // show up in the result.
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return rest;
}

}  // namespace

// ------------------------------------------------------------ construction

TEST(Fourier, RangeRules)
{
    struct Case {
        double from, to, expFrom, expTo;
    };
    // A negative From becomes 0 first, and only then is To checked: a To below From becomes From +
    // 1, an equal one stays. So -3 and -4 give From 0, and since -4 lies below 0, To is 1.
    const Case cases[] = {
        {-3.0, 5.0, 0.0, 5.0}, {2.0, 2.0, 2.0, 2.0},   {2.0, 1.0, 2.0, 3.0},
        {0.0, -1.0, 0.0, 1.0}, {-3.0, -4.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        CFourier s("t", c.from, c.to, 10, 0.5, 3, 1, 1);
        EXPECT_EQ(s.GetFrom(), c.expFrom) << c.from << " " << c.to;
        EXPECT_EQ(s.GetTo(), c.expTo) << c.from << " " << c.to;
    }
    CFourier s("title", 1.0, 9.0, 10, 0.5, 3, 1, 1);
    EXPECT_STREQ(s.GetTitle().GetText(), "title");
    EXPECT_EQ(s.GetStepQuality(), 10);
    EXPECT_EQ(s.GetStep(), 0.5);
    EXPECT_EQ(s.GetDataMode(), 3);
    EXPECT_EQ(s.GetPeaksOnly(), 1);
    EXPECT_EQ(s.GetUseWeights(), 1);
    EXPECT_FALSE(s.IsCompact());
    EXPECT_EQ(s.GetPointCount(), 0);
    EXPECT_EQ(s.GetGraphWindow(), nullptr);
    EXPECT_EQ(s.GetTableWindow(), nullptr);
    // To is compared with the From of the moment.
    s.SetFrom(20.0);
    // 10 lies below the From of 20, so To becomes 20 + 1 instead of 10.
    s.SetTo(10.0);
    EXPECT_EQ(s.GetTo(), 21.0);
    // A From raised past To moves To along.
    s.SetFrom(30.0);
    EXPECT_EQ(s.GetTo(), 31.0);
}

// ------------------------------------------------------------ points and peak

TEST(Fourier, PointsStayInAscendingFrequency)
{
    CFourier s = Empty();
    s.AddPoint({3.0, 0.1});
    s.AddPoint({1.0, 0.2});
    s.AddPoint({2.0, 0.3});
    s.AddPoint({2.0, 0.4});  // same frequency: before the earlier one
    s.AddPoint({5.0, 0.5});
    std::vector<double> f, a;
    for (const CFourierPoint& p : Points(s)) {
        f.push_back(p.frequency);
        a.push_back(p.amplitude);
    }
    EXPECT_EQ(f, (std::vector<double>{1, 2, 2, 3, 5}));
    // The amplitudes tell the two points at frequency 2 apart: 0.4 was added after 0.3 and stands
    // before it.
    EXPECT_EQ(a, (std::vector<double>{0.2, 0.4, 0.3, 0.1, 0.5}));
    s.Compact();
    EXPECT_TRUE(s.IsCompact());
    EXPECT_EQ(s.count(), 0);  // the list is empty, the array holds them
    std::vector<double> f2;
    for (const CFourierPoint& p : Points(s)) f2.push_back(p.frequency);
    EXPECT_EQ(f2, f);
    s.Compact();  // a second freeze changes nothing
    EXPECT_EQ(s.GetPointCount(), 5);
    EXPECT_EQ(s.GetPoint(4).amplitude, 0.5);
}

TEST(Fourier, HighestPeak)
{
    struct Case {
        std::vector<CFourierPoint> points;
        double f, a, phase;
    };
    // A point takes the peak only with an amplitude strictly above the best so far, which starts
    // at 0. With 0.7 at frequency 4 and then 0.7 at 2, the peak stays at 4: the order of adding
    // decides, not the frequency.
    const Case cases[] = {
        {{}, 0.0, 0.0, 0.0},
        {{{1.0, 0.0}, {2.0, 0.0}}, 0.0, 0.0, 0.0},               // nothing above 0
        {{{1.0, 0.5}, {2.0, 0.7}, {3.0, 0.7}}, 2.0, 0.7, 99.0},  // the first of equal ones
        {{{4.0, 0.7}, {2.0, 0.7}}, 4.0, 0.7, 99.0},
        {{{1.0, -5.0}, {2.0, 0.25}}, 2.0, 0.25, 99.0},  // negative never wins
    };
    for (const Case& c : cases) {
        CFourier s = Empty();
        for (const CFourierPoint& p : c.points) s.AddPoint(p);
        // The spectrum is not compacted here, so the peak must be up to date while points are
        // still being added.
        const CFrequency& peak = s.GetPeak();
        EXPECT_EQ(peak.Frequency(), c.f);
        EXPECT_EQ(peak.Amplitude(-1), c.a);
        // The phase is 99 once a point has become the peak and 0 while none has.
        EXPECT_EQ(peak.Phase(-1), c.phase);
        EXPECT_EQ(peak.active, 1);
        EXPECT_EQ(peak.improve, 0);
        EXPECT_EQ(peak.IsDependent(), 0);
    }
}

TEST(FourierDeathTest, AddingToAFrozenSpectrumIsFatal)
{
    CFourier s = Empty();
    s.AddPoint({1.0, 1.0});
    s.Compact();
    // The statement runs in a child process whose exit code and stderr are checked, so the test
    // itself survives the exit. The text is a regular expression, in which each dot matches any
    // character.
    EXPECT_EXIT(s.AddPoint({2.0, 1.0}), ::testing::ExitedWithCode(255), "You cannot add new points...");
}

TEST(FourierDeathTest, PointOutOfRangeIsTheListError)
{
    CFourier filling = Empty();
    filling.AddPoint({1.0, 1.0});
    // With one point the only valid index is 0. The same message is expected from the filling list
    // here and from the frozen array below. The exit happens in a child process, so the object can
    // still be compacted afterwards.
    EXPECT_EXIT(filling.GetPoint(1), ::testing::ExitedWithCode(255), "List: 1 is not in range");
    filling.Compact();
    EXPECT_EXIT(filling.GetPoint(-1), ::testing::ExitedWithCode(255), "List: -1 is not in range");
}

// ------------------------------------------------------------ writing

TEST(Fourier, SpectrumFileHasFifteenDigitsAndRestoresThePrecision)
{
    CFourier s = Empty();
    s.AddPoint({1.0 / 3.0, 2.0});
    s.AddPoint({0.1, 1e-20});
    std::ostringstream os;
    // A precision other than the stream's default of 6 shows that WritePoints puts back the
    // caller's value and not just the default.
    os.precision(4);
    s.WritePoints(os);
    EXPECT_EQ(os.str(), "0.1\t1e-20\n0.333333333333333\t2\n");
    EXPECT_EQ(os.precision(), 4);
}

TEST(Fourier, SectionBodyAndItsPrecisions)
{
    CFourier s("My spectrum", 0.123456789, 2.0 / 3.0, 15, 1.0 / 70000.0, 4, 1, 0);
    s.AddPoint({0.2, 1.0 / 7.0});
    s.AddPoint({0.3, 0.5});
    s.Compact();
    std::ostringstream os;
    s.WriteBody(os);  // the first section: the stream's 6 digits
    // The head lines use the precision the stream came with, the points 12 digits: 1/70000 is cut
    // to 1.42857e-05, while 1/7 keeps 0.142857142857. The Compact line holds the peaks-only flag,
    // not whether the spectrum is frozen, and the use of weights is not written.
    EXPECT_EQ(os.str(),
              "Title=\tMy spectrum\nFrom=\t0.123457\nTo=\t0.666667\nStepping=\t15\t1.42857e-05\nMode=\t4\n"
              "Compact=\t1\nPoint\t0.2\t0.142857142857\nPoint\t0.3\t0.5\n");
    // Unlike WritePoints, WriteBody leaves its 12 digits set on the stream, which is why the head
    // of a later section comes out longer.
    EXPECT_EQ(os.precision(), 12);
    std::ostringstream second;
    second.precision(os.precision());
    s.WriteBody(second);  // a later section of the same stream: 12 digits
    EXPECT_NE(second.str().find("From=\t0.123456789\nTo=\t0.666666666667\nStepping=\t15\t1.42857142857e-05\n"),
              std::string::npos);
}

TEST(Fourier, TitlesAreWrittenAsOneLine)
{
    // A line break kept in the title would start a line of its own, which the reader would take
    // for a From of 99. Each newline, return and tab becomes one space, so the return and tab
    // before "end" give two.
    CFourier s("evil\nFrom=\t99\r\tend", 1.0, 2.0, 20, 0.1, 0, 0, 0);
    s.Compact();
    std::ostringstream os;
    s.WriteBody(os);
    // The search stops at the first line starting with "From=", so a newline kept in the title
    // would cut the text short and fail the comparison.
    EXPECT_EQ(os.str().substr(0, os.str().find("\nFrom=")), "Title=\tevil From= 99  end");
    CFourier back = Empty();
    ReadFrom(back, os.str());
    EXPECT_EQ(back.GetFrom(), 1.0);
    EXPECT_STREQ(back.GetTitle().GetText(), "evil From= 99  end");
}

// ------------------------------------------------------------ reading

TEST(Fourier, RoundTrip)
{
    CFourier s("Round trip", 0.5, 12.25, 10, 0.003, 5, 0, 1);
    for (int i = 0; i < 5; ++i) s.AddPoint({0.5 + i * 0.1, std::sqrt(i + 0.5)});
    s.Compact();
    std::ostringstream os;
    os.precision(12);
    s.WriteBody(os);
    os << "\n[Period]\n";
    CFourier back = Empty();
    EXPECT_EQ(ReadFrom(back, os.str()), "[Period]\n");  // the bracket stays unread
    EXPECT_TRUE(back.IsCompact());
    EXPECT_STREQ(back.GetTitle().GetText(), "Round trip");
    EXPECT_EQ(back.GetFrom(), 0.5);
    EXPECT_EQ(back.GetTo(), 12.25);
    EXPECT_EQ(back.GetStepQuality(), 10);
    EXPECT_EQ(back.GetStep(), 0.003);
    EXPECT_EQ(back.GetDataMode(), 5);
    EXPECT_EQ(back.GetPeaksOnly(), 0);
    ASSERT_EQ(back.GetPointCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(back.GetPoint(i).frequency, s.GetPoint(i).frequency, 1e-12);
        // Twelve significant digits leave 11 decimals for amplitudes above 1, such as the square
        // root of 4.5, about 2.12. Hence the wider tolerance than for the frequencies, which are
        // all below 1.
        EXPECT_NEAR(back.GetPoint(i).amplitude, s.GetPoint(i).amplitude, 1e-11);
    }
    // The peak has no line in the section; it is found again from the points as they are read.
    EXPECT_NEAR(back.GetPeak().Amplitude(-1), std::sqrt(4.5), 1e-11);
    EXPECT_EQ(back.GetPeak().Phase(-1), 99.0);
}

TEST(Fourier, ReaderRules)
{
    CFourier s = Empty();
    // Keys match in any case and may be indented. The title loses its leading blanks but keeps the
    // inner and trailing ones. Blank lines and the indent before the bracket are consumed, so the
    // rest starts at the bracket itself.
    std::string rest = ReadFrom(s,
                                "  tItLe=   spaced  title \n"
                                "FROM=\t2\n"
                                "to=\t1\n"    // below From: From + 1
                                "Mode=\t7\n"  // out of range: ignored
                                "compact=\t0\n"
                                "Compact=\t2\n"     // ignored
                                "Unknown= 5 6 7\n"  // dropped
                                "Point\t3\t0.5\n"
                                "point\t1\t0.25\n"  // descending: stored ascending
                                "Point\t2\n"        // no amplitude
                                "\n\n   [Next]");
    EXPECT_EQ(rest, "[Next]");
    EXPECT_STREQ(s.GetTitle().GetText(), "spaced  title ");
    EXPECT_EQ(s.GetFrom(), 2.0);
    EXPECT_EQ(s.GetTo(), 3.0);
    EXPECT_EQ(s.GetDataMode(), 0);
    // Empty() starts with 1, so 0 shows that the first compact line was applied and the value 2
    // after it was not.
    EXPECT_EQ(s.GetPeaksOnly(), 0);
    // The point without an amplitude is dropped, not stored with the default amplitude of 1 that
    // ReadFourierPoint leaves behind.
    ASSERT_EQ(s.GetPointCount(), 2);
    EXPECT_EQ(s.GetPoint(0).frequency, 1.0);
    EXPECT_EQ(s.GetPoint(1).frequency, 3.0);
}

// Points of a section in any order end as the list keeps them: ascending,
// equal frequencies in the reverse order of reading; the peak is the first
// highest point read.
TEST(Fourier, ReadPointsEndInTheListOrder)
{
    struct Case {
        const char* body;
        std::vector<double> frequencies, amplitudes;
        double peak;
    } cases[] = {
        {"Point 1 0.1\nPoint 2 0.3\nPoint 5 0.2\n", {1, 2, 5}, {0.1, 0.3, 0.2}, 2},
        {"Point 3 0.1\nPoint 1 0.2\nPoint 2 0.3\nPoint 2 0.4\nPoint 5 0.5\nPoint 2 0.6\nPoint 1 0.7\n",
         {1, 1, 2, 2, 2, 3, 5},
         {0.7, 0.2, 0.6, 0.4, 0.3, 0.1, 0.5},
         1},
        {"Point 1 0.9\nPoint 1 0.9\nPoint 2 0.3\n", {1, 1, 2}, {0.9, 0.9, 0.3}, 1},
        {"Point 4 0.5\nPoint 4 0.25\n", {4, 4}, {0.25, 0.5}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CFourier s = Empty();
        ReadFrom(s, c.body);
        // ReadBody freezes the spectrum itself, also when the text ends without a following
        // section.
        EXPECT_TRUE(s.IsCompact());
        std::vector<double> f, a;
        for (const CFourierPoint& p : Points(s)) {
            f.push_back(p.frequency);
            a.push_back(p.amplitude);
        }
        EXPECT_EQ(f, c.frequencies);
        EXPECT_EQ(a, c.amplitudes);
        EXPECT_EQ(s.GetPeak().frequency, c.peak);
    }
}

TEST(Fourier, UnreadableNumbersSkipTheirLineOnly)
{
    // "nan" and "inf" count as unreadable, just like letters. A line with two numbers is dropped
    // as a whole if either of them is bad.
    const char* bad[] = {"From=\tnan", "From=\tinf",    "From=\tabc",    "Stepping=\t20\tnan", "Stepping=\tx\t0.1",
                         "Mode=\tabc", "Point\tnan\t1", "Point\t1\tinf", "Point\t-inf\t1",     "Point\tx\t1"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        CFourier s = Empty();
        // The capture spans only the read, so the text checked below is what the reader reported;
        // it must quote the offending line, tabs included.
        testing::internal::CaptureStderr();
        std::string rest = ReadFrom(s, std::string(line) + "\nTo=\t4\nPoint\t1.5\t2\n[Log]\n");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(line), std::string::npos);
        EXPECT_EQ(rest, "[Log]\n");
        EXPECT_EQ(s.GetFrom(), 0.0);
        EXPECT_EQ(s.GetStepQuality(), 20);
        EXPECT_EQ(s.GetStep(), 0.1);
        EXPECT_EQ(s.GetTo(), 4.0);  // the lines after it still apply
        ASSERT_EQ(s.GetPointCount(), 1);
        EXPECT_EQ(s.GetPoint(0).frequency, 1.5);
    }
}

TEST(Fourier, EmptyTitleDoesNotTakeTheNextLine)
{
    // The title line ends right after its tab. Skipping whitespace across the newline there would
    // make the From line the title and lose its value.
    CFourier s("", 1.0, 2.0, 20, 0.1, 0, 0, 0);
    s.Compact();
    std::ostringstream os;
    s.WriteBody(os);
    CFourier back("noname", 0.0, 0.0, 20, 0.1, 0, 1, 0);
    ReadFrom(back, os.str());
    EXPECT_STREQ(back.GetTitle().GetText(), "");
    EXPECT_EQ(back.GetFrom(), 1.0);
}

TEST(Fourier, EmptySectionAndFailedStream)
{
    CFourier s = Empty();
    // A bracket at the very start ends the body at once: nothing is consumed, the title stays
    // "noname", and the spectrum is still frozen.
    EXPECT_EQ(ReadFrom(s, "[Fourier]\nTitle=\tx\n"), "[Fourier]\nTitle=\tx\n");
    EXPECT_TRUE(s.IsCompact());
    EXPECT_EQ(s.GetPointCount(), 0);
    EXPECT_STREQ(s.GetTitle().GetText(), "noname");

    CFourier t = Empty();
    std::istringstream in("Point 1 2\n");
    // On a stream that has already failed no point is read, yet the spectrum must still end up
    // frozen.
    in.setstate(std::ios::failbit);
    t.ReadBody(in);
    EXPECT_TRUE(t.IsCompact());
    EXPECT_EQ(t.GetPointCount(), 0);
}

TEST(Fourier, ReadFourierPointDefaults)
{
    struct Case {
        const char* text;
        bool ok;
        double f, a;
    };
    const Case cases[] = {
        {"1.5\t2.5\nnext", true, 1.5, 2.5}, {"  3", false, 3.0, 1.0}, {"", false, 0.0, 1.0}, {"x 2", false, 0.0, 1.0}};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        // Starting from 9 and 9 shows that a failed read overwrites both fields: frequency 0 and
        // amplitude 1, except that a frequency already read is kept, as with "  3".
        CFourierPoint p(9, 9);
        EXPECT_EQ(ReadFourierPoint(in, p), c.ok) << c.text;
        EXPECT_EQ(p.frequency, c.f) << c.text;
        EXPECT_EQ(p.amplitude, c.a) << c.text;
        // The return value alone reports a missing number; the stream is left usable for the
        // caller.
        EXPECT_FALSE(in.fail());
    }
    std::ostringstream os;
    os.precision(3);
    // The point is written with the caller's precision and without a line end.
    WriteFourierPoint(os, {1.23456, 7.0});
    EXPECT_EQ(os.str(), "1.23\t7");
}
