// The dialog base: the buttons that end a dialog and the one answer of
// RunModal, which button did.
#include "ui/MyDialog.h"

#include "tests/gui/GuiTest.h"

namespace {

ExpectDialog<CMyDialog> Press(std::vector<const char*> buttons)
{
    return ExpectDialog<CMyDialog>([buttons](CMyDialog* dialog) {
        for (const char* name : buttons) Click(Find<wxButton>(dialog, name));
        return static_cast<int>(wxID_OK);
    });
}

}  // namespace

TEST(MyDialogTest, RunModalReturnsTheButtonThatEndedTheDialog)
{
    CMyDialog dialog(nullptr, "Buttons", "buttonsDialog");
    bool allowed = false;
    wxButton* first = dialog.AddButton("First", "first");
    wxButton* guarded = dialog.AddButton("Guarded", "guarded", [&allowed]() { return allowed; });
    wxButton* last = dialog.AddButton("Last", "last");
    wxTEST_DIALOG(EXPECT_EQ(dialog.RunModal(), first), Press({"first"}));
    wxTEST_DIALOG(EXPECT_EQ(dialog.RunModal(), last), Press({"last"}));
    // A button whose check refuses does not end the dialog.
    wxTEST_DIALOG(EXPECT_EQ(dialog.RunModal(), last), Press({"guarded", "last"}));
    allowed = true;
    wxTEST_DIALOG(EXPECT_EQ(dialog.RunModal(), guarded), Press({"guarded"}));
    // Ended by none of them (the toolkit closed it): no button, not the
    // one of the run before.
    wxTEST_DIALOG(EXPECT_EQ(dialog.RunModal(), nullptr), Press({}));
    // A press that the tests make by the button's mark counts as well.
    wxTEST_DIALOG(EXPECT_EQ(dialog.RunModal(), last), ExpectDialog<CMyDialog>([last](CMyDialog*) {
                      SetMark(last, 1);
                      return static_cast<int>(wxID_OK);
                  }));
}

TEST(MyDialogTest, ADialogIsAtLeastAsWideAsItsTitle)
{
    CMyDialog dialog(nullptr, "A title much longer than the one small button below it", "titleDialog");
    dialog.AddButton("OK", "okButton");
    dialog.AddButton("Cancel", "cancelButton");
    int width = 0;
    wxTEST_DIALOG(dialog.RunModal(), ExpectDialog<CMyDialog>([&width](CMyDialog* d) {
                      width = d->GetSize().x;
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_GE(width, dialog.GetTextExtent(dialog.GetTitle()).x);
    EXPECT_GT(width, Find<wxButton>(&dialog, "cancelButton")->GetRect().GetRight() + 100);
}
