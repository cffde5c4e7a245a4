// Every menu of the program. The item ids are the program's command ids;
// the window that owns a bar handles them. Each builder makes new objects;
// the frame that gets the bar owns it.
#pragma once
#include <array>
#include <string>

#include <wx/menu.h>

enum CommandId {
    // Main "File" menu.
    kCmdNew = 100,
    kCmdLoadProject = 101,
    kCmdSaveProject = 102,
    kCmdSaveProjectAs = 103,
    kCmdPrintWindow = 110,  // "File" menu of table and graph windows
    kCmdPrintLog = 111,
    kCmdImportTimeString = 121,
    kCmdAppendTimeString = 122,
    kCmdUnusedFileCommand = 123,  // inside the file range; no menu offers it
    kCmdExportTimeString = 124,
    kCmdImportFrequencies = 125,
    kCmdExportFrequencies = 126,
    kCmdCloseWindow = 198,  // "File" menu of table and graph windows
    kCmdQuit = 199,
    // "Timestring" menu.
    kCmdSubdivide = 200,
    kCmdAdjust = 201,
    kCmdRestoreAdjustments = 202,
    kCmdRename = 203,
    kCmdDeleteDefaultLabel = 204,
    kCmdRenameHeadings = 205,
    // "Fit" menu.
    kCmdEpochs = 250,
    kCmdRecalculateResiduals = 251,
    kCmdPredictAmplitude = 252,
    kCmdArtificialData = 253,
    kCmdSetAliasGap = 254,
    // Spectrum graph "Display" menu.
    kCmdDisplayPower = 301,
    // Time-string graph "Colors" menu: kCmdColorsFirst + name column.
    kCmdColorsFirst = 401,
    // Time-string graph "Data" menu.
    kCmdDataObserved = 501,
    kCmdDataAdjusted = 502,
    kCmdDataResidualsObserved = 503,
    kCmdDataResidualsAdjusted = 504,
    // "Zoom" menu.
    kCmdDisplayAll = 601,
    kCmdSelectViewport = 602,
    // "Noise" menu.
    kCmdNoiseAtFrequency = 701,
    kCmdNoiseSpectrum = 702,
    // "Help" menu.
    kCmdAbout = 900,
    kCmdIntroduction = 901,
    kCmdContents = 902,
    kCmdHowToUse = 903,
    kCmdKeywordSearch = 904,
    kCmdCopyright = 905,
};

wxMenuBar* CreateMainMenuBar();
wxMenu* CreateMainFileMenu();
wxMenu* CreateTimeStringMenu();
wxMenu* CreateFitMenu();
wxMenu* CreateNoiseMenu();
wxMenu* CreateHelpMenu();

wxMenu* CreateWindowFileMenu();
wxMenuBar* CreateFourierGraphMenuBar();
wxMenu* CreateDisplayMenu();
// The "Colors" menu is labelled with the headings of the four name columns.
wxMenuBar* CreateTimeStringGraphMenuBar(const std::array<std::string, 4>& headings);
wxMenu* CreateColorsMenu(const std::array<std::string, 4>& headings);
// The label of the "Colors" item of a name column (0 to 3): its heading as
// typed, shown literally; a heading with nothing visible in it (empty or
// blanks only, which the toolkit cannot show as a menu item) shows as
// "Column 1" to "Column 4". The heading itself stays as it is.
wxString ColorsItemLabel(const std::string& heading, int column);
// Gives the "Colors" items of a bar the labels and help texts of these
// headings (nothing for items the bar does not have).
void RelabelColorsMenu(wxMenuBar* bar, const std::array<std::string, 4>& headings);
wxMenu* CreateDataMenu();
wxMenu* CreateZoomMenu();
wxMenuBar* CreateTableMenuBar();

// The answer to a command that has no action: "Sorry,\nthis menu-option has
// not\nbeen defined yet!!" in a box captioned "Menu warning".
void MenuWarning();
