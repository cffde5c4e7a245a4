// CProjectBase: the project document. It owns the time string, the period
// (frequency table and fit), the spectra, the project file name, the change
// counter and the log ("protocol") stream. Every user operation is one of
// its methods: it checks its input, runs the core, and writes a log entry.
// Whatever the document needs from the user interface (dialogs, warnings,
// questions, file names, busy mode, the log window) is a virtual hook; the
// graphical project implements the abstract ones.
#pragma once
#include <array>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/Fourier.h"
#include "core/List.h"
#include "core/MyString.h"
#include "core/Period.h"
#include "core/TextFields.h"
#include "core/TimeString.h"
#include "project/StepQuality.h"

// The typed number at the start of the text (leading blanks skipped,
// trailing characters ignored; ReadTypedNumber), or 0.0 when it holds none
// that can be used.
double ParseDouble(const CMyString& text);

class CProjectBase {
public:
    CProjectBase();
    virtual ~CProjectBase();
    CProjectBase(const CProjectBase&) = delete;
    CProjectBase& operator=(const CProjectBase&) = delete;

    // ---- hooks, in this order ----
    // Read-format letters for the named time-string file, the guess
    // preselected; "" when cancelled.
    virtual CMyString AskReadFormat(CMyString guessed, CMyString fileName) = 0;
    // Output-field letters for a time-string file; "" when cancelled.
    virtual CMyString AskWriteFormat(CMyString current) = 0;
    // One least-squares fit (mode 0 observed, 1 adjusted) with its log entry.
    virtual void RunPeriodCalculation(int mode);
    // What "Improve Special" fits: 1 plain fit with the flags as the dialog
    // left them, 2 amplitude/phase variations, 0 cancel.
    virtual int AskSpecialSelection() = 0;
    // Frequencies, name column and variation mode of a variation fit. On
    // entry count 0, column 0, mode 2. Returns a new[] array of *count
    // frequency indices that the caller deletes, or null when cancelled.
    virtual int* AskVariations(int* count, int* column, int* mode) = 0;
    virtual void ShowVariationsResult(const char* text) = 0;
    // The views of a spectrum that is being deleted (either may be null).
    virtual void DeleteGraphWindow(CFourierGraph* window) {}
    virtual void DeleteTableWindow(CFourierTable* window) {}
    // Busy mode on (cancellable: the calculation polls for Cancel) or off.
    // The document calls it only through SwitchBusy, which keeps IsBusy().
    virtual void SetBusy(int on, int cancellable) = 0;
    virtual void Warning(const char* text) = 0;
    // 1 for yes, 0 for anything else.
    virtual int YesNo(const char* text) = 0;
    // load 1 open an existing file, 0 save; extension without the dot;
    // filter "Description|pattern|Description|pattern". "" when cancelled.
    virtual CMyString FileDialog(int load, const char* caption, CMyString defaultName, const char* extension,
                                 const char* filter) = 0;
    // The whole log text followed by a line end.
    virtual void WriteLogText(std::ostream& out) = 0;
    virtual void ClearLog() = 0;
    // Before every log entry: the next text lands at the end of the log.
    virtual void MoveLogToEnd() {}
    // Before every log entry, first: may shorten a log that grew too long.
    virtual void ShortenLogIfNeeded() {}
    // After the name selection was applied to the points.
    virtual void OnSelectionChanged() = 0;
    // After a change of anything a view of the document can show (points,
    // names, headings, weights, zero points, fits, frequencies, spectra, a
    // new or loaded project): the open views show the document again. A
    // change during busy mode is told once, when busy mode ends, and every
    // end of busy mode counts as one change (a calculation may have changed
    // what it walked, also when it was cancelled).
    virtual void OnDocumentChanged() {}
    // ---- end of hooks ----

    // ---- the document itself ----
    // Empties spectra, frequencies and time string; change counter 0. Keeps
    // the file name, alias gap, log, zero point, residuals and settings.
    void Reset();
    void ClearFrequencies();

    // 1 when the name is not empty and names an existing file system entry.
    int FileExists(CMyString name);
    // 1 when the name is a file (not a directory) that can be opened and
    // read.
    int FileReadable(CMyString name);
    // 1 when the file can be written (created beside its directory, or an
    // existing file opened for writing). Unlike a plain open for writing it
    // never empties an existing file and leaves nothing behind. A refusal
    // keeps its reason for WarnCannotWrite.
    int FileWritable(CMyString name);
    // "Cannot write to file %s", and on a second line the reason of the
    // last refusal or failure ("Permission denied"), when one is known.
    void WarnCannotWrite(const CMyString& name);
    // A number typed into the named field ("time", "box size"), read as
    // every typed number is (ReadTypedNumber, core/TextFields.h), into
    // *value; returns what the text read as. A number that cannot be taken
    // as typed ("1,5", "inf") is always warned about, naming the field and
    // the text; a text without a number is warned about unless warnNone is
    // false, for a field where such a text stands for a default (which the
    // caller keeps in *value) or for no change. *value changes only for a
    // number.
    TypedNumber ReadTyped(const CMyString& text, const char* field, double* value, bool warnNone = true);

