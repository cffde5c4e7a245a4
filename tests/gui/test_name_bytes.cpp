// Names whose bytes are no UTF-8 (a Latin-1 "M\xfcller") in the boxes that
// show them: a field left as it was gives back its very bytes, a changed
// field is read as typed.
#include <string>

#include <wx/textctrl.h>

#include "app/dialogs/ChangeNamesDialog.h"
#include "app/dialogs/HeadingsDialog.h"
#include "app/panels/TimeStringPanel.h"
#include "tests/gui/GuiTest.h"
#include "ui/MyDialog.h"
#include "ui/SelectList.h"
#include "views/PointEdits.h"

namespace {

const char* const kLatin1 = "M\xfcller";

// Five points; the Latin-1 observer has three of them.
const std::string kProjectText = std::string("[TimeString]\n") + "Data\t1\t2450000.5\t1.25\t1.25\t0\tn1\tsiteA\t" +
                                 kLatin1 + "\tV\n" + "Data\t2\t2450000.6\t1.5\t1.5\t0\tn1\tsiteA\tobs2\tV\n" +
                                 "Data\t3\t2450001.5\t1.75\t1.75\t0\tn2\tsiteA\t" + kLatin1 + "\tB\n" +
                                 "Data\t4\t2450001.6\t2.0\t2.0\t0\tn2\tsiteA\t" + kLatin1 + "\tB\n" +
                                 "Data\t5\t2450001.7\t2.25\t2.25\t0\tn2\tsiteA\tobs2\tV\n";

class NameBytesTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        project().LoadProject(CMyString(dir.Write("bytes.pro", kProjectText)));
        ts().SelectAll();
        project().SelectionChanged();
        frame->RefreshPanels();
    }
    CTimeString& ts() { return project().GetTimeString(); }
    int Id(const std::string& name) { return ts().GetNameTable(2).FindName(CMyString(name)); }
    TempDir dir;
};

// Answers a dialog: types text into the named field (none: leaves them)
// and presses the button.
template <class T>
ExpectDialog<T> Type(const char* field, const char* text, const char* button)
{
    return ExpectDialog<T>([=](T* dialog) {
        if (field) Find<wxTextCtrl>(dialog, field)->SetValue(wxString::FromUTF8(text));
        Click(Find<wxButton>(dialog, button));
        return static_cast<int>(wxID_OK);
    });
}

}  // namespace

TEST_F(NameBytesTest, RelabelWithNothingChangedKeepsTheName)
{
    ASSERT_NE(Id(kLatin1), -1);
    const int selected = ts().GetSelectedCount();
    // The first point is the Latin-1 observer's.
    wxTEST_DIALOG(RelabelDialog(0), Type<CMyDialog>(nullptr, nullptr, "okButton"));
    EXPECT_EQ(ts().GetSelectedCount(), selected);
    EXPECT_EQ(ts().GetNameTable(2).Count(), 2);
    EXPECT_NE(Id(kLatin1), -1);
    EXPECT_EQ(ts().GetSelected(0)->ids[2], Id(kLatin1));
    // The same text typed again is no change; another text is read as
    // typed (UTF-8), and the point goes to that name.
    wxTEST_DIALOG(RelabelDialog(0), Type<CMyDialog>("name2", "M\xc3\xbcller", "okButton"));
    EXPECT_EQ(ts().GetSelected(0)->ids[2], Id(kLatin1));
    wxTEST_DIALOG(RelabelDialog(0), Type<CMyDialog>("name2", "M\xc3\xbcl", "okButton"));
    // A new name starts unselected: the point leaves the selection.
    EXPECT_EQ(ts().GetNameTable(2).GetById(ts().GetPoints().entry(0)->ids[2]).GetNameText(), std::string("M\xc3\xbcl"));
    EXPECT_EQ(ts().GetSelectedCount(), selected - 1);
    EXPECT_NE(Id(kLatin1), -1);
}

TEST_F(NameBytesTest, ChangeNamesWithOnlyTheWeightEditedKeepsTheName)
{
    // The Latin-1 name alone is chosen in its list.
    CSelectList* list = frame->GetTimeStringPanel()->GetNameList(2);
    for (int i = 0; i < list->GetCount(); ++i) list->SetSelected(i, list->GetData(i) == Id(kLatin1));
    const int selected = ts().GetSelectedCount();
    wxTEST_DIALOG(Click(Find<wxButton>(frame->GetTimeStringPanel(), "edit2")),
                  Type<wxDialog>("weight", "2", "changeButton"));
    EXPECT_EQ(ts().GetSelectedCount(), selected);
    ASSERT_NE(Id(kLatin1), -1);
    EXPECT_EQ(ts().GetNameTable(2).GetById(Id(kLatin1)).GetWeight(), 2.0);
    EXPECT_EQ(ts().GetNameTable(2).Count(), 2);

    // The box itself: untouched fields give their bytes back.
    std::string name = kLatin1, weight = "0.333333";
    wxTEST_DIALOG(EXPECT_EQ(AskNameAndWeight(&name, &weight), NameChange::Change),
                  Type<wxDialog>(nullptr, nullptr, "changeButton"));
    EXPECT_EQ(name, kLatin1);
    EXPECT_EQ(weight, "0.333333");
}

TEST_F(NameBytesTest, HeadingsLeftAsTheyWereKeepTheirBytes)
{
    const std::array<std::string, 4> current = {kLatin1, "Site", "Obs\xe9rver", "Other"};
    std::array<std::string, 4> chosen;
    wxTEST_DIALOG(EXPECT_TRUE(AskHeadings(frame, current, &chosen)),
                  Type<CMyDialog>("heading1", "S\xc3\xadte", "okButton"));
    EXPECT_EQ(chosen[0], current[0]);
    EXPECT_EQ(chosen[1], "S\xc3\xadte");
    EXPECT_EQ(chosen[2], current[2]);
}

TEST_F(NameBytesTest, ASpectrumTitleLeftAsItWasKeepsItsBytes)
{
    const std::string title = std::string("Spektrum ") + kLatin1;
    // The spectral window: no question about the zero point.
    project().CalculateFourier(CMyString(title), 0.0, 2.0, 20, 0.0, 2, 1, 0);
    ASSERT_EQ(project().SpectrumCount(), 1);
    frame->RefreshPanels();
    wxWindow* panel = Find<wxWindow>(frame, "fourierPanel");
    EXPECT_NO_DIALOG(Click(Find<wxButton>(panel, "renameButton")));
    EXPECT_EQ(project().GetCurrentSpectrum()->GetTitle().Str(), title);
    Find<wxTextCtrl>(panel, "title")->SetValue(wxString::FromUTF8("Spektrum \xc3\xa4"));
    EXPECT_NO_DIALOG(Click(Find<wxButton>(panel, "renameButton")));
    EXPECT_EQ(project().GetCurrentSpectrum()->GetTitle().Str(), "Spektrum \xc3\xa4");
}
