/*
 * Checks the core strings, lists, name table, data points, matrices, number text and progress
 * hooks with GoogleTest. Expected results come either from values worked out by hand or from slow
 * reference versions kept beside the tests: a vector walk for sorted insertion and a plain
 * elimination for matrix inversion. The randomised tests use fixed seeds, so a failing step or
 * trial can be reproduced. Some state outlives a single test, namely the data point counter and
 * the installed progress handlers, so the tests that touch it reset or restore it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "core/List.h"
#include "core/Matrix.h"
#include "core/MyString.h"
#include "core/NameTable.h"
#include "core/Files.h"
#include "core/NumText.h"
#include "core/Progress.h"

// ---------------------------------------------------------------- strings

TEST(MyString, ConstructionAndNullState)
{
    // A null pointer builds an empty string, not the null state. Release() is what leads to the
    // null state here, and even then GetText() must give "" so that printing and comparing stay
    // possible.
    CMyString a(static_cast<const char*>(nullptr));
    EXPECT_EQ(a.Length(), 0);
    EXPECT_STREQ(a.GetText(), "");
    EXPECT_FALSE(a.IsNull());
    CMyString nul('\0');
    EXPECT_EQ(nul.Length(), 0);
    CMyString x('x');
    EXPECT_STREQ(x.GetText(), "x");
    a.Release();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(a.Length(), 0);
    EXPECT_STREQ(a.GetText(), "");
    std::ostringstream os;
    os << a << "|";
    EXPECT_TRUE(os.good());
    EXPECT_EQ(os.str(), "|");
}

TEST(MyString, CompareRules)
{
    struct Case { const char* a; const char* b; int expected; };
    // Null and "" are distinct, and null sorts after "". Bytes compare as unsigned: 0xE9 is 233
    // and sorts after 'z' (122), whereas a signed char would put it first. Results are exactly -1,
    // 0 or 1, not just a sign.
    const Case cases[] = {
        {nullptr, nullptr, 0}, {nullptr, "", 1}, {"", nullptr, -1}, {"abc", "abd", -1},
        {"ab", "abc", -1},     {"abc", "ab", 1}, {"\xE9", "z", 1},  {"same", "same", 0},
        {"A", "a", -1},        {"", "", 0},      {"\x7F", "\x80", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMyString::Compare(c.a, c.b), c.expected) << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
    // A released string takes part in Compare as null does, hence 1 against "".
    CMyString released("q");
    released.Release();
    EXPECT_EQ(released.Compare(""), 1);
}

TEST(MyString, FindTailAndAppend)
{
    CMyString s("abcabc");
    // The second argument is the index where the search starts, but the result still counts from
    // the beginning of the string. A start at or past the length finds nothing instead of reading
    // beyond the text.
    EXPECT_EQ(s.Find('c', 3), 5);
    EXPECT_EQ(s.Find('c', 0), 2);
    EXPECT_EQ(s.Find('c', 6), -1);
    EXPECT_EQ(s.Find('c', 60), -1);
    EXPECT_EQ(s.Find('z', 0), -1);
    // Tail clamps its index: a negative one gives the whole text, one past the end gives "".
    EXPECT_STREQ(s.Tail(-5), "abcabc");
    EXPECT_STREQ(s.Tail(s.Length() + 3), "");
    EXPECT_STREQ(s.Tail(4), "bc");
    // Source and destination are the same object, so the old text must be read completely before
    // it is given up. The two assignments to t below depend on the same rule.
    s += s;
    EXPECT_STREQ(s.GetText(), "abcabcabcabc");
    CMyString t("hello");
    t = t;
    EXPECT_STREQ(t.GetText(), "hello");
    t = t.Tail(2);
    EXPECT_STREQ(t.GetText(), "llo");
    EXPECT_STREQ((CMyString("a") + "b" + 'c').GetText(), "abc");
    EXPECT_STREQ(("x" + CMyString("y")).GetText(), "xy");
    // Concat hands over a new array even for two nulls, and the caller must free it with delete[].
    char* joined = CMyString::Concat(nullptr, nullptr);
    EXPECT_STREQ(joined, "");
    delete[] joined;
}

// ---------------------------------------------------------------- lists

struct IntList : CSortedList<std::pair<int, int>> {
    // Only the key counts for the order. The second value is a tag that tells equal keys apart, so
    // a test can see where among its equals an entry went.
    bool IsLess(const std::pair<int, int>& a, const std::pair<int, int>& b) const override { return a.first < b.first; }
};

static std::vector<std::pair<int, int>> Contents(IntList& l)
{
    std::vector<std::pair<int, int>> v;
    l.forEach([&](const std::pair<int, int>& e) { v.push_back(e); });
    return v;
}

TEST(List, SortedInsertionPutsNewBeforeEquals)
{
    CDataPointList pts;
    // The first argument is the time used for sorting and the last an explicit number. Times 2, 1,
    // 1 with numbers 1, 2, 3 end up as 3, 2, 1, because the later of two equal times goes in
    // front.
    CDataPoint a(2, 0, 0, 0, 0, 0, 0, 0, 1), b(1, 0, 0, 0, 0, 0, 0, 0, 2), c(1, 0, 0, 0, 0, 0, 0, 0, 3);
    pts.addsorted(a);
    pts.addsorted(b);
    pts.addsorted(c);
    ASSERT_EQ(pts.count(), 3);
    EXPECT_EQ(pts.entry(0)->number, 3);
    EXPECT_EQ(pts.entry(1)->number, 2);
    EXPECT_EQ(pts.entry(2)->number, 1);
    // An index equal to the count yields null; one step further ends the program, as the fatal
    // cases show.
    EXPECT_EQ(pts.entry(3), nullptr);
}

TEST(List, IndexedInsertionMatchesTheWalk)
{
    // A reference walk, as the order is defined, against the indexed list,
    // also after plain operations and removals in between.
    std::mt19937 rng(7);
    IntList l;
    std::vector<std::pair<int, int>> ref;
    // The tail is tested first, which matters once addtail has broken the order. With keys {9, 1},
    // inserting 4 appends it because 1 < 4, giving {9, 1, 4}; a walk from the head alone would
    // give {4, 9, 1}.
    auto refInsert = [&](std::pair<int, int> e) {
        if (!ref.empty() && ref.back().first < e.first) {
            ref.push_back(e);
            return;
        }
        // Stopping at the first key that is not less puts the new entry before its equals.
        size_t j = 0;
        while (j < ref.size() && ref[j].first < e.first) ++j;
        ref.insert(ref.begin() + j, e);
    };
    for (int i = 0; i < 3000; ++i) {
        int op = rng() % 10;
        // Keys come from 50 values at first and later from only 5, which makes long runs of
        // equals. Operation 6 adds 60, which lifts the key above the normal range and so favours
        // the append path. The step number serves as a unique tag.
        std::pair<int, int> e(static_cast<int>(rng() % (i < 1500 ? 50 : 5)) + (op == 6 ? 60 : 0), i);
        if (op < 7) {
            l.addsorted(e);
            refInsert(e);
        } else if (op == 7 && l.count() > 0) {
            int pos = rng() % l.count();
            l.removeat(pos);
            ref.erase(ref.begin() + pos);
        } else if (op == 8) {
            l.addtail(e);  // may break the order; the walk still defines the result
            ref.push_back(e);
        } else {
            // Operation 9 comes here, and so does operation 7 when the list is empty. Entries
            // whose tag is a multiple of 97 go, wherever they stand.
            l.removeif([](const std::pair<int, int>& x) { return x.second % 97 == 0; });
            ref.erase(std::remove_if(ref.begin(), ref.end(), [](auto& x) { return x.second % 97 == 0; }), ref.end());
        }
        // Comparing after each step makes a failure name the first operation that diverged.
        ASSERT_EQ(Contents(l), ref) << "step " << i;
    }
}

TEST(List, PlainOperations)
{
    CList<int> l;
    l.addtail(2);
    l.addhead(1);
    // Position 2 equals the count, so this appends; the next call then inserts 3 in front of the
    // 4.
    l.addat(2, 4);
    l.addat(2, 3);
    ASSERT_EQ(l.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*l.entry(i), i + 1);
    // next() returns the current element and moves on, so a pass has to begin with first().
    l.first();
    int sum = 0;
    for (int i = 0; i < l.count(); ++i) sum += *l.next();
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(l.next(), nullptr);  // past the end: a diagnostic, no element
    // From {1, 2, 3, 4} this leaves {1, 2, 3}, and removing index 1 leaves {1, 3}.
    l.removetail();
    l.removeat(1);
    EXPECT_EQ(*l.entry(0), 1);
    EXPECT_EQ(*l.entry(1), 3);
    l.removeat(1);
    l.removetail();  // one element left: same as removehead
    EXPECT_EQ(l.count(), 0);
    // Clearing an already empty list is allowed, and the list must still accept elements
    // afterwards.
    l.removeall();
    EXPECT_EQ(l.count(), 0);
    l.addtail(9);
    EXPECT_EQ(*l.entry(0), 9);
}

TEST(List, LongChainIsDestroyedIteratively)
{
    auto* l = new CList<int>;
    // A destructor that recursed from node to node would need one stack frame per element and
    // could exhaust the stack at this length.
    for (int i = 0; i < 1000000; ++i) l->addhead(i);
    delete l;
    SUCCEED();
}

using FatalCase = std::tuple<const char*, std::function<void()>, int, const char*>;

TEST(FatalDeathTest, LinesAndExitCodes)
{
    // The patterns pin the messages to the character, so rewording a message means changing it
    // here too. The limits differ by call: with one element, removeat(1) exits, while addat
    // accepts a position equal to the count as an append.
    const FatalCase cases[] = {
        {"removehead", [] { CList<int> l; l.removehead(); }, 255,
         "^List: nothing in the list when calling removehead\\(\\)\n$"},
        {"removetail", [] { CList<int> l; l.removetail(); }, 255,
         "^List: nothing in the list when calling removetail\\(\\)\n$"},
        {"entry+1", [] { CList<int> l; l.addtail(1); l.entry(2); }, 255,
         "^List: 2 is not in range of:\\[O,1\\] when calling entry\\(\\)\n$"},
        {"entry-1", [] { CList<int> l; l.entry(-1); }, 255,
         "^List: -1 is not in range of:\\[O,0\\] when calling entry\\(\\)\n$"},
        {"addat", [] { CList<int> l; l.addat(1, 5); }, 255,
         "^List: 1 is not in range of:\\[O,0\\] when calling addat\\(\\)\n$"},
        {"removeat", [] { CList<int> l; l.addtail(1); l.removeat(1); }, 255,
         "^List: 1 is not in range of:\\[O,1\\] when callingremoveat\\(\\)\n$"},
        {"GetById", [] { CNameTable t; t.GetById(5); }, 255, "^index 5 was not found\\.\\.\\. quitting\\.\\.\\.\n$"},
        {"GetAt", [] { CNameTable t; t.GetAt(1); }, 252, "^index 1 is out of bounds\\.\\.\\.\n$"},
    };
    for (const auto& [name, fn, code, re] : cases) {
        SCOPED_TRACE(name);
        // The statement runs in a child process, so the exit does not end the test run.
        EXPECT_EXIT(fn(), ::testing::ExitedWithCode(code), re);
    }
}

// ---------------------------------------------------------------- names

TEST(NameTable, IdsOrderAndRemoval)
{
    CNameTable t;
    // A new table already holds "unknown" under id 0, and the empty name stands for that entry.
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.FindOrAdd(""), 0);
    EXPECT_EQ(t.FindOrAdd("unknown"), 0);
    EXPECT_EQ(t.FindOrAdd("beta"), 1);
    EXPECT_EQ(t.FindOrAdd("alpha"), 2);
    EXPECT_EQ(t.FindOrAdd("Alpha"), 3);
    EXPECT_EQ(t.FindOrAdd("beta"), 1);
    // GetAt goes by sorted position, GetById by id. Ids follow the order of adding, while the sort
    // is by byte value, so "Alpha" with id 3 comes first.
    const char* order[] = {"Alpha", "alpha", "beta", "unknown"};
    const int ids[] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(t.GetAt(i).GetNameText(), order[i]);
        EXPECT_EQ(t.GetAt(i).GetId(), ids[i]);
        EXPECT_EQ(t.GetAt(i).GetSelected(), 0);
    }
    // Accumulating a point is what marks an entry as used. Ids 1 and 2 survive RemoveUnused, while
    // "unknown" and "Alpha" disappear.
    t.GetById(2).Accumulate(1, 1, 1);
    t.GetById(1).Accumulate(1, 1, 1);
    EXPECT_EQ(t.CountUsed(), 2);
    EXPECT_EQ(t.MaxUsedId(), 2);
    t.RemoveUnused();
    ASSERT_EQ(t.Count(), 2);
    EXPECT_STREQ(t.GetAt(0).GetNameText(), "alpha");
    EXPECT_EQ(t.FindById(0), nullptr);
    // Ids are not handed out again: the highest one left is 2, yet the next is 4. The empty name
    // then follows "unknown" to its new id, so code must not assume that this is always 0.
    EXPECT_EQ(t.FindOrAdd("unknown"), 4);
    EXPECT_EQ(t.FindOrAdd(""), 4);
    // Reset brings back the initial entry and restarts the numbering as well.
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
    // Restoring replaces the whole selection: it sets entry 1 again and also clears entry 0, which
    // was selected after the save.
    t.RestoreSelection();
    EXPECT_EQ(t.GetById(1).GetSelected(), 1);
    EXPECT_EQ(t.GetById(0).GetSelected(), 0);
}

TEST(NameEntry, Statistics)
{
    CNameEntry e(1, "x");
    // Without points the statistics are 0, not the NaN of a division by zero.
    EXPECT_EQ(e.MeanObserved(), 0.0);
    EXPECT_EQ(e.SigmaObserved(), 0.0);
    EXPECT_EQ(e.WeightedMeanObserved(), 0.0);
    // The arguments are observed, adjusted and weight. The adjusted values 3 and 1 have mean 2,
    // and their sigma is sqrt((9 + 1) / 2); taken about the mean it would be 1.
    e.Accumulate(1.0, 3.0, 1.0);
    e.Accumulate(-1.0, 1.0, 3.0);
    EXPECT_DOUBLE_EQ(e.MeanObserved(), 0.0);
    EXPECT_DOUBLE_EQ(e.SigmaObserved(), 1.0);
    EXPECT_DOUBLE_EQ(e.MeanAdjusted(), 2.0);
    EXPECT_DOUBLE_EQ(e.SigmaAdjusted(), std::sqrt(5.0));  // about zero, not the mean
    EXPECT_DOUBLE_EQ(e.WeightedMeanObserved(), (1.0 - 3.0) / 4.0);
    EXPECT_DOUBLE_EQ(e.WeightedMeanAdjusted(), (3.0 + 3.0) / 4.0);
    EXPECT_DOUBLE_EQ(e.WeightedSigmaObserved(), 1.0);
    EXPECT_DOUBLE_EQ(e.WeightedSigmaAdjusted(), std::sqrt((9.0 + 3.0) / 4.0));
    CNameEntry zero(2, "z");
    // There is a point here but the total weight is 0, so the weighted results need their own
    // guard against division by zero.
    zero.Accumulate(5.0, 5.0, 0.0);
    EXPECT_EQ(zero.WeightedMeanObserved(), 0.0);
    EXPECT_EQ(zero.WeightedSigmaAdjusted(), 0.0);
    e.SetSelected(1);
    // A copy keeps the accumulated points but starts unselected.
    CNameEntry copy(e);
    EXPECT_EQ(copy.GetSelected(), 0);
    EXPECT_EQ(copy.GetPoints(), 2);
    CNameEntry blank(3, "");
    EXPECT_STREQ(blank.GetNameText(), "unknown");
}

TEST(DataPoint, AdjustedDefaultAndCounter)
{
    // Resets the running number shared by all points. Other tests in the same process create
    // points too, so the absolute numbers below would otherwise depend on what ran before.
    CDataPoint reset(true);
    EXPECT_EQ(reset.number, 0);
    // An adjusted value of -100 or NaN counts as absent and is replaced by the observed one, while
    // -99.9 is kept.
    CDataPoint a(1, 12.3, -100.0, 0, 0, 0, 0, 0);
    EXPECT_EQ(a.adjusted, 12.3);
    EXPECT_EQ(a.number, 1);
    CDataPoint b(1, 12.3, -99.9, 0, 0, 0, 0, 0);
    EXPECT_EQ(b.adjusted, -99.9);
    CDataPoint c(1, 12.3, NAN, 0, 0, 0, 0, 0, 17);
    EXPECT_EQ(c.adjusted, 12.3);
    EXPECT_EQ(c.number, 17);
    CDataPoint d(1, 0, 0, 0, 0, 0, 0, 0);
    // Points a and b took 1 and 2. Point c shows its explicit 17 but still used up 3, so d gets 4.
    EXPECT_EQ(d.number, 4);
    EXPECT_EQ(d.weight, 1.0);
    EXPECT_FALSE(PointTimeLess(a, b));
    CDataPoint n(NAN, 0, 0, 0, 0, 0, 0, 0);
    // A NaN time is not less than anything, nor is anything less than it, so the comparison treats
    // it as equal to every time.
    EXPECT_FALSE(PointTimeLess(n, a));
    EXPECT_FALSE(PointTimeLess(a, n));
}

// ---------------------------------------------------------------- matrices

static void Fill(CMatrix& m, std::initializer_list<std::initializer_list<double>> rows)
{
    int r = 0;
    // The width comes from the first row, so the list must not be empty and no later row may be
    // longer. Creating the matrix anew lets one object be refilled with a different size.
    m.Create(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), 0.0);
    for (auto& row : rows) {
        int c = 0;
        for (double v : row) m[r][c++] = v;
        ++r;
    }
}

TEST(Matrix, KnownInverses)
{
    CMatrix m;
    Fill(m, {{2, 1}, {1, 3}});
    // The determinant is 2*3 - 1*1 = 5 and the inverse is {{3, -1}, {-1, 2}} / 5.
    EXPECT_DOUBLE_EQ(m.Invert(), 5.0);
    EXPECT_FALSE(m.WasSingular());
    EXPECT_NEAR(m[0][0], 0.6, 1e-15);
    EXPECT_NEAR(m[0][1], -0.2, 1e-15);
    EXPECT_NEAR(m[1][0], -0.2, 1e-15);
    EXPECT_NEAR(m[1][1], 0.4, 1e-15);

    // The zero in the corner forces an exchange, and the result must still carry the sign of the
    // determinant.
    Fill(m, {{0, 1}, {1, 0}});
    EXPECT_EQ(m.Invert(), -1.0);
    EXPECT_EQ(m[0][0], 0.0);
    EXPECT_EQ(m[0][1], 1.0);
    EXPECT_EQ(m[1][0], 1.0);
    EXPECT_EQ(m[1][1], 0.0);

    Fill(m, {{1, 2}, {2, 4}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(m.Invert(), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Matrix can not be inverted !!!\n");
    EXPECT_TRUE(m.WasSingular());

    Fill(m, {{4}});
    EXPECT_EQ(m.Invert(), 4.0);
    EXPECT_EQ(m[0][0], 0.25);

    CMatrix empty;
    // The determinant of an empty matrix is the empty product, 1.
    EXPECT_EQ(empty.Invert(), 1.0);

    Fill(m, {{1, 2, 3}, {4, 5, 6}});
    // A matrix that is not square gives 0 and keeps its contents.
    EXPECT_EQ(m.Invert(), 0.0);
    EXPECT_EQ(m[1][2], 6.0);

    // Determinant of a permuted triangular matrix, sign included.
    Fill(m, {{0, 0, 2}, {0, 3, 1}, {5, 1, 1}});
    EXPECT_DOUBLE_EQ(m.Invert(), -30.0);
}

TEST(Matrix, RandomInverseAndUnderflowingDeterminant)
{
    const int n = 200;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    CMatrix a(n, n, 0.0), inv(n, n, 0.0);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) inv[r][c] = a[r][c] = u(rng);
    // Invert works in place, so a keeps the original for the product check below.
    inv.Invert();
    ASSERT_FALSE(inv.WasSingular());
    double worst = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double s = 0;
            for (int k = 0; k < n; ++k) s += a[r][k] * inv[k][c];
            worst = std::max(worst, std::fabs(s - (r == c ? 1.0 : 0.0)));
        }
    EXPECT_LT(worst, 1e-10);

    CMatrix d(400, 400, 0.0);
    for (int i = 0; i < 400; ++i) d[i][i] = 0.1;
    double det = d.Invert();
    // The product 0.1^400 is 1e-400, below the smallest double. A determinant of 0 therefore does
    // not prove singularity; callers must ask WasSingular().
    EXPECT_EQ(det, 0.0);  // underflows
    EXPECT_FALSE(d.WasSingular());
    EXPECT_DOUBLE_EQ(d[17][17], 10.0);
}

TEST(Vector, CreateAndResize)
{
    CMatrix m;
    m.Create(0, 5, 1.0);
    EXPECT_EQ(m.Rows(), 0);
    m.Create(2, 3, 1.0);
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m[1][2], 1.0);
    CVector v;
    v.Resize(3, 0.0);
    v[0] = 1;
    v[1] = 2;
    v[2] = 3;
    // Growing keeps the old elements and gives the fill value to the new ones only.
    v.Resize(5, 7.0);
    ASSERT_EQ(v.Count(), 5);
    EXPECT_EQ(v[2], 3.0);
    EXPECT_EQ(v[4], 7.0);
    v.Resize(2, 7.0);
    EXPECT_EQ(v.Count(), 2);
    EXPECT_EQ(v[1], 2.0);
    v.Create(-1);
    EXPECT_EQ(v.Count(), 0);
}

// ---------------------------------------------------------------- text

TEST(NumText, FormattingIgnoresLocale)
{
    EXPECT_EQ(FormatG(0.1, 9), "0.1");
    EXPECT_EQ(FormatG(1.0 / 3.0, 15), "0.333333333333333");
    // The second argument of FormatG counts significant digits, not decimals: 7 before the point
    // leave 5 after it.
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
    // A double that overflows is still accepted and becomes infinity, whereas an integer out of
    // range is rejected.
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
    struct Range { std::string text; double value; };
    // The digits and the exponent count together: 1 with 400 zeros and e-5 is 1e395, still
    // infinite. The value 4e-320 is subnormal and must not be flushed to 0. The end pointer must
    // pass the whole number in each case.
    for (const Range& r : {Range{"1" + zeros, HUGE_VAL}, Range{"-1" + zeros, -HUGE_VAL},
                           Range{"1" + zeros + "e-5", HUGE_VAL}, Range{"0." + zeros + "1", 0.0},
                           Range{"1e-400", 0.0}, Range{"1e400", HUGE_VAL}, Range{"4e-320", 4e-320}}) {
        ASSERT_TRUE(ScanDouble(r.text.c_str(), &v, &end)) << r.text;
        EXPECT_EQ(v, r.value) << r.text;
        EXPECT_EQ(*end, '\0') << r.text;
    }
    // Numbers written at any precision.
    EXPECT_EQ(FormatF(1e308, 300).size(), 309u + 1u + 300u);
}

TEST(NumText, ReadLineDropsCarriageReturn)
{
    std::string longLine(100000, 'x');
    // Covers a line ending in CR LF, one far longer than a typical fixed buffer, and a last line
    // without a newline, which still counts as a line.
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

TEST(Progress, NoHandlersMeansNoCancel)
{
    EXPECT_EQ(CheckInterrupt(), 0);
    std::string seen;
    // The handler lambda captures nothing, so it reaches the local string through a static
    // pointer.
    static std::string* sink;
    sink = &seen;
    ProgressHandlers h;
    h.setBusyText = [](const std::string& t) { *sink = t; };
    h.checkInterrupt = [] { return 1; };
    // The previous handlers are returned and must be put back. Otherwise later code would keep
    // seeing an interrupt and would write through a pointer to a dead string.
    ProgressHandlers old = SetProgressHandlers(h);
    ShowProgress(42);
    EXPECT_EQ(seen, "42 % done...");
    ShowProgress(0);
    EXPECT_EQ(seen, "0 % done...");
    EXPECT_EQ(CheckInterrupt(), 1);
    SetProgressHandlers(old);
    EXPECT_EQ(CheckInterrupt(), 0);
}

// The elimination written out literally, element by element, as the method
// is defined; the optimised inversion must give the same numbers, also with
// many ties in the pivot search.
static double LiteralInvert(std::vector<std::vector<double>>& A)
{
    // Gauss-Jordan inversion in place with full pivoting. A ends up as its own inverse, and pc and
    // pr remember each step's pivot column and row for the final unscrambling.
    const int n = static_cast<int>(A.size());
    double det = 1.0;
    std::vector<int> pc(n), pr(n);
    for (int k = 0; k < n; ++k) {
        // The <= lets the last of several equal candidates win, row by row: in a 2x2 matrix of
        // ones the pivot is the lower right element. A different tie rule would change the
        // rounding and break the exact comparison.
        double best = 0.0;
        for (int r = k; r < n; ++r)
            for (int c = k; c < n; ++c)
                if (std::fabs(best) <= std::fabs(A[r][c])) {
                    best = A[r][c];
                    pc[k] = c;
                    pr[k] = r;
                }
        // The remaining block is all zeros, so the matrix is singular; A stays half reduced.
        if (best == 0.0) return 0.0;
        // Each exchange negates one of the two lines, which leaves the determinant unchanged, so
        // det is simply the product of the pivots. For {{0, 1}, {1, 0}} the pivots are 1 and -1,
        // giving -1.
        if (pc[k] > k)
            for (int r = 0; r < n; ++r) {
                double t = A[r][k];
                A[r][k] = A[r][pc[k]];
                A[r][pc[k]] = -t;
            }
        if (pr[k] > k)
            for (int c = 0; c < n; ++c) {
                double t = A[k][c];
                A[k][c] = A[pr[k]][c];
                A[pr[k]][c] = -t;
            }
        // The order matters: the block update needs the pivot row already scaled but the pivot
        // column still unscaled. The column follows, and the pivot itself comes last.
        for (int c = 0; c < n; ++c)
            if (c != k) A[k][c] = A[k][c] * (-1 / best);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (r != k && c != k) A[r][c] = A[r][c] + A[r][k] * A[k][c];
        for (int r = 0; r < n; ++r)
            if (r != k) A[r][k] = A[r][k] * (1 / best);
        det = best * det;
        A[k][k] = 1 / best;
    }
    // The exchanges are undone in reverse order. Inversion swaps the roles of rows and columns, so
    // a column exchange is undone on rows and a row exchange on columns.
    for (int k = n - 1; k >= 0; --k) {
        if (pc[k] > k)
            for (int c = 0; c < n; ++c) {
                double t = A[pc[k]][c];
                A[pc[k]][c] = A[k][c];
                A[k][c] = -t;
            }
        if (pr[k] > k)
            for (int r = 0; r < n; ++r) {
                double t = A[r][pr[k]];
                A[r][pr[k]] = A[r][k];
                A[r][k] = -t;
            }
    }
    return det;
}

TEST(Matrix, SameNumbersAsTheLiteralElimination)
{
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 1 + trial % 9;
        std::vector<std::vector<double>> ref(n, std::vector<double>(n));
        CMatrix m(n, n, 0.0);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) m[r][c] = ref[r][c] = static_cast<double>(static_cast<int>(rng() % 5) - 2);
        // Keeps the message for singular matrices out of the test output.
        testing::internal::CaptureStderr();
        double det = m.Invert();
        testing::internal::GetCapturedStderr();
        double refDet = LiteralInvert(ref);
        // Exact equality is intended, so a change in the order of arithmetic can fail here even if
        // it is just as accurate.
        ASSERT_EQ(det, refDet) << "trial " << trial;
        // A singular matrix has no inverse to compare; the determinants have already been matched.
        if (m.WasSingular()) continue;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) ASSERT_EQ(m[r][c], ref[r][c]) << trial << " " << r << "," << c;
    }
}

TEST(Matrix, InversionCanBeInterrupted)
{
    const int n = 64;
    CMatrix m(n, n, 0.0);
    for (int i = 0; i < n; ++i) m[i][i] = 2.0;
    int polls = 0;
    // Returning true at the second poll must stop the work without a third call. The result is 0,
    // as for a singular matrix, so the flags tell the two apart.
    EXPECT_EQ(m.Invert([&] { return ++polls == 2; }), 0.0);
    EXPECT_TRUE(m.WasInterrupted());
    EXPECT_FALSE(m.WasSingular());
    EXPECT_EQ(polls, 2);
    // An interrupted inversion may leave the matrix partly reduced, so it is filled again before
    // the next run.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) m[r][c] = r == c ? 2.0 : 0.0;
    // Products of powers of two are exact in a double, so 2^64 can be compared without tolerance.
    // The new run must also clear the interrupted flag.
    EXPECT_EQ(m.Invert([] { return false; }), std::pow(2.0, n));
    EXPECT_FALSE(m.WasInterrupted());
    EXPECT_EQ(m[5][5], 0.5);
}