    // ---- the log ----
    // Attaches the stream every log entry goes to (the log window's, or a
    // test's string stream). Once only: a second call is fatal (exit 2).
    // The caller keeps ownership.
    void AttachProtocol(std::ostream* stream);
    std::ostream* GetProtocol() const { return protocol; }
    // Opens a log entry (selection summary when it changed, "\nOn: <date>")
    // and returns the stream for the entry's lines. Counts one change.
    std::ostream& BeginProtocolEntry();
    // ctime() of now, without its line end (24 characters).
    static CMyString DateString();
    void WriteSelectionSummary(std::ostream& out);
    // The names' selected flags were changed: rebuild the point selection.
    void SelectionChanged();
    void SaveProjectAs();

    // ---- small accessors for panels and dialogs ----
    CMyString GetHeading(int column);
    // The four headings, for menus that are labelled with them.
    std::array<std::string, 4> GetHeadings();
    CMyString DependencyText(int i);
    CMyString FirstTimeText();
    CMyString LastTimeText();
    CMyString GetNameWeightText(int column, int id);
    CMyString GetNameText(int column, int id);
    CMyString GetNameTextAt(int column, int position);
    CMyString GetDataFileName();
    void SetDeleteLabel(int column, CMyString label);

    CTimeString& GetTimeString() { return timeString; }
    CPeriod& GetPeriod() { return period; }
    double GetAliasGap() const { return aliasGap; }
    CFourier* GetCurrentSpectrum() { return current; }
    // The Fourier panel selects a spectrum of the list (or the placeholder).
    void SetCurrentSpectrum(CFourier* spectrum) { current = spectrum; }
    CFourier* GetPlaceholder() { return &placeholder; }
    CList<CFourier*>& GetSpectra() { return spectra; }
    int SpectrumCount() const { return spectra.count(); }
    CMyString GetFileName() const { return fileName; }
    int GetChanged() const { return changed; }
    void SetChanged(int value) { changed = value; }
    // Counts a change for the save question and tells the views of it.
    void AddChange();
    // Counts an edit of the log text, which no view shows.
    void AddLogTextChange() { changed = changed + 1; }
    // How many changes the views were told of so far.
    long GetRevision() const { return revision; }
    int IsBusy() const { return busy; }
    // While busy (a calculation lets window events in), operations that
    // change the data it walks are refused: warns and returns 1. Windows
    // that edit the data call it before they start an edit.
    int RefuseWhileBusy();

    // ---- project file ----
    void SaveProject();
    void LoadProject(CMyString name);
    void NewProject();
    void WriteTimeStringSection(std::ostream& out);
    void ReadTimeStringSection(std::istream& in);
    void ReadLogSection(std::istream& in);
    // The section dispatcher of LoadProject: reads every section of the
    // stream into the project; returns how many sections it read.
    int ReadSections(std::istream& in);
    // Lines of the project file being read that could not be used. Every
    // section reader adds the lines it skipped; LoadProject warns once.
    void CountUnreadLines(int n) { unreadLines += n; }
    int GetUnreadLines() const { return unreadLines; }

private:
    int unreadLines = 0;

public:
    // ---- period calculations ----
    void CalculatePeriod(int mode);
    void ImproveAll(int mode);
    void ImproveSpecial(int mode);
    void CalculateVariations(int count, int* frequencies, int column, int variationMode);

    // ---- time-string operations ----
    void LoadTimeString(CMyString name, int append);
    void AppendTimeString(CMyString name);
    void SaveTimeString(CMyString name);
    void SubdivideTimeString(CMyString gapText, int column, int useCounter, CMyString prefix);
    void RenameSelection(int column, CMyString name);
    void RenameHeadings(CMyString h0, CMyString h1, CMyString h2, CMyString h3);
    void AdjustTimeString(int column, int useAdjusted, int count, int* ids, int weighted);
    void RestoreTimeString();
    void RecalculateResiduals(CMyString zeroPointText);
    void ChangeNameAndWeight(int column, int id, CMyString newName, CMyString weightText);
    // A name the user typed must fit the file formats (no blank, tab or
    // other control character). Warns and returns 0 when it does not; an
    // empty text passes only with allowEmpty. Public, so that a dialog can
    // check its names before it closes.
    int CheckNameText(const CMyString& text, int allowEmpty);
    // index: position among the selected points.
    void RelabelPoint(int index, CMyString n0, CMyString n1, CMyString n2, CMyString n3);
    void MarkPointDeleted(int index);

