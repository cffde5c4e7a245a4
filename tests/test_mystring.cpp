// Strings: construction, the null state, comparison, search and joining.
#include <gtest/gtest.h>

#include "core/MyString.h"

TEST(MyString, ConstructionAndNullState)
{
    // A null pointer gives an empty string, not a null one; only Release leads to the null state
    // here, and even then GetText returns "".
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
    // Streaming a null char pointer would set the stream's error state, so a released string must
    // write nothing and leave the stream good.
    std::ostringstream os;
    os << a << "|";
    EXPECT_TRUE(os.good());
    EXPECT_EQ(os.str(), "|");
}

TEST(MyString, CompareRules)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Null ranks above the empty string, and bytes compare as unsigned, so \xE9 comes after z. The
    // results are exactly -1, 0 or 1.
    const Case cases[] = {
        {nullptr, nullptr, 0}, {nullptr, "", 1}, {"", nullptr, -1},    {"abc", "abd", -1},
        {"ab", "abc", -1},     {"abc", "ab", 1}, {"\xE9", "z", 1},     {"same", "same", 0},
        {"A", "a", -1},        {"", "", 0},      {"\x7F", "\x80", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMyString::Compare(c.a, c.b), c.expected) << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
    CMyString released("q");
    released.Release();
    EXPECT_EQ(released.Compare(""), 1);
}

TEST(MyString, FindTailAndAppend)
{
    CMyString s("abcabc");
    // The index counts from the start of the string, not from the start of the search.
    EXPECT_EQ(s.Find('c', 3), 5);
    EXPECT_EQ(s.Find('c', 0), 2);
    EXPECT_EQ(s.Find('c', 6), -1);
    EXPECT_EQ(s.Find('c', 60), -1);
    EXPECT_EQ(s.Find('z', 0), -1);
    EXPECT_STREQ(s.Tail(-5), "abcabc");
    EXPECT_STREQ(s.Tail(s.Length() + 3), "");
    EXPECT_STREQ(s.Tail(4), "bc");
    // Source and target are the same string here and in the assignments below, so the old text
    // must outlast the copying.
    s += s;
    EXPECT_STREQ(s.GetText(), "abcabcabcabc");
    CMyString t("hello");
    t = t;
    EXPECT_STREQ(t.GetText(), "hello");
    t = t.Tail(2);
    EXPECT_STREQ(t.GetText(), "llo");
    EXPECT_STREQ((CMyString("a") + "b" + 'c').GetText(), "abc");
    EXPECT_STREQ(("x" + CMyString("y")).GetText(), "xy");
    // The caller owns the array, even for two nulls.
    char* joined = CMyString::Concat(nullptr, nullptr);
    EXPECT_STREQ(joined, "");
    delete[] joined;
}
