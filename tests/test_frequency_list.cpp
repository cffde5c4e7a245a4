// The wx-free rules of the frequency list and of the fit and prediction
// dialogs: line count, line splitting, the default artificial-data step
// and the application of the edits typed into the lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calc/FrequencyListCalc.h"
#include "tests/support/ProjectHarness.h"

TEST(LineCountTest, FollowsTheScreenWithFloorAndCeiling)
{
    struct Case {
        int height, y, used, lines;
    };
    const Case cases[] = {
        {600, 30, 257, 7},                           // (600 - 240 - 150) / 30
        {480, 30, 257, 4},                           // 3 by the formula, at least 4
        {1024, 20, 257, 35},                         // (1024 - 160 - 150) / 20 = 35.7
        {600, 0, 257, 4},                            // no division by zero
        {600, -5, 257, 4},   {100000, 1, 257, 257},  // never more lines than used slots
        {100000, 1, 10, 10}, {600, 30, 3, 3},       {0, 30, 257, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineCount(c.height, c.y, c.used), c.lines) << c.height << " " << c.y << " " << c.used;
}

TEST(SplitLinesTest, RowsOfATextWithEmptyPiecesAndLongLines)
{
    using Rows = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), Rows{});
    EXPECT_EQ(SplitLines("\n"), Rows{""});
    EXPECT_EQ(SplitLines("a\nb\n"), (Rows{"a", "b"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (Rows{"a", "", "b"}));
    EXPECT_EQ(SplitLines("\n\nlast"), (Rows{"", "", "last"}));
    const std::string longLine(300, 'x');
    EXPECT_EQ(SplitLines(longLine + "\nend\n"), (Rows{longLine, "end"}));
}

namespace {

void SetSlot(CProjectBase& project, int i, double frequency, int active)
{
    CFrequency* f = project.GetPeriod().Get(i);
    f->frequency = frequency;
    f->amplitude = 0.1;
    f->active = active;
}

}  // namespace

TEST(DefaultStepTest, OneTwentiethOfTheShortestActivePeriod)
{
    struct Case {
        std::vector<std::pair<double, int>> slots;  // frequency, active
        std::string text;
    };
    const Case cases[] = {
        {{{0.5, 1}, {12.5, 1}}, "0.004"}, {{{12.5, 1}, {0.5, 1}}, "0.004"}, {{}, "1"},
        {{{-3.0, 1}, {0.0, 1}}, "1"},     {{{0.5, 1}, {40.0, 0}}, "0.1"},  // an inactive frequency does not count
    };
    for (const Case& c : cases) {
        CScriptedProject project;
        for (size_t k = 0; k < c.slots.size(); ++k)
            SetSlot(project, static_cast<int>(k), c.slots[k].first, c.slots[k].second);
        EXPECT_EQ(DefaultArtificialStepText(project.GetPeriod()), c.text);
    }
    CScriptedProject project;
    SetSlot(project, 4, 7.0, 1);
    EXPECT_DOUBLE_EQ(DefaultArtificialStep(project.GetPeriod()), 0.05 / 7.0);
}

namespace {

// A line as the list fills it from slot i of the project.
FrequencyLineEdit Filled(CProjectBase& project, int i)
{
    FrequencyLineEdit line;
    line.index = i;
    line.active = line.filledActive = project.GetPeriod().Get(i)->active != 0;
    return line;
}

class ApplyEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSlot(project, 0, 1.5, 1);
        SetSlot(project, 1, 2.25, 1);
        project.SetChanged(0);
    }
    CPeriod& period() { return project.GetPeriod(); }
    CScriptedProject project;
};

}  // namespace

TEST_F(ApplyEditsTest, TextsFirstThenTheBoxSoATypedFrequencyCanBeTicked)
{
    FrequencyLineEdit line = Filled(project, 5);
    ASSERT_FALSE(line.active);
    line.frequencyEdited = line.amplitudeEdited = line.phaseEdited = true;
    line.frequency = "3.75";
    line.amplitude = "0.25";
    line.phase = "1.25";
    line.active = true;
    EXPECT_EQ(ApplyFrequencyEdits(project, {Filled(project, 0), line}), 1);
    const CFrequency* f = period().Get(5);
    EXPECT_EQ(f->frequency, 3.75);
    EXPECT_EQ(f->amplitude, 0.25);
    EXPECT_EQ(f->phase, 0.25);
    EXPECT_EQ(f->active, 1);
    // One change for the line, one for the whole apply.
    EXPECT_EQ(project.GetChanged(), 2);

    // A typed frequency with the box left unticked stays off: the box holds.
    FrequencyLineEdit unticked = Filled(project, 6);
    unticked.frequencyEdited = true;
    unticked.frequency = "4.5";
    ApplyFrequencyEdits(project, {unticked});
    EXPECT_EQ(period().Get(6)->frequency, 4.5);
    EXPECT_EQ(period().Get(6)->active, 0);
}

