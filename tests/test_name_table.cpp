// Name tables and their entries, and the data point.
#include <gtest/gtest.h>

#include <cmath>

#include "core/NameTable.h"

TEST(NameTable, IdsOrderAndRemoval)
{
    // A new table already holds the entry "unknown" with id 0, and an empty name finds that entry.
    CNameTable t;
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.FindOrAdd(""), 0);
    EXPECT_EQ(t.FindOrAdd("unknown"), 0);
    EXPECT_EQ(t.FindOrAdd("beta"), 1);
    EXPECT_EQ(t.FindOrAdd("alpha"), 2);
    EXPECT_EQ(t.FindOrAdd("Alpha"), 3);
    EXPECT_EQ(t.FindOrAdd("beta"), 1);
    // GetAt goes by name, with capitals before small letters, while ids follow the order of
    // adding.
    const char* order[] = {"Alpha", "alpha", "beta", "unknown"};
    const int ids[] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(t.GetAt(i).GetNameText(), order[i]);
        EXPECT_EQ(t.GetAt(i).GetId(), ids[i]);
        EXPECT_EQ(t.GetAt(i).GetSelected(), 0);
    }
    // Accumulating a point is what makes an entry used. RemoveUnused then drops even "unknown",
    // and adding it again gives 4: ids of removed entries are not handed out again until Reset.
    t.GetById(2).Accumulate(1, 1, 1);
    t.GetById(1).Accumulate(1, 1, 1);
    EXPECT_EQ(t.CountUsed(), 2);
    EXPECT_EQ(t.MaxUsedId(), 2);
    t.RemoveUnused();
    ASSERT_EQ(t.Count(), 2);
    EXPECT_STREQ(t.GetAt(0).GetNameText(), "alpha");
    EXPECT_EQ(t.FindById(0), nullptr);
    EXPECT_EQ(t.FindOrAdd("unknown"), 4);
    EXPECT_EQ(t.FindOrAdd(""), 4);
    t.Reset();
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.FindOrAdd("x"), 1);
    CNameTable empty;
    EXPECT_EQ(empty.MaxUsedId(), 0);
}

TEST(NameTable, SelectionSaveRestore)
{
    CNameTable t;
    t.FindOrAdd("a");
    t.GetById(1).SetSelected(1);
    t.SaveSelection();
    t.GetById(1).SetSelected(0);
    t.GetById(0).SetSelected(1);
    // Restoring also clears entry 0, selected only after the save.
    t.RestoreSelection();
    EXPECT_EQ(t.GetById(1).GetSelected(), 1);
    EXPECT_EQ(t.GetById(0).GetSelected(), 0);
}

TEST(NameEntry, Statistics)
{
    CNameEntry e(1, "x");
    EXPECT_EQ(e.MeanObserved(), 0.0);
    EXPECT_EQ(e.SigmaObserved(), 0.0);
    EXPECT_EQ(e.WeightedMeanObserved(), 0.0);
    // The arguments are observed value, adjusted value and weight.
    e.Accumulate(1.0, 3.0, 1.0);
    e.Accumulate(-1.0, 1.0, 3.0);
    EXPECT_DOUBLE_EQ(e.MeanObserved(), 0.0);
    EXPECT_DOUBLE_EQ(e.SigmaObserved(), 1.0);
    EXPECT_DOUBLE_EQ(e.MeanAdjusted(), 2.0);
    // The adjusted values are 3 and 1: sqrt((9 + 1) / 2). About their mean of 2 it would be 1.
    EXPECT_DOUBLE_EQ(e.SigmaAdjusted(), std::sqrt(5.0));  // about zero, not the mean
    EXPECT_DOUBLE_EQ(e.WeightedMeanObserved(), (1.0 - 3.0) / 4.0);
    EXPECT_DOUBLE_EQ(e.WeightedMeanAdjusted(), (3.0 + 3.0) / 4.0);
    EXPECT_DOUBLE_EQ(e.WeightedSigmaObserved(), 1.0);
    EXPECT_DOUBLE_EQ(e.WeightedSigmaAdjusted(), std::sqrt((9.0 + 3.0) / 4.0));
    // A total weight of 0 gives 0 instead of a division by zero.
    CNameEntry zero(2, "z");
    zero.Accumulate(5.0, 5.0, 0.0);
    EXPECT_EQ(zero.WeightedMeanObserved(), 0.0);
    EXPECT_EQ(zero.WeightedSigmaAdjusted(), 0.0);
    e.SetSelected(1);
    // A copy takes over the points but not the selection.
    CNameEntry copy(e);
    EXPECT_EQ(copy.GetSelected(), 0);
    EXPECT_EQ(copy.GetPoints(), 2);
    CNameEntry blank(3, "");
    EXPECT_STREQ(blank.GetNameText(), "unknown");
}

TEST(DataPoint, AdjustedDefaultAndCounter)
{
    // Restarts the counter that numbers the points.
    CDataPoint reset(true);
    EXPECT_EQ(reset.number, 0);
    // An adjusted value of -100.0 or NaN stands for none given, and the observed one is used;
    // -99.9 is already a real value.
    CDataPoint a(1, 12.3, -100.0, 0, 0, 0, 0, 0);
    EXPECT_EQ(a.adjusted, 12.3);
    EXPECT_EQ(a.number, 1);
    CDataPoint b(1, 12.3, -99.9, 0, 0, 0, 0, 0);
    EXPECT_EQ(b.adjusted, -99.9);
    CDataPoint c(1, 12.3, NAN, 0, 0, 0, 0, 0, 17);
    EXPECT_EQ(c.adjusted, 12.3);
    EXPECT_EQ(c.number, 17);
    CDataPoint d(1, 0, 0, 0, 0, 0, 0, 0);
    // The point c took up count 3 although it bears the number 17 passed to it.
    EXPECT_EQ(d.number, 4);
    EXPECT_EQ(d.weight, 1.0);
    EXPECT_FALSE(PointTimeLess(a, b));
    // NaN times compare false both ways.
    CDataPoint n(NAN, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(PointTimeLess(n, a));
    EXPECT_FALSE(PointTimeLess(a, n));
}