    // ---- frequency operations ----
    CMyString FrequencyLabel(int i);
    CMyString FrequencyText(int i);
    CMyString AmplitudeText(int i, int name);
    CMyString PhaseText(int i, int name);
    CMyString ResidualsText();
    CMyString ZeroPointText();
    CMyString AliasGapText();
    CMyString ActiveCountText();
    void SetFrequencyText(int i, CMyString text);
    void SetAmplitudeText(int i, CMyString text);
    void SetPhaseText(int i, CMyString text);
    void SetAliasGapText(CMyString text);
    void LoadFrequencies(CMyString name);
    void SaveFrequencies(CMyString name);
    CMyString PredictAmplitude(CMyString time);
    CMyString CalculateEpochs(CMyString time, int intensity);
    void CreateArtificialData(CMyString file, CMyString start, CMyString end, CMyString step, CMyString margin,
                              int append);
    void ListFrequencies(std::ostream& out, int marks);
    void WritePeriodSection(std::ostream& out);
    void ReadPeriodSection(std::istream& in);

    // ---- spectra ----
    void CalculateFourier(CMyString title, double from, double to, int stepQuality, double customStep, int dataMode,
                          int peaksOnly, int useWeights);
    void DeleteAllSpectra();
    void RenameCurrentSpectrum(CMyString title);
    void DeleteCurrentSpectrum();
    void SaveSpectrum(int index);
    void ReadSpectra(std::istream& in);
    void WriteSpectra(std::ostream& out);
    CMyString SpectrumName(int index);
    // The step and the log name of a step quality code for the selected
    // points (project/StepQuality.h gives the codes and the table).
    double StepRate(int stepQuality, double customStep);
    CMyString StepQualityName(int stepQuality);

    // ---- noise ----
    // Noise on the grid From, From + spacing, ... below To. The vectors
    // get one value per grid frequency. Returns the number computed; -1
    // when cancelled (the vectors hold the values computed so far) or
    // refused (warned; the vectors are untouched).
    int CalculateNoiseSpectrum(double from, double to, double spacing, double boxSize, int stepQuality,
                               double customStep, int dataMode, int useWeights, std::vector<double>& frequencies,
                               std::vector<double>& noise);
    // The noise at one frequency, -1.0 when cancelled or refused (warned).
    double CalculateNoise(double frequency, double boxSize, int stepQuality, double customStep, int dataMode,
                          int useWeights);

protected:
    // Busy mode through the hook, remembered for IsBusy().
    void SwitchBusy(int on, int cancellable);
    // Writes a file through a temporary file beside it that replaces the
    // target only when everything was written; with append the old
    // contents are copied first. Warns "Cannot write to file %s" and
    // returns 0 on failure (the old file is then untouched).
    int WriteFileSafely(const CMyString& name, const std::function<bool(std::ostream&)>& write, int append = 0);
    // The same for a writer that takes a file name. A detail that the
    // writer left in *detail is added to the warning.
    int WriteNamedFileSafely(const CMyString& name, const std::function<bool(const CMyString& path)>& write,
                             int append = 0, const CMyString* detail = nullptr);
    // Composition text for record i: 0 when taken, 1 when refused (warned).
    int ApplyComposition(int i, const CMyString& text);
    // Tells the views of a change (OnDocumentChanged), or keeps it for the
    // end of busy mode.
    void DocumentChanged();
    // Rebuilds the selection and counts the change for the next summary,
    // without the busy check (loading runs it in busy mode itself).
    void ApplySelectionChange();

    CTimeString timeString;
    CPeriod period;
    double aliasGap;
    CFourier placeholder;
    CFourier* current;         // placeholder or an element of spectra
    CList<CFourier*> spectra;  // owned spectra, in order of creation
    CMyString fileName;        // "" until saved or loaded
    int changed;               // changes since the last save/load/new
    std::ostream* protocol;    // not owned
    int selectionChanged;      // selection changes not yet in the log
    int protocolAttached = 0;
    int busy = 0;
    long revision = 0;       // changes told to the views
    int lastWriteError = 0;  // errno of the last refused or failed write
    // Outcome of the last RunPeriodCalculation: the result of CPeriod::Fit,
    // or -1 when no fit ran (the input was refused before it).
    int lastFitResult = -1;
    // New keeps the file name, but the next Save asks for one (proposing
    // it): the file holds the previous project.
    bool confirmFileName = false;
};
