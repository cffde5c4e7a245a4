/*
 * Exercises CTimeString, checking that its points, four name tables, selected list and derived
 * weights and statistics agree after changes. Most tests load a new object through Fill, change
 * name entries through Entry, and call UpdateSelection or UpdateWeights so that the change takes
 * effect. Results are compared with sums over the raw rows or with literals worked out by hand.
 * Calls that must end the process run as death tests in a child process, so the object in the test
 * itself stays untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/TimeString.h"

namespace {

// One input row: time, observed, adjusted and calculated value, so o - c and a - c are the two
// residuals. names holds one name for each column 0 to 3; the pointers are not owned and must
// outlive the row.
struct P {
    double t, o, a, c;
    const char* names[4];
};

// Adds points directly (as a reader would) and cleans up the names; every
// name of every column is selected afterwards.
void Fill(CTimeString& ts, const std::vector<P>& points)
{
    for (const P& p : points) {
        int ids[4];
        // A point stores IDs, not text. Rows with the same name get the same ID, so a weight or
        // flag set on "d1" acts on both of its points in kSmall.
        for (int c = 0; c < 4; ++c) ids[c] = ts.GetNameTable(c).FindOrAdd(p.names[c]);
        ts.GetPoints().addsorted(CDataPoint(p.t, p.o, p.a, p.c, ids[0], ids[1], ids[2], ids[3]));
    }
    // A new table starts with the entry "unknown", which goes here unless a row uses it, so later
    // name counts cover the data alone.
    ts.DropUnusedNames();
    ts.SelectAll();
}

// The reference is to the table's own entry, so setting a weight or flag through it changes ts.
// The name must be present: EXPECT_GE records a failure but goes on, and ASSERT_GE cannot be used
// in a function that returns a value.
CNameEntry& Entry(CTimeString& ts, int column, const char* name)
{
    int id = ts.GetNameTable(column).FindName(name);
    EXPECT_GE(id, 0) << name;
    return ts.GetNameTable(column).GetById(id);
}

std::string NameOf(CTimeString& ts, const CDataPoint& p, int column)
{
    return ts.GetNameTable(column).GetById(p.ids[column]).GetName().Str();
}

// The times in kSmall are all different, so a list of times shows exactly which points are
// selected.
std::vector<double> SelectedTimes(const CTimeString& ts)
{
    std::vector<double> out;
    for (int i = 0; i < ts.GetSelectedCount(); ++i) out.push_back(ts.GetSelected(i)->time);
    return out;
}

// Five points over two observatories and three observers.
const std::vector<P> kSmall = {
    {1.0, 10.0, 10.5, 9.0, {"d1", "obsA", "ann", "x"}},  {2.0, 11.0, 11.0, 10.0, {"d1", "obsA", "bob", "x"}},
    {3.0, 12.5, 12.0, 12.0, {"d2", "obsB", "ann", "x"}}, {4.0, 9.0, 9.25, 10.0, {"d2", "obsB", "cid", "x"}},
    {5.0, 14.0, 13.0, 13.5, {"d3", "obsA", "bob", "x"}},
};

}  // namespace

// ------------------------------------------------------------ construction

TEST(TimeString, NewAndResetState)
{
    CTimeString ts;
    EXPECT_EQ(ts.GetPointCount(), 0);
    EXPECT_EQ(ts.GetSelectedCount(), 0);
    EXPECT_EQ(ts.GetTotalWeight(), 0.0);
    const char* headings[] = {"Date", "Observatory", "Observer", "Other"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(ts.GetHeading(c).Str(), headings[c]);
        EXPECT_EQ(ts.GetNameTable(c).Count(), 1);
        EXPECT_EQ(ts.GetNameTable(c).FindName("unknown"), 0);
    }
    EXPECT_EQ(ts.GetDeleteColumn(), 3);
    EXPECT_EQ(ts.GetDeleteLabel().Str(), "deleted");
    EXPECT_EQ(ts.GetInputFormat().Str(), "to1234");
    EXPECT_EQ(ts.GetOutputFormat().Str(), "to1234");
    EXPECT_EQ(ts.GetFileName().Str(), "");
    EXPECT_EQ(ts.GetDataInUse(), 0);
    EXPECT_EQ(ts.GetGraphView(), nullptr);
    EXPECT_EQ(ts.GetTableView(), nullptr);

    // Reset empties points, names, headings, file names and the delete
    // settings, restarts the point numbers, and keeps formats, data in use
    // and the view links.
    Fill(ts, kSmall);
    int view = 0;
    ts.SetGraphView(&view);
    ts.SetInputFormat("tao");
    ts.SetOutputFormat("tn");
    ts.SetDataInUse(3);
    ts.SetHeading(1, "Site");
    ts.SetFileName("a.dat");
    // The delete settings must really differ from their defaults before Reset, or the checks after
    // it would prove nothing.
    ASSERT_TRUE(ts.SetDeleteLabel(1, "bad"));
    ts.Reset();
    EXPECT_EQ(ts.GetPointCount(), 0);
    EXPECT_EQ(ts.GetSelectedCount(), 0);
    EXPECT_EQ(ts.GetTotalWeight(), 0.0);
    EXPECT_EQ(ts.GetNameTable(2).Count(), 1);
    EXPECT_EQ(ts.GetHeading(1).Str(), "Observatory");
    EXPECT_EQ(ts.GetFileName().Str(), "");
    EXPECT_EQ(ts.GetDeleteColumn(), 3);
    EXPECT_EQ(ts.GetDeleteLabel().Str(), "deleted");
    EXPECT_EQ(ts.GetInputFormat().Str(), "tao");
    EXPECT_EQ(ts.GetOutputFormat().Str(), "tn");
    EXPECT_EQ(ts.GetDataInUse(), 3);
    EXPECT_EQ(ts.GetGraphView(), &view);
    EXPECT_TRUE(ts.ReadPoint(std::string("\t0\t1\t2\t2\t0\ta\tb\tc\td")));
    EXPECT_EQ(ts.GetPoints().entry(0)->number, 1);
}

TEST(TimeString, DeleteLabelRefusesBadColumn)
{
    CTimeString ts;
    // 4 and -1 lie just outside the columns 0 to 3. A refused call must leave both the column and
    // the label as they were.
    EXPECT_FALSE(ts.SetDeleteLabel(4, "gone"));
    EXPECT_FALSE(ts.SetDeleteLabel(-1, "gone"));
    EXPECT_EQ(ts.GetDeleteColumn(), 3);
    EXPECT_EQ(ts.GetDeleteLabel().Str(), "deleted");
    EXPECT_TRUE(ts.SetDeleteLabel(0, "gone"));
    EXPECT_EQ(ts.GetDeleteColumn(), 0);
    EXPECT_EQ(ts.GetDeleteLabel().Str(), "gone");
}

TEST(TimeString, DataValueByMode)
{
    // The numbers make all six results different, so swapped modes would show: observed 5,
    // adjusted 4, observed - adjusted 1, observed - calculated 3.5, adjusted - calculated 2.5,
    // calculated 1.5.
    CDataPoint p(1.0, 5.0, 4.0, 1.5, 0, 0, 0, 0);
    const double expected[] = {5.0, 4.0, 1.0, 3.5, 2.5, 1.5};
    for (int mode = 0; mode < 6; ++mode) EXPECT_EQ(DataValue(p, mode), expected[mode]) << mode;
}

// ------------------------------------------------------- selection, weights

TEST(TimeString, DeselectingANameDropsExactlyItsPoints)
{
    CTimeString ts;
    Fill(ts, kSmall);
    ASSERT_EQ(ts.GetSelectedCount(), 5);
    Entry(ts, 0, "d1").SetWeight(2.0);
    Entry(ts, 2, "bob").SetWeight(3.0);
    ts.UpdateWeights();
    // 2*1 + 2*3 + 1 + 1 + 3
    EXPECT_DOUBLE_EQ(ts.GetTotalWeight(), 13.0);

    Entry(ts, 2, "bob").SetSelected(0);
    ts.UpdateSelection();
    EXPECT_EQ(SelectedTimes(ts), (std::vector<double>{1.0, 3.0, 4.0}));
    // The points of "bob" at 2 and 5 weighed 2*3 = 6 and 1*3 = 3, which leaves 4. No UpdateWeights
    // call follows the deselection, so UpdateSelection has to refresh the total itself.
    EXPECT_DOUBLE_EQ(ts.GetTotalWeight(), 13.0 - 6.0 - 3.0);
    for (int i = 0; i < ts.GetSelectedCount(); ++i) EXPECT_NE(NameOf(ts, *ts.GetSelected(i), 2), "bob");
    ts.GetPoints().forEach([&](const CDataPoint& p) { EXPECT_EQ(ts.IsSelected(p), NameOf(ts, p, 2) != "bob"); });

    // With three points left the valid indices are 0 to 2; an index on either side gives a null
    // pointer.
    EXPECT_EQ(ts.GetSelected(-1), nullptr);
    EXPECT_EQ(ts.GetSelected(3), nullptr);
    EXPECT_EQ(ts.SelectedArray()[2], ts.GetSelected(2));
}

TEST(TimeString, PointWeightIsTheProductOfItsNameWeights)
{
    CTimeString ts;
    Fill(ts, {{1.0, 1.0, 1.0, 0.0, {"a", "b", "c", "d"}}});
    struct Case {
        double w[4];
        double expected;
    };
    // 2 * 0.5 * 1 * 1 = 1 and 3 * 0.5 * 2 * 1 = 3; a single weight of 0 takes the whole product to
    // 0. The rows can share one object because the loop sets all four weights each time.
    const Case cases[] = {
        {{2.0, 0.5, 1.0, 1.0}, 1.0},
        {{3.0, 0.5, 2.0, 1.0}, 3.0},
        {{1.0, 1.0, 1.0, 0.0}, 0.0},
    };
    for (const Case& k : cases) {
        const char* names[] = {"a", "b", "c", "d"};
        for (int c = 0; c < 4; ++c) Entry(ts, c, names[c]).SetWeight(k.w[c]);
        ts.UpdateWeights();
        EXPECT_DOUBLE_EQ(ts.GetSelected(0)->weight, k.expected);
        EXPECT_DOUBLE_EQ(ts.GetTotalWeight(), k.expected);
        CDataPoint copy = *ts.GetSelected(0);
        ts.ComputeWeight(copy);
        EXPECT_DOUBLE_EQ(copy.weight, k.expected);
    }
}

TEST(TimeString, StatisticsFollowTheSelection)
{
    CTimeString ts;
    Fill(ts, kSmall);
    Entry(ts, 1, "obsA").SetWeight(2.0);
    Entry(ts, 0, "d2").SetSelected(0);
    ts.UpdateSelection();

    // Independent sums over the points still selected.
    for (const char* name : {"ann", "bob", "cid"}) {
        // For "bob" the points at 2 and 5 have observed residuals 1 and 0.5, both with weight 2:
        // the weighted mean is 0.75 and the weighted sigma sqrt((2 + 0.5) / 4). Sigma is the root
        // mean square about zero, not the scatter about the mean.
        double n = 0, sro = 0, sra = 0, sw = 0, swro = 0, swro2 = 0;
        for (const P& p : kSmall) {
            // The only point of "cid" belongs to d2, so its sums stay 0 and the expected means are
            // 0 instead of 0 / 0.
            if (std::string(p.names[2]) != name || std::string(p.names[0]) == "d2") continue;
            double w = std::string(p.names[1]) == "obsA" ? 2.0 : 1.0;
            double ro = p.o - p.c, ra = p.a - p.c;
            n += 1;
            sro += ro;
            sra += ra;
            sw += w;
            swro += w * ro;
            swro2 += w * ro * ro;
        }
        CNameEntry& e = Entry(ts, 2, name);
        EXPECT_EQ(e.GetPoints(), static_cast<int>(n)) << name;
        EXPECT_DOUBLE_EQ(e.MeanObserved(), n ? sro / n : 0.0) << name;
        EXPECT_DOUBLE_EQ(e.MeanAdjusted(), n ? sra / n : 0.0) << name;
        EXPECT_DOUBLE_EQ(e.WeightedMeanObserved(), sw ? swro / sw : 0.0) << name;
        EXPECT_DOUBLE_EQ(e.WeightedSigmaObserved(), sw ? std::sqrt(swro2 / sw) : 0.0) << name;
    }
    EXPECT_EQ(Entry(ts, 0, "d2").GetPoints(), 0);
}

TEST(TimeString, DropUnusedNamesKeepsFlagsAndRemovesOrphans)
{
    CTimeString ts;
    Fill(ts, kSmall);
    // A name no point uses, and an unselected name that is used.
    ts.GetNameTable(2).FindOrAdd("nobody");
    Entry(ts, 2, "cid").SetSelected(0);
    // "unknown" is unused in every column: it goes, and comes back with a new ID.
    ts.DropUnusedNames();
    EXPECT_EQ(ts.GetNameTable(2).FindName("nobody"), -1);
    EXPECT_EQ(ts.GetNameTable(2).FindName("unknown"), -1);
    EXPECT_EQ(ts.GetNameTable(2).Count(), 3);
    EXPECT_EQ(Entry(ts, 2, "cid").GetSelected(), 0);
    EXPECT_EQ(Entry(ts, 2, "ann").GetSelected(), 1);
    // No UpdateSelection call follows the change to "cid", yet its point at 4 is gone:
    // DropUnusedNames also brings the selected list up to date.
    EXPECT_EQ(SelectedTimes(ts), (std::vector<double>{1.0, 2.0, 3.0, 5.0}));
    EXPECT_GT(ts.GetNameTable(2).FindOrAdd("unknown"), 0);
}

TEST(TimeString, MissingNameIdIsFatal)
{
    CTimeString ts;
    Fill(ts, kSmall);
    ts.GetSelected(0)->ids[2] = 999;
    EXPECT_EXIT(ts.UpdateSelection(), ::testing::ExitedWithCode(255), "index 999 was not found");
}

TEST(TimeString, BadColumnIsFatal)
{
    CTimeString ts;
    Fill(ts, kSmall);
    int counter = 0;
    // The last call has a count of 0 and a null ID list: the column is checked even when there is
    // nothing to shift.
    const std::vector<std::function<void()>> calls = {
        [&] { ts.GetHeading(4); },
        [&] { ts.SetHeading(-1, "x"); },
        [&] { CTimeString::CheckColumn(4); },
        [&] { ts.MakeGroupName(4, &counter, 1.0, "N"); },
        [&] { ts.Subdivide(1.0, -1, 0, "N"); },
        [&] { ts.Rename(4, "x"); },
        [&] { ts.GetNameTable(5); },
        [&] { ts.Adjust(4, 0, 0, nullptr, 0); },
    };
    for (const auto& call : calls) EXPECT_EXIT(call(), ::testing::ExitedWithCode(253), "Get Name out of Bounds...");
}

// ------------------------------------------------------------ data editing

TEST(TimeString, AdjustShiftsSelectedPointsOfTheGivenNames)
{
    struct Case {
        int fromAdjusted, weighted;
    };
    for (Case k : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        CTimeString ts;
        Fill(ts, kSmall);
        Entry(ts, 1, "obsB").SetWeight(3.0);
        Entry(ts, 0, "d3").SetSelected(0);  // point at 5 stays out
        ts.UpdateSelection();

        // Mean residuals of "ann" and "bob" over the selected points, by hand.
        auto mean = [&](const char* who) {
            double s = 0, sw = 0;
            for (const P& p : kSmall) {
                if (std::string(p.names[2]) != who || p.t == 5.0) continue;
                double w = k.weighted ? (std::string(p.names[1]) == "obsB" ? 3.0 : 1.0) : 1.0;
                s += w * (k.fromAdjusted ? p.a - p.c : p.o - p.c);
                sw += w;
            }
            return s / sw;
        };
        const double mAnn = mean("ann"), mBob = mean("bob");
        int ids[] = {ts.GetNameTable(2).FindName("ann"), ts.GetNameTable(2).FindName("bob")};
        // The arguments are the column, the source value, the number of IDs, the IDs and the
        // weighting. Unweighted from observed values, "ann" at 1 becomes 10 - 0.75 = 9.25.
        ts.Adjust(2, k.fromAdjusted, 2, ids, k.weighted);

        std::map<double, double> expected;
        for (const P& p : kSmall) {
            double base = k.fromAdjusted ? p.a : p.o;
            std::string who = p.names[2];
            // "cid" is selected but not listed, and the point at 5 has a listed name but is not
            // selected. A point must meet both conditions to be shifted.
            if (p.t == 5.0 || who == "cid")
                expected[p.t] = p.a;
            else
                expected[p.t] = base - (who == "ann" ? mAnn : mBob);
        }
        ts.GetPoints().forEach([&](const CDataPoint& p) {
            EXPECT_NEAR(p.adjusted, expected[p.time], 1e-12) << p.time << " case " << k.fromAdjusted << k.weighted;
        });

        // Restore gives adjusted = observed for the selected points only.
        ts.Restore();
        ts.GetPoints().forEach([&](const CDataPoint& p) {
            // This point has observed 14 and adjusted 13, so 13 shows that Restore left it alone.
            if (p.time == 5.0)
                EXPECT_EQ(p.adjusted, 13.0);
            else
                EXPECT_EQ(p.adjusted, p.observed);
        });
    }
}

TEST(TimeString, AdjustKeepsTheValueWhenTheMeanOverflows)
{
    // The sum of the residuals of "ann" overflows; "bob" is shifted as usual.
    CTimeString ts;
    // 1.5e308 + 1.5e308 goes past the largest double, about 1.8e308, so the mean of "ann" is not
    // finite and both points keep their value. "bob" has residual 4 - 1 = 3 and ends at 4 - 3 = 1.
    Fill(ts, {{1, 1.5e308, 1.5e308, 0, {"d", "o", "ann", "x"}},
              {2, 1.5e308, 1.5e308, 0, {"d", "o", "ann", "x"}},
              {3, 4.0, 4.0, 1.0, {"d", "o", "bob", "x"}}});
    int ids[] = {ts.GetNameTable(2).FindName("ann"), ts.GetNameTable(2).FindName("bob")};
    ts.Adjust(2, 0, 2, ids, 0);
    std::vector<double> adjusted;
    ts.GetPoints().forEach([&](const CDataPoint& p) { adjusted.push_back(p.adjusted); });
    EXPECT_EQ(adjusted, (std::vector<double>{1.5e308, 1.5e308, 1.0}));
}

TEST(TimeString, SubdivideNamesGroupsAtGaps)
{
    struct Case {
        std::vector<double> times;
        double gap;
        int counter;
        std::vector<std::string> names;
    };
    // With counter 0 a group is named after the time of its first point, cut to a whole number:
    // -2.5 gives N-2, and 3e9 must survive although it exceeds a 32-bit int. A counter of 7
    // numbers the groups 7, 8. In the first row 4.0 - 1.5 = 2.5 exceeds the gap of 1 and opens a
    // group.
    const Case cases[] = {
        {{1.0, 1.5, 4.0, 4.2}, 1.0, 0, {"N1", "N1", "N4", "N4"}},
        {{1.0, 1.5, 4.0, 4.2}, 1.0, 7, {"N7", "N7", "N8", "N8"}},
        {{1.0, 2.0, 3.5}, 1.0, 0, {"N1", "N1", "N3"}},  // a step equal to the gap joins
        {{-2.5, 3e9, 5e9}, 0.0, 0, {"N-2", "N3000000000", "N5000000000"}},
    };
    for (const Case& k : cases) {
        CTimeString ts;
        std::vector<P> points;
        for (double t : k.times) points.push_back({t, 1.0, 1.0, 0.0, {"d", "o", "p", "old"}});
        Fill(ts, points);
        ts.Subdivide(k.gap, 3, k.counter, "N");
        ASSERT_EQ(ts.GetSelectedCount(), static_cast<int>(k.times.size()));
        for (size_t i = 0; i < k.times.size(); ++i)
            EXPECT_EQ(NameOf(ts, *ts.GetSelected(static_cast<int>(i)), 3), k.names[i]) << k.times[i];
        EXPECT_EQ(ts.GetNameTable(3).FindName("old"), -1);
    }
}

TEST(TimeString, SubdivideSkipsUnselectedPoints)
{
    CTimeString ts;
    Fill(ts, {{1.0, 1, 1, 0, {"d", "o", "in", "g"}},
              {3.0, 1, 1, 0, {"d", "o", "out", "g"}},
              {5.0, 1, 1, 0, {"d", "o", "in", "g"}},
              {5.5, 1, 1, 0, {"d", "o", "in", "g"}}});
    Entry(ts, 2, "out").SetSelected(0);
    ts.UpdateSelection();
    // Gap 3: the unselected point at 3 neither splits 1 | 5 nor changes.
    ts.Subdivide(3.0, 3, 0, "G");
    std::vector<std::string> names;
    ts.GetPoints().forEach([&](const CDataPoint& p) { names.push_back(NameOf(ts, p, 3)); });
    EXPECT_EQ(names, (std::vector<std::string>{"G1", "g", "G5", "G5"}));
    // The step of 4 now joins. 5.5 joins too, though it is 4.5 from the start of the group,
    // because a step is measured from the selected point before it.
    ts.Subdivide(4.0, 3, 0, "H");
    names.clear();
    ts.GetPoints().forEach([&](const CDataPoint& p) { names.push_back(NameOf(ts, p, 3)); });
    EXPECT_EQ(names, (std::vector<std::string>{"H1", "g", "H1", "H1"}));

    // No selected point: the names stay.
    Entry(ts, 2, "in").SetSelected(0);
    ts.UpdateSelection();
    ts.Subdivide(0.0, 3, 0, "Z");
    EXPECT_EQ(ts.GetNameTable(3).FindName("Z1"), -1);
    EXPECT_EQ(ts.GetNameTable(3).Count(), 2);
}

TEST(TimeString, MakeGroupNameCounterAndSelection)
{
    CTimeString ts;
    int counter = 0;
    int id = ts.MakeGroupName(1, &counter, 2451545.9, "JD");
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(ts.GetNameTable(1).GetById(id).GetName().Str(), "JD2451545");
    EXPECT_EQ(ts.GetNameTable(1).GetById(id).GetSelected(), 1);
    counter = 5;
    id = ts.MakeGroupName(1, &counter, 99.0, "g");
    // A non-zero counter goes into the name and is then raised: 5 gives g5 and leaves 6 for the
    // next call, whatever the time. A counter of 0, as above, stays 0 and the time is used.
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(ts.GetNameTable(1).GetById(id).GetName().Str(), "g5");
    id = ts.MakeGroupName(1, &counter, 0.0, "g");
    EXPECT_EQ(id, ts.GetNameTable(1).FindName("g6"));
}

TEST(TimeString, RenameGivesTheSelectionOneName)
{
    CTimeString ts;
    Fill(ts, kSmall);
    Entry(ts, 1, "obsB").SetSelected(0);
    ts.UpdateSelection();
    ts.Rename(2, "eve");
    std::vector<std::string> names;
    ts.GetPoints().forEach([&](const CDataPoint& p) { names.push_back(NameOf(ts, p, 2)); });
    // "ann" lives on through the unselected point at 3, while both points of "bob" were selected
    // and renamed.
    EXPECT_EQ(names, (std::vector<std::string>{"eve", "eve", "ann", "cid", "eve"}));
    EXPECT_EQ(ts.GetNameTable(2).FindName("bob"), -1);  // no point left
    // The new name has to be selected, or the points just renamed would drop out of the selection.
    EXPECT_EQ(Entry(ts, 2, "eve").GetSelected(), 1);
    EXPECT_EQ(ts.GetSelectedCount(), 3);
}

// ------------------------------------------------------------------ values

TEST(TimeString, MeanValueAndTimeSpan)
{
    CTimeString ts;
    // Without points the means must come out as 0, not as a division by a zero count or weight.
    EXPECT_EQ(ts.TimeSpan(), 0.0);
    EXPECT_EQ(ts.MeanValue(0), 0.0);
    EXPECT_EQ(ts.MeanValue(1), 0.0);
    Fill(ts, kSmall);
    Entry(ts, 1, "obsA").SetWeight(2.0);
    Entry(ts, 0, "d1").SetSelected(0);
    ts.UpdateSelection();
    EXPECT_DOUBLE_EQ(ts.TimeSpan(), 5.0 - 3.0);
    for (int mode = 0; mode < 6; ++mode) {
        ts.SetDataInUse(mode);
        double s = 0, sw = 0, w = 0;
        int n = 0;
        for (const P& p : kSmall) {
            if (p.t < 3.0) continue;
            CDataPoint q(p.t, p.o, p.a, p.c, 0, 0, 0, 0);
            double pw = std::string(p.names[1]) == "obsA" ? 2.0 : 1.0;
            s += DataValue(q, mode);
            sw += pw * DataValue(q, mode);
            w += pw;
            ++n;
        }
        EXPECT_DOUBLE_EQ(ts.MeanValue(0), s / n) << mode;
        EXPECT_DOUBLE_EQ(ts.MeanValue(1), sw / w) << mode;
    }
}

TEST(TimeString, NyquistEstimates)
{
    auto nyquist = [](const std::vector<double>& times) {
        CTimeString ts;
        std::vector<P> points;
        for (double t : times) points.push_back({t, 1, 1, 0, {"a", "b", "c", "d"}});
        Fill(ts, points);
        return ts.NyquistFrequency();
    };
    // Fewer than two times give no step, hence 0; a constant step of 0.5 gives 1 / (2 * 0.5) = 1.
    EXPECT_EQ(nyquist({}), 0.0);
    EXPECT_EQ(nyquist({3.0}), 0.0);
    EXPECT_EQ(nyquist({0.0, 0.5, 1.0, 1.5}), 1.0);
    EXPECT_EQ(nyquist({2.0, 2.0, 2.0}), 0.0);  // no positive step

    // Steps of 0.1 with a few long gaps: about 1 / (2 * 0.1).
    std::vector<double> t;
    // i / 100 is integer division, so the extra 7 comes in at 100, 200, 300 and 400: four steps of
    // 7.1 among 495 of 0.1.
    for (int i = 0; i < 500; ++i) t.push_back(0.1 * i + (i / 100) * 7.0);
    EXPECT_NEAR(nyquist(t), 5.0, 5.0 * 1e-3);

    // Pairs of equal times one day apart: the zero steps are skipped.
    t.clear();
    // Integer division gives 0, 0, 1, 1, 2, 2 and so on; the steps above zero are all 1, hence 1 /
    // (2 * 1).
    for (int i = 0; i < 400; ++i) t.push_back(static_cast<double>(i / 2));
    EXPECT_NEAR(nyquist(t), 0.5, 0.5 * 1e-3);

    // Extreme times give a finite, non-negative answer.
    double f = nyquist({-1e308, 0.0, 1e308});
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_GE(f, 0.0);
}

TEST(TimeString, NyquistZoomStepNarrowsOntoTheCommonStep)
{
    CTimeString ts;
    std::vector<P> points;
    for (int i = 0; i < 300; ++i) points.push_back({0.25 * i, 1, 1, 0, {"a", "b", "c", "d"}});
    points.push_back({0.25 * 299 + 10.0, 1, 1, 0, {"a", "b", "c", "d"}});
    Fill(ts, points);
    double lo = 0.0, hi = 10.0;
    // lo and hi come back as the limits of the fullest bin, and the return value is the number of
    // steps in it. 0 to 10 is cut into bins of 0.1, so 0.25 lies in the bin from 0.2 to 0.3; the
    // single step of 10 does not count there.
    EXPECT_EQ(ts.NyquistZoomStep(lo, hi), 299);  // all steps of 0.25 share bin 2
    EXPECT_DOUBLE_EQ(lo, 0.2);
    EXPECT_DOUBLE_EQ(hi, 0.3);
    // An empty interval does not count anything and stops.
    lo = hi = 0.25;
    EXPECT_EQ(ts.NyquistZoomStep(lo, hi), 0);
}
