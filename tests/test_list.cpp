// Lists: sorted and indexed insertion, plain operations, long chains, and
// the fatal lines of the containers (lists and name tables).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>
#include <vector>

#include "core/List.h"
#include "core/NameTable.h"

// Compares only the first member, so pairs with equal keys are ties. The second member then shows
// in which order tied pairs were inserted.
struct IntList : CSortedList<std::pair<int, int>> {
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
    // The first argument is the sort key and the last ends up in number. Point 1 goes in alone, 2
    // goes ahead of it by key, and 3 ties with 2 and lands in front, giving 3, 2, 1.
    CDataPoint a(2, 0, 0, 0, 0, 0, 0, 0, 1), b(1, 0, 0, 0, 0, 0, 0, 0, 2), c(1, 0, 0, 0, 0, 0, 0, 0, 3);
    pts.addsorted(a);
    pts.addsorted(b);
    pts.addsorted(c);
    ASSERT_EQ(pts.count(), 3);
    EXPECT_EQ(pts.entry(0)->number, 3);
    EXPECT_EQ(pts.entry(1)->number, 2);
    EXPECT_EQ(pts.entry(2)->number, 1);
    // An index equal to the count yields null; one step further is fatal, as the entry+1 case
    // below expects.
    EXPECT_EQ(pts.entry(3), nullptr);
}

TEST(List, IndexedInsertionMatchesTheWalk)
{
    // A reference walk, as the order is defined, against the indexed list,
    // also after plain operations and removals in between.
    std::mt19937 rng(7);
    IntList l;
    std::vector<std::pair<int, int>> ref;
    // The tail check has to come before the walk, because the two disagree once the list is out of
    // order. With keys 5, 2 and a new 3, the tail 2 is smaller, so 3 is appended; a walk from the
    // front would put it before 5.
    auto refInsert = [&](std::pair<int, int> e) {
        if (!ref.empty() && ref.back().first < e.first) {
            ref.push_back(e);
            return;
        }
        // Stops at the first key that is not smaller, which places a new pair before its equals.
        size_t j = 0;
        while (j < ref.size() && ref[j].first < e.first) ++j;
        ref.insert(ref.begin() + j, e);
    };
    for (int i = 0; i < 3000; ++i) {
        int op = rng() % 10;
        // Keys span 0 to 49 at first, then only 0 to 4 from step 1500 to force many ties.
        // Operation 6 adds 60, which puts the key above all ordinary ones. The step number keeps
        // each pair unique.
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
            // Reached by operation 9, and by 7 when the list is empty.
            l.removeif([](const std::pair<int, int>& x) { return x.second % 97 == 0; });
            ref.erase(std::remove_if(ref.begin(), ref.end(), [](auto& x) { return x.second % 97 == 0; }), ref.end());
        }
        // Comparing after every step makes the failure name the first operation that diverged.
        ASSERT_EQ(Contents(l), ref) << "step " << i;
    }
}

TEST(List, PlainOperations)
{
    CList<int> l;
    l.addtail(2);
    l.addhead(1);
    // Index 2 equals the count here, so this appends 4; the next call puts 3 in front of it.
    l.addat(2, 4);
    l.addat(2, 3);
    ASSERT_EQ(l.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*l.entry(i), i + 1);
    // Rewinds the cursor that next() reads and advances.
    l.first();
    int sum = 0;
    for (int i = 0; i < l.count(); ++i) sum += *l.next();
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(l.next(), nullptr);  // past the end: a diagnostic, no element
    l.removetail();
    l.removeat(1);
    EXPECT_EQ(*l.entry(0), 1);
    EXPECT_EQ(*l.entry(1), 3);
    l.removeat(1);
    l.removetail();  // one element left: same as removehead
    EXPECT_EQ(l.count(), 0);
    l.removeall();
    EXPECT_EQ(l.count(), 0);
    // The list must still accept elements after removeall() on an empty list.
    l.addtail(9);
    EXPECT_EQ(*l.entry(0), 9);
}

TEST(List, LongChainIsDestroyedIteratively)
{
    auto* l = new CList<int>;
    // Destroying a million nodes by recursion could exhaust the stack, so reaching the end is the
    // whole check.
    for (int i = 0; i < 1000000; ++i) l->addhead(i);
    delete l;
    SUCCEED();
}

using FatalCase = std::tuple<const char*, std::function<void()>, int, const char*>;

TEST(FatalDeathTest, LinesAndExitCodes)
{
    // Each row holds a trace name, the call that must end the process, its exit code and a pattern
    // for stderr. The patterns are anchored at both ends, so wording, spacing and the letter O in
    // the ranges all count.
    const FatalCase cases[] = {
        {"removehead",
         [] {
             CList<int> l;
             l.removehead();
         },
         255, "^List: nothing in the list when calling removehead\\(\\)\n$"},
        {"removetail",
         [] {
             CList<int> l;
             l.removetail();
         },
         255, "^List: nothing in the list when calling removetail\\(\\)\n$"},
        {"entry+1",
         [] {
             CList<int> l;
             l.addtail(1);
             l.entry(2);
         },
         255, "^List: 2 is not in range of:\\[O,1\\] when calling entry\\(\\)\n$"},
        {"entry-1",
         [] {
             CList<int> l;
             l.entry(-1);
         },
         255, "^List: -1 is not in range of:\\[O,0\\] when calling entry\\(\\)\n$"},
        {"addat",
         [] {
             CList<int> l;
             l.addat(1, 5);
         },
         255, "^List: 1 is not in range of:\\[O,0\\] when calling addat\\(\\)\n$"},
        {"removeat",
         [] {
             CList<int> l;
             // The printed upper bound is the count, but removeat() needs an index below it, so 1
             // is fatal with one element.
             l.addtail(1);
             l.removeat(1);
         },
         255, "^List: 1 is not in range of:\\[O,1\\] when callingremoveat\\(\\)\n$"},
        {"GetById",
         [] {
             CNameTable t;
             t.GetById(5);
         },
         255, "^index 5 was not found\\.\\.\\. quitting\\.\\.\\.\n$"},
        {"GetAt",
         [] {
             CNameTable t;
             t.GetAt(1);
         },
         252, "^index 1 is out of bounds\\.\\.\\.\n$"},
    };
    for (const auto& [name, fn, code, re] : cases) {
        SCOPED_TRACE(name);
        // The call runs in a child process, so its exit does not stop the remaining cases.
        EXPECT_EXIT(fn(), ::testing::ExitedWithCode(code), re);
    }
}
