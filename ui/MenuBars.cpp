/*
 * Builds the menus and menu bars of the main, graph and table windows. Fixed menus come from
 * static row tables that BuildMenu turns into wxMenu objects, and BuildBar hangs these into a bar
 * under their titles. The "Colors" menu is the exception: its labels come from headings known only
 * at run time, so it is built in a loop and can be relabelled later in an existing bar. Nothing
 * here handles a command; the items carry only ids, texts and their kind.
 */
#include "ui/MenuBars.h"

#include <initializer_list>
#include <string>
#include <utility>

#include <wx/msgdlg.h>

#include "ui/WxText.h"

namespace {

// One row of a menu table; an id of 0 is a separator.
struct MenuRow {
    // Also what BuildMenu tests for a separator, so a real command must not have the id 0.
    int id;
    const char* label;
    const char* help;
    // True gives an item with a tick that the toolkit toggles when it is chosen. It starts without
    // a tick; the owner of the bar sets the state it wants.
    bool checkable;
};

// Makes a new menu on each call, which the caller owns until it is appended to a bar. Labels go to
// the toolkit unescaped, so an '&' in a table would mark a mnemonic and a tab would start an
// accelerator.
wxMenu* BuildMenu(const MenuRow* rows, size_t count)
{
    wxMenu* menu = new wxMenu();
    for (size_t i = 0; i < count; ++i) {
        const MenuRow& row = rows[i];
        if (row.id == 0)
            menu->AppendSeparator();
        else
            menu->Append(row.id, row.label, row.help, row.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    return menu;
}

// Takes the row count from the array type, so a row added to a table needs no count changed
// elsewhere. It works only on a real array, not on a pointer to rows.
template <size_t N>
wxMenu* BuildMenu(const MenuRow (&rows)[N])
{
    return BuildMenu(rows, N);
}

const MenuRow kSeparator = {0, "", "", false};

// The menus of a bar with their titles, in order. The menus are made before
// the call in the order listed.
wxMenuBar* BuildBar(std::initializer_list<std::pair<wxMenu*, const char*>> menus)
{
    wxMenuBar* bar = new wxMenuBar();
    // The bar takes ownership of each menu here, so a menu must not be put into a second bar or
    // deleted by the caller.
    for (const auto& menu : menus) bar->Append(menu.first, menu.second);
    return bar;
}

}  // namespace

wxMenu* CreateMainFileMenu()
{
    // The table is static and shared by all calls, while the wxMenu made from it is new each time.
    // The order of the rows is the order on screen and need not follow the ids.
    static const MenuRow rows[] = {
        {kCmdNew, "New", "Clear all and restart", false},
        {kCmdLoadProject, "Load Project", "Load a project into memory", false},
        {kCmdSaveProject, "Save Project", "Saves the current project", false},
        {kCmdSaveProjectAs, "Save Project As", "Saves the current project with a different name", false},
        kSeparator,
        {kCmdImportTimeString, "Import time-string", "Loads a time-string removing the old one", false},
        {kCmdAppendTimeString, "Append time-string", "Appends a time-string to the current one and selects all points",
         false},
        {kCmdExportTimeString, "Export time-string as", "Saves time-string with a different name", false},
        kSeparator,
        {kCmdImportFrequencies, "Import frequencies", "Loads a list of frequencies removing the old ones", false},
        {kCmdExportFrequencies, "Export frequencies as", "Saves all frequencies", false},
        kSeparator,
        {kCmdPrintLog, "Print Logfile", "Makes a printout of the Logfile", false},
        kSeparator,
        {kCmdQuit, "Quit", "Exit Lumivar7", false},
    };
    return BuildMenu(rows);
}

wxMenu* CreateTimeStringMenu()
{
    static const MenuRow rows[] = {
        {kCmdSubdivide, "Subdivide time-string", "Subdivides into substrings", false},
        {kCmdAdjust, "Adjust time-string", "Adjust zero-points of substrings", false},
        {kCmdRestoreAdjustments, "Restore zero-point adjustments", "Cancels previous zero-point adjustments", false},
        {kCmdRename, "Rename/combine substring(s)", "Renames (and combines) the selected substring(s)", false},
        {kCmdDeleteDefaultLabel, "Delete default label", "Sets the delete default-label", false},
        {kCmdRenameHeadings, "Rename headings", "Renames the headings of the current listboxes", false},
    };
    return BuildMenu(rows);
}

wxMenu* CreateFitMenu()
{
    static const MenuRow rows[] = {
        {kCmdEpochs, "Epochs", "Calculate epochs for the active frequencies", false},
        {kCmdRecalculateResiduals, "Recalculate residuals", "Recalculates the residuals for the current fit", false},
        {kCmdPredictAmplitude, "Predict amplitude", "Predict an amplitude at a given time", false},
        {kCmdArtificialData, "Create artificial data",
         "Creates artificial data with the currently selected frequencies", false},
        {kCmdSetAliasGap, "Set alias-gap", "Sets the frequency-gap between two aliasing", false},
    };
    return BuildMenu(rows);
}

wxMenu* CreateNoiseMenu()
{
    static const MenuRow rows[] = {
        {kCmdNoiseAtFrequency, "Calculate noise at frequency",
         "Calculates noise from the current residuals at a given frequency", false},
        {kCmdNoiseSpectrum, "Calculate noise spectrum",
         "Calculates a noise-spectra from the current residuals in a given range", false},
    };
    return BuildMenu(rows);
}

// Used by all four bars. Each calls it for a menu of its own, because a wxMenu can belong to one
// bar only.
wxMenu* CreateHelpMenu()
{
    static const MenuRow rows[] = {
        {kCmdAbout, "About", "Gives basic information about Lumivar7", false},
        {kCmdCopyright, "Copyright", "Shows you the Copyright of Lumivar7", false},
        kSeparator,
        {kCmdIntroduction, "Introduction", "Gives you a basic introduction to Lumivar7", false},
        {kCmdContents, "Contents", "Lists all possible topics in help", false},
        {kCmdHowToUse, "How to use", "Gives you a brief tour around the features of Lumivar7", false},
        kSeparator,
        {kCmdKeywordSearch, "Keyword search", "Let's you search for keywords", false},
    };
    return BuildMenu(rows);
}

wxMenuBar* CreateMainMenuBar()
{
    return BuildBar({{CreateMainFileMenu(), "File"},
                     {CreateTimeStringMenu(), "Timestring"},
                     {CreateFitMenu(), "Fit"},
                     {CreateNoiseMenu(), "Noise"},
                     {CreateHelpMenu(), "Help"}});
}

wxMenu* CreateWindowFileMenu()
{
    static const MenuRow rows[] = {
        {kCmdPrintWindow, "Print", "Makes a printout", false},
        {kCmdCloseWindow, "Close", "Close this window", false},
    };
    return BuildMenu(rows);
}

// Its one item is a toggle: the tick tells whether power is displayed, so there is no second item
// for the other state.
wxMenu* CreateDisplayMenu()
{
    static const MenuRow rows[] = {
        {kCmdDisplayPower, "Display power", "Displays spectra in power", true},
    };
    return BuildMenu(rows);
}

wxString ColorsItemLabel(const std::string& heading, int column)
{
    const wxString label = MenuLabelText(heading);
    // An empty label also gives npos, so it takes the same path as one of spaces and no-break
    // spaces. The column counts from 0 and the text from 1: column 2 without a visible heading
    // shows as "Column 3".
    if (label.find_first_not_of(wxS(" \u00a0")) == wxString::npos) return wxString::Format("Column %d", column + 1);
    return label;
}

namespace {
// The help string is shown as it is; only a label can carry mnemonics and
// accelerators.
wxString ColorsItemHelp(const std::string& heading) { return "Use " + ToWx(heading) + " as indicator for colors"; }
}  // namespace

wxMenu* CreateColorsMenu(const std::array<std::string, 4>& headings)
{
    wxMenu* menu = new wxMenu();
    // The ids run from kCmdColorsFirst for column 0 to kCmdColorsFirst + 3, that is 401 to 404.
    // RelabelColorsMenu finds the items again by the same sum, so both loops must stay in step.
    for (int column = 0; column < 4; ++column)
        menu->AppendCheckItem(kCmdColorsFirst + column, ColorsItemLabel(headings[column], column),
                              ColorsItemHelp(headings[column]));
    return menu;
}

// Changes the items in place instead of building a new menu, so their ids and ticks stay as they
// are.
void RelabelColorsMenu(wxMenuBar* bar, const std::array<std::string, 4>& headings)
{
    if (!bar) return;
    for (int column = 0; column < 4; ++column) {
        // Searches every menu of the bar by id. A bar without a "Colors" menu gives null for each
        // column and is left unchanged.
        wxMenuItem* item = bar->FindItem(kCmdColorsFirst + column);
        if (!item) continue;
        const wxString label = ColorsItemLabel(headings[column], column);
        // Compares with the full label, mnemonic marks included, since that is the form
        // ColorsItemLabel returns. An unchanged label is not set again.
        if (item->GetItemLabel() != label) item->SetItemLabel(label);
        item->SetHelp(ColorsItemHelp(headings[column]));
    }
}

// These are check items, not radio items, so the toolkit does not clear the other three when one
// is chosen. Showing a single tick is up to the code that handles the commands.
wxMenu* CreateDataMenu()
{
    static const MenuRow rows[] = {
        {kCmdDataObserved, "Observed", "Displays observed values", true},
        {kCmdDataAdjusted, "Adjusted", "Displays zero-point adjusted values", true},
        {kCmdDataResidualsObserved, "Residuals - Observed",
         "Displays Residuals corresponding to non-zero-point adjusted values", true},
        {kCmdDataResidualsAdjusted, "Residuals - Adjusted",
         "Displays residuals corresponding to zero-point adjusted values", true},
    };
    return BuildMenu(rows);
}

wxMenu* CreateZoomMenu()
{
    static const MenuRow rows[] = {
        {kCmdDisplayAll, "Display all", "Displays the whole data-set", false},
        {kCmdSelectViewport, "Select viewport", "Changes the viewport of the graph", false},
    };
    return BuildMenu(rows);
}

wxMenuBar* CreateFourierGraphMenuBar()
{
    return BuildBar({{CreateWindowFileMenu(), "File"},
                     {CreateDisplayMenu(), "Display"},
                     {CreateZoomMenu(), "Zoom"},
                     {CreateHelpMenu(), "Help"}});
}

// The headings are used only while the menu is built. When they change later, the bar must be
// passed to RelabelColorsMenu to show the new ones.
wxMenuBar* CreateTimeStringGraphMenuBar(const std::array<std::string, 4>& headings)
{
    return BuildBar({{CreateWindowFileMenu(), "File"},
                     {CreateColorsMenu(headings), "Colors"},
                     {CreateDataMenu(), "Data"},
                     {CreateZoomMenu(), "Zoom"},
                     {CreateHelpMenu(), "Help"}});
}

wxMenuBar* CreateTableMenuBar() { return BuildBar({{CreateWindowFileMenu(), "File"}, {CreateHelpMenu(), "Help"}}); }

// The box has no parent window and is modal: the call returns once the user has closed it.
void MenuWarning()
{
    wxMessageBox("Sorry,\nthis menu-option has not\nbeen defined yet!!", "Menu warning", wxOK | wxCENTRE, nullptr);
}