TEST_F(ApplyEditsTest, ATickedZeroLineStaysOffAndAComposedLineFollowsItsBase)
{
    FrequencyLineEdit zero = Filled(project, 7);
    zero.active = true;
    ApplyFrequencyEdits(project, {zero});
    EXPECT_EQ(period().Get(7)->active, 0);

    project.SetFrequencyText(2, CMyString("=f1+f2"));
    ASSERT_TRUE(period().Get(2)->IsDependent());
    period().Get(2)->active = 1;
    FrequencyLineEdit base = Filled(project, 0);
    base.active = false;
    ApplyFrequencyEdits(project, {base, Filled(project, 1), Filled(project, 2)});
    EXPECT_EQ(period().Get(0)->active, 0);
    EXPECT_EQ(period().Get(2)->active, 0);
    EXPECT_EQ(period().Get(1)->active, 1);
}

TEST_F(ApplyEditsTest, UnchangedLinesLeaveNewerDataAlone)
{
    // The lines were filled while slot 3 was off; a peak was taken into it
    // since.
    std::vector<FrequencyLineEdit> lines = {Filled(project, 0), Filled(project, 3)};
    SetSlot(project, 3, 9.5, 1);
    EXPECT_EQ(ApplyFrequencyEdits(project, lines), 0);
    EXPECT_EQ(period().Get(3)->active, 1);
    EXPECT_EQ(period().Get(3)->frequency, 9.5);
    EXPECT_EQ(project.GetChanged(), 0);

    // Unticking a box that was filled ticked is a change.
    lines[0].active = false;
    EXPECT_EQ(ApplyFrequencyEdits(project, lines), 1);
    EXPECT_EQ(period().Get(0)->active, 0);
    EXPECT_EQ(period().Get(3)->active, 1);
}

TEST_F(ApplyEditsTest, DefaultTextAndUnreadableTextsChangeNoValue)
{
    FrequencyLineEdit line = Filled(project, 1);
    line.frequencyEdited = line.amplitudeEdited = line.phaseEdited = true;
    line.frequency = "Default";
    line.amplitude = "abc";
    line.phase = "Default";
    ApplyFrequencyEdits(project, {line});
    EXPECT_EQ(period().Get(1)->frequency, 2.25);
    EXPECT_EQ(period().Get(1)->amplitude, 0.1);
    EXPECT_EQ(period().Get(1)->active, 1);
}

TEST_F(ApplyEditsTest, AliasStepsAreLoggedOncePerApply)
{
    FrequencyLineEdit line = Filled(project, 0);
    line.frequencyEdited = true;
    line.frequency = "1.5+";
    ApplyFrequencyEdits(project, {line});
    EXPECT_NE(period().Get(0)->frequency, 1.5);
    const std::string log = project.Log();
    EXPECT_NE(log.find("Changed frequency 1 by 1 steps"), std::string::npos);
    // The caller marks the line as filled; a later apply logs nothing.
    line.frequencyEdited = false;
    ApplyFrequencyEdits(project, {line});
    EXPECT_EQ(project.Log(), log);
}

TEST_F(ApplyEditsTest, NothingIsWrittenWhileBusy)
{
    FrequencyLineEdit line = Filled(project, 0);
    line.frequencyEdited = true;
    line.frequency = "8";
    line.active = false;
    project.SwitchBusy(1, 1);
    EXPECT_EQ(ApplyFrequencyEdits(project, {line}), 0);
    project.SwitchBusy(0, 0);
    EXPECT_EQ(period().Get(0)->frequency, 1.5);
    EXPECT_EQ(period().Get(0)->active, 1);
    EXPECT_TRUE(project.warnings.empty());
}

TEST_F(ApplyEditsTest, ComposedLinesOfAnInactiveBaseGoOffWithNoLineEdited)
{
    // F1 off, F3 = f1 + f2 and F4 = 2 f1 on, as a loaded project may hold
    // them; the lines show them as they are and nothing was typed.
    project.SetFrequencyText(2, CMyString("=f1+f2"));
    project.SetFrequencyText(3, CMyString("=2f1"));
    period().Get(0)->active = 0;
    period().Get(2)->active = period().Get(3)->active = 1;
    project.SetChanged(0);
    std::vector<FrequencyLineEdit> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(Filled(project, i));
    EXPECT_EQ(ApplyFrequencyEdits(project, lines), 0) << "no line was applied";
    EXPECT_EQ(period().Get(2)->active, 0);
    EXPECT_EQ(period().Get(3)->active, 0);
    EXPECT_EQ(period().Get(1)->active, 1);
    EXPECT_EQ(project.GetChanged(), 1) << "switching them off is a change";
    // Nothing left to switch: no change.
    ApplyFrequencyEdits(project, lines);
    EXPECT_EQ(project.GetChanged(), 1);
}
