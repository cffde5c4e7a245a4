/*
 * Carries out the commands of the main menu bar: the id is looked up in a constant table and the
 * handler of its row is called. Handlers reach the project through Doc(), and several ask for
 * input first and apply nothing when the dialog is cancelled. RunMainCommand then refreshes the
 * panels if the row says kAfter, whatever the handler did. A handler whose row says kNone
 * refreshes them itself where it needs to, as ChangeHeadings does after a rename.
 */
#include "app/Commands.h"

#include <iterator>

#include <wx/msgdlg.h>

#include "app/LogWindow.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "app/dialogs/FitDialogs.h"
#include "app/dialogs/HeadingsDialog.h"
#include "app/dialogs/NoiseDialogs.h"
#include "app/dialogs/PredictionDialogs.h"
#include "app/dialogs/TimeStringDialogs.h"
#include "ui/MenuBars.h"
#include "ui/Prompt.h"
#include "ui/WxText.h"
#include "views/TextPrintout.h"

namespace {

const char* const kAboutText =
    "Lumivar7\n"
    "V1.0-BETA-9701091207\n"
    "\n"
    "Finds and fits periodic signals\n"
    "in unevenly sampled time series.\n"
    "\n"
    "Written by the Lumivar7 developers.";

// Fetches the project anew at each call, so the table's lambdas need no capture and convert to
// plain function pointers.
CProject& Doc() { return TheProject(); }

// Asks for one text; applies it unless the prompt was cancelled.
void PromptAndApply(const char* message, const char* caption, const std::string& defaultText,
                    void (*apply)(const std::string& text))
{
    wxString text;
    // apply is a plain function pointer: a lambda passed here cannot capture anything and has to
    // go through Doc().
    if (PromptText(message, caption, ToWx(defaultText), &text)) apply(FromWx(text));
}

void ImportTimeString(CMainFrame&)
{
    // The load runs only when the question returns true; the row says kAfter, so the panels are
    // refreshed in both cases.
    if (Doc().AskRemoveOldTimeString()) Doc().LoadTimeString("", 0);
}

void ExportFrequencies(CMainFrame& frame)
{
    // The main frame has applied the edits typed into the frequency list,
    // so the file holds what the list shows.
    frame.RefreshPanels();
    Doc().SaveFrequencies("");
}

void Quit(CMainFrame& frame)
{
    // AskQuit has already settled unsaved changes. Close would lead through OnCloseWindow and call
    // AskQuit a second time. Destroy only queues a top-level window for deletion, so the frame is
    // still valid while the handler and its callers return.
    if (frame.AskQuit()) frame.Destroy();
}

void ChangeHeadings(CMainFrame& frame)
{
    std::array<std::string, 4> headings;
    if (!AskHeadings(&frame, Doc().GetHeadings(), &headings)) return;
    Doc().RenameHeadings(headings[0], headings[1], headings[2], headings[3]);
    // Only a rename shows again: a cancelled dialog leaves what the panels
    // hold (edits not yet applied among them) as it is.
    frame.RefreshPanels();
}

void Subdivide(CMainFrame&)
{
    SubdivideChoice c;
    if (AskSubdivide(&c)) Doc().SubdivideTimeString(CMyString(c.gap), c.column, c.useCounter, CMyString(c.prefix));
}

void Adjust(CMainFrame&)
{
    // Runs before the dialog opens, so the statistics are brought up to date even when the user
    // then cancels.
    Doc().GetTimeString().UpdateStatistics();
    AdjustChoice c;
    if (!AskAdjust(&c)) return;
    // An accepted dialog without a selection ends here with a warning, so AdjustTimeString is not
    // called with a count of 0 and the data pointer of an empty vector, which may be null.
    if (c.ids.empty()) {
        Doc().Warning("Nothing selected...");
        return;
    }
    // Only dataMode 1 is passed on as 1; a dataMode of 2, for example, gives 0. The ids go as a
    // count and a pointer into c.ids, so c must live until the call returns.
    Doc().AdjustTimeString(c.column, Doc().GetPeriod().dataMode == 1 ? 1 : 0, static_cast<int>(c.ids.size()),
                           c.ids.data(), c.weighted);
}

void RenameSelection(CMainFrame&)
{
    RenameChoice c;
    if (AskRename(&c)) Doc().RenameSelection(c.column, CMyString(c.name));
}

void DeletedPointsSettings(CMainFrame&)
{
    DeletedPointsChoice c;
    // Column and label are filled in before the dialog opens, so it starts from the settings in
    // force rather than from the defaults of the struct.
    c.column = Doc().GetTimeString().GetDeleteColumn();
    c.label = Doc().GetTimeString().GetDeleteLabel().Str();
    if (AskDeletedPoints(&c)) Doc().SetDeleteLabel(c.column, CMyString(c.label));
}

void RecalculateResiduals(CMainFrame&)
{
    // The prompt starts with the current zero point, and the answer goes on as text; nothing is
    // parsed here.
    PromptAndApply("Zeropoint for refit:", "Refit data", Doc().ZeroPointText().Str(),
                   [](const std::string& text) { Doc().RecalculateResiduals(text); });
}

void SetAliasGap(CMainFrame&)
{
    PromptAndApply("Frequency adjustment:", "Change frequency adjustment", Doc().AliasGapText().Str(),
                   [](const std::string& text) { Doc().SetAliasGapText(text); });
}

void PrintLogfile(CMainFrame& frame)
{
    // A copy: the log may grow while the print dialog is up.
    const std::string log = frame.GetLogWindow()->GetLogText();
    // The pointer from c_str() belongs to the local copy, which stays unchanged until PrintText
    // returns.
    PrintText(&frame, "Logfile", log.c_str(), 50, 12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
              80.0f, 0.0f, 0.0f, -1.0f, -1.0f);
}

void ShowAbout(CMainFrame&) { wxMessageBox(kAboutText, "About Lumivar7", wxOK | wxCENTRE, nullptr); }

// One row per command, grouped by menu. An id without a row answers with
// the menu warning.
const CommandRow kMainCommands[] = {
    // "File"
    {kCmdNew, [](CMainFrame&) { Doc().NewProject(); }, PanelRefresh::kAfter},
    {kCmdLoadProject, [](CMainFrame&) { Doc().LoadProject(""); }, PanelRefresh::kAfter},
    {kCmdSaveProject, [](CMainFrame&) { Doc().SaveProject(); }, PanelRefresh::kNone},
    {kCmdSaveProjectAs, [](CMainFrame&) { Doc().SaveProjectAs(); }, PanelRefresh::kNone},
    {kCmdPrintLog, &PrintLogfile, PanelRefresh::kNone},
    {kCmdImportTimeString, &ImportTimeString, PanelRefresh::kAfter},
    {kCmdAppendTimeString, [](CMainFrame&) { Doc().AppendTimeString(""); }, PanelRefresh::kAfter},
    {kCmdExportTimeString, [](CMainFrame&) { Doc().SaveTimeString(""); }, PanelRefresh::kNone},
    {kCmdImportFrequencies, [](CMainFrame&) { Doc().LoadFrequencies(""); }, PanelRefresh::kAfter},
    {kCmdExportFrequencies, &ExportFrequencies, PanelRefresh::kNone},
    {kCmdQuit, &Quit, PanelRefresh::kNone},
    // "Timestring".
    {kCmdSubdivide, &Subdivide, PanelRefresh::kAfter},
    {kCmdAdjust, &Adjust, PanelRefresh::kAfter},
    {kCmdRestoreAdjustments, [](CMainFrame&) { Doc().RestoreTimeString(); }, PanelRefresh::kAfter},
    {kCmdRename, &RenameSelection, PanelRefresh::kAfter},
    {kCmdDeleteDefaultLabel, &DeletedPointsSettings, PanelRefresh::kNone},
    {kCmdRenameHeadings, &ChangeHeadings, PanelRefresh::kNone},
    // "Fit"
    {kCmdRecalculateResiduals, &RecalculateResiduals, PanelRefresh::kNone},
    {kCmdSetAliasGap, &SetAliasGap, PanelRefresh::kNone},
    {kCmdEpochs, [](CMainFrame&) { EpochDialog(Doc()); }, PanelRefresh::kNone},
    {kCmdPredictAmplitude, [](CMainFrame&) { PredictDialog(Doc()); }, PanelRefresh::kNone},
    {kCmdArtificialData, [](CMainFrame&) { ArtificialDataDialog(Doc()); }, PanelRefresh::kNone},
    // "Noise"
    {kCmdNoiseAtFrequency, [](CMainFrame&) { NoiseAtFrequencyDialog(); }, PanelRefresh::kNone},
    {kCmdNoiseSpectrum, [](CMainFrame&) { NoiseSpectrumDialog(); }, PanelRefresh::kNone},
    // "Help"
    {kCmdAbout, &ShowAbout, PanelRefresh::kNone},
    {kCmdIntroduction, [](CMainFrame&) { Doc().HelpKeyword("Introduction"); }, PanelRefresh::kNone},
    {kCmdContents, [](CMainFrame&) { Doc().HelpContents(); }, PanelRefresh::kNone},
    {kCmdHowToUse, [](CMainFrame&) { Doc().HelpKeyword("How to use"); }, PanelRefresh::kNone},
    {kCmdKeywordSearch, [](CMainFrame&) { Doc().HelpKeyword(nullptr); }, PanelRefresh::kNone},
    {kCmdCopyright, [](CMainFrame&) { Doc().HelpKeyword("COPYRIGHT"); }, PanelRefresh::kNone},
};

}  // namespace

// The pointer refers to the constant table and stays valid for the whole run. The count is written
// without a check, so the argument must not be null.
const CommandRow* MainCommands(std::size_t* count)
{
    *count = std::size(kMainCommands);
    return kMainCommands;
}

const CommandRow* FindMainCommand(int id)
{
    // A linear search in which the first match wins: a second row with the same id would never
    // run.
    for (const CommandRow& row : kMainCommands)
        if (row.id == id) return &row;
    return nullptr;
}

bool RunMainCommand(CMainFrame& frame, int id)
{
    const CommandRow* row = FindMainCommand(id);
    if (!row) return false;
    row->handler(frame);
    // The refresh waits for the handler to return, so the panels show its result. It also follows
    // a cancelled dialog: with kCmdRename, RenameSelection returns without a change and the panels
    // are still refreshed, which drops nothing from the project but shows it again.
    if (row->refresh == PanelRefresh::kAfter) frame.RefreshPanels();
    // True means that a row was found, not that the command succeeded or that its dialog was
    // accepted.
    return true;
}
