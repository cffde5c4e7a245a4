// The document: construction, reset, files, the log and small accessors.
#include "project/ProjectBase.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "core/Fatal.h"
#include "core/Files.h"
#include "core/NumText.h"
#include "core/TextFields.h"
#include "project/LogText.h"

using namespace logtext;

// A result of 0.0 is ambiguous: a typed "0", an empty text and an unusable one such as "1,5" all
// give it. Callers that must tell them apart need ReadTyped, which also warns.
double ParseDouble(const CMyString& text)
{
    double value = 0.0;
    return ReadTypedNumber(text.Str(), &value) == TypedNumber::Number ? value : 0.0;
}

// The log goes to standard output until AttachProtocol replaces it, so an entry written before
// that still has a stream.
CProjectBase::CProjectBase()
    : period(258),
      aliasGap(1.0 / 365.0),
      placeholder(CMyString("No fourier calculations until now"), 0.0, 50.0, 20, 0.1, 0, 1, 0),
      current(nullptr),
      fileName(""),
      changed(0),
      protocol(&std::cout),
      selectionChanged(0)
{
    // From here on current points at the placeholder, so code that reads it before the first
    // spectrum exists does not meet a null pointer.
    current = &placeholder;
    period.AddSlot();
    period.EnsureSlots(256);
}

CProjectBase::~CProjectBase()
{
    // The derived object is already gone here, so virtual calls made from Reset reach this class's
    // own versions: OnDocumentChanged does nothing. A hook that is pure virtual here must not be
    // reached on this path.
    Reset();
    spectra.removeall();
}

void CProjectBase::Reset()
{
    DeleteAllSpectra();
    ClearFrequencies();
    timeString.Reset();
    // Zeroed after the deletions, so that changes counted on the way are dropped. DocumentChanged
    // then tells the views without raising the counter, as AddChange would.
    changed = 0;
    DocumentChanged();
}

void CProjectBase::ClearFrequencies()
{
    int used = period.GetUsed();
    // First undo every composition link, so that no record looks for its
    // bases' lists after they were emptied.
    for (int i = 0; i < used; i++) {
        CFrequency* f = period.Get(i);
        f->dependents.removeall();
        f->term1 = CDependency();
        f->term2 = CDependency();
        f->dependent = 0;
    }
    // The records are blanked in place, and this loop removes no slot. It needs the links already
    // cut by the first pass.
    for (int i = 0; i < used; i++) {
        CFrequency* f = period.Get(i);
        f->SetVariationMode(0);
        f->frequency = 0.0;
        f->amplitude = 0.0;
        f->phase = 0.0;
        f->improve = 0;
        f->active = 0;
    }
}

// ---- files ----

int CProjectBase::FileExists(CMyString name)
{
    if (name.Length() == 0) return 0;
    struct stat st;
    return stat(name.GetText(), &st) == 0 ? 1 : 0;
}

int CProjectBase::FileReadable(CMyString name)
{
    std::FILE* f = OpenForReading(name.GetText());
    if (!f) return 0;
    // On some systems a directory can be opened and only reading it fails, hence the trial read.
    // An empty file gives end of file, which is not an error, so it counts as readable.
    std::getc(f);
    const bool readable = !std::ferror(f);
    std::fclose(f);
    return readable ? 1 : 0;
}

int CProjectBase::FileWritable(CMyString name)
{
    // Cleared first, so that a later warning cannot show the reason of an earlier refusal.
    lastWriteError = 0;
    return CanWriteFile(name.Str(), &lastWriteError) ? 1 : 0;
}

namespace {
std::string CannotWriteText(const CMyString& name, int error)
{
    std::string text = "Cannot write to file " + name.Str();
    if (error != 0) text += "\n" + ErrorText(error);
    return text;
}
}  // namespace

void CProjectBase::WarnCannotWrite(const CMyString& name) { Warning(CannotWriteText(name, lastWriteError).c_str()); }

TypedNumber CProjectBase::ReadTyped(const CMyString& text, const char* field, double* value, bool warnNone)
{
    const TypedNumber read = ReadTypedNumber(text.Str(), value);
    // With warnNone false an empty text returns None silently, while "1,5" is Unusable and still
    // warns.
    if (read == TypedNumber::Unusable || (read == TypedNumber::None && warnNone))
        Warning(TypedNumberWarning(field, text.Str()).c_str());
    return read;
}

// The replacement is left to ReplaceFileSafely; this method turns its outcome into 1 or 0 and one
// warning. The error is also kept in lastWriteError, where WarnCannotWrite finds it.
int CProjectBase::WriteNamedFileSafely(const CMyString& name, const std::function<bool(const CMyString& path)>& write,
                                       int append, const CMyString* detail)
{
    CSafeWrite done = ReplaceFileSafely(
        name.Str(), [&write](const std::string& temp) { return write(CMyString(temp)); }, append != 0);
    if (done.ok) return 1;
    lastWriteError = done.error;
    std::string text = CannotWriteText(name, done.error);
    if (detail && detail->Length() > 0) {
        // The writer saw the temporary file; the user knows the target.
        std::string d = detail->Str();
        // Replaces every mention of the temporary name. The test for an empty name is essential:
        // searching for an empty string always succeeds, so the loop would never end.
        for (size_t at; !done.temp.empty() && (at = d.find(done.temp)) != std::string::npos;)
            d.replace(at, done.temp.size(), name.Str());
        text += "\n" + d;
    }
    Warning(text.c_str());
    return 0;
}

int CProjectBase::WriteFileSafely(const CMyString& name, const std::function<bool(std::ostream&)>& write, int append)
{
    // The temporary file holds the old contents already when appending.
    return WriteNamedFileSafely(
        name, [&write](const CMyString& path) { return WriteToFile(path.GetText(), write, true); }, append);
}

// ---- busy mode and input checks ----

void CProjectBase::SwitchBusy(int on, int cancellable)
{
    // The flag changes before the hook runs, so SetBusy already sees the new state through IsBusy.
    // It must also be 0 before DocumentChanged, which returns at once while busy. Calls do not
    // nest: a single off ends busy mode however many ons came before.
    busy = on ? 1 : 0;
    SetBusy(on, cancellable);
    if (!on) DocumentChanged();
}

void CProjectBase::AddChange()
{
    // The counter rises even while busy; only the notice to the views waits. A fit that logs its
    // result therefore adds 1 here, and the views hear of it when SwitchBusy turns busy mode off.
    changed = changed + 1;
    DocumentChanged();
}

void CProjectBase::DocumentChanged()
{
    // The end of busy mode tells of it.
    if (busy) return;
    // Raised before the hook, so a view that asks for the revision while it refreshes gets the new
    // number.
    ++revision;
    OnDocumentChanged();
}

int CProjectBase::RefuseWhileBusy()
{
    if (!busy) return 0;
    Warning("Please wait until the current calculation has finished.");
    return 1;
}

int CProjectBase::CheckNameText(const CMyString& text, int allowEmpty)
{
    const char* s = text.GetText();
    if (!*s && !allowEmpty) {
        Warning("Please enter a name.");
        return 0;
    }
    for (; *s; s++) {
        // Where char is signed, bytes from 128 up are negative and would pass for control
        // characters. The cast keeps accented letters and UTF-8 text acceptable.
        unsigned char c = static_cast<unsigned char>(*s);
        if (c <= ' ' || c == 127) {
            Warning(("The name \"" + text.Str() +
                     "\" contains blanks or control characters.\n"
                     "Names cannot hold them, please choose another one.")
                        .c_str());
            return 0;
        }
    }
    return 1;
}

// ---- the log ----

void CProjectBase::AttachProtocol(std::ostream* stream)
{
    // A separate flag is needed because protocol is never null at the start: it already points to
    // standard output. Attaching null uses up the one call too, and the next log entry then ends
    // the program.
    if (protocolAttached) FatalExit(2, "Set Protocol has allready been called once before...");
    protocolAttached = 1;
    protocol = stream;
    if (protocol) UseClassicLocale(*protocol);
}

std::ostream& CProjectBase::BeginProtocolEntry()
{
    if (!protocol) FatalExit(2, "Programm-error: protocol-stream was not qualified");
    AddChange();
    // Shortening comes before the move, since removing text can shift the end of the log.
    ShortenLogIfNeeded();
    MoveLogToEnd();
    // The summary goes after the move, so that it lands at the end of the
    // log with the entry it belongs to.
    if (selectionChanged != 0) WriteSelectionSummary(*protocol);
    *protocol << "\nOn: " << DateString() << '\n';
    return *protocol;
}

CMyString CProjectBase::DateString()
{
    std::time_t now = std::time(nullptr);
    char buf[64];
    if (!ctime_r(&now, buf)) return CMyString("");
    // ctime_r gives text like "Thu Jan  1 00:00:00 1970" plus a line end; the first 24 characters
    // leave that line end out.
    return CMyString(std::string(buf).substr(0, 24));
}

// Writes one line per name column, such as "Selected from Date:a, b", then the point counts. A
// column without selected names still gets its line, ending at the colon.
void CProjectBase::WriteSelectionSummary(std::ostream& out)
{
    for (int c = 0; c < 4; c++) {
        std::string line = "Selected from " + timeString.GetHeading(c).Str() + ":";
        bool first = true;
        timeString.GetNameTable(c).ForEach([&](const CNameEntry& e) {
            if (!e.GetSelected()) return;
            if (!first) line += ", ";
            line += e.GetNameText();
            first = false;
        });
        out << line << '\n';
    }
    out << timeString.GetSelectedCount() << " out of " << timeString.GetPointCount() << " points selected\n";
    // Any call counts as having logged the selection, whichever stream it wrote to, so the next
    // log entry leaves the summary out unless the selection changes again.
    selectionChanged = 0;
}

void CProjectBase::ApplySelectionChange()
{
    // The points are updated before either hook runs, so views that redraw read the new selection
    // and not the old one.
    timeString.UpdateSelection();
    selectionChanged = selectionChanged + 1;
    OnSelectionChanged();
    DocumentChanged();
}

void CProjectBase::SelectionChanged()
{
    // The caller has changed the names' flags already; the points must
    // follow them, so this is never refused (callers check IsBusy first).
    ApplySelectionChange();
}

void CProjectBase::SaveProjectAs()
{
    // The name is emptied first, so SaveProject starts as for a project that has none. The change
    // is counted directly, without telling the views at this step.
    fileName = "";
    changed = changed + 1;
    SaveProject();
}

// ---- accessors ----

CMyString CProjectBase::GetHeading(int column) { return timeString.GetHeading(column); }

CMyString CProjectBase::DependencyText(int i) { return period.Get(i)->DependencyText(); }

// Twelve significant digits: 2451545.123456 becomes 2451545.12346. With nothing selected the text
// is empty, as there is no point 0 to read.
CMyString CProjectBase::FirstTimeText()
{
    int n = timeString.GetSelectedCount();
    if (n == 0) return CMyString("");
    return CMyString(G(timeString.GetSelected(0)->time, 12));
}

std::array<std::string, 4> CProjectBase::GetHeadings()
{
    std::array<std::string, 4> headings;
    for (int column = 0; column < 4; ++column) headings[column] = GetHeading(column).Str();
    return headings;
}

CMyString CProjectBase::LastTimeText()
{
    int n = timeString.GetSelectedCount();
    // Without this return an empty selection would ask for point -1.
    if (n == 0) return CMyString("");
    return CMyString(G(timeString.GetSelected(n - 1)->time, 12));
}

CMyString CProjectBase::GetNameWeightText(int column, int id)
{
    CTimeString::CheckColumn(column);
    return CMyString(G(timeString.GetNameTable(column).GetById(id).GetWeight(), 6));
}

// Takes the name's id, which need not equal its place in the table; GetNameTextAt takes the
// position.
CMyString CProjectBase::GetNameText(int column, int id)
{
    CTimeString::CheckColumn(column);
    return timeString.GetNameTable(column).GetById(id).GetName();
}

CMyString CProjectBase::GetNameTextAt(int column, int position)
{
    CTimeString::CheckColumn(column);
    return timeString.GetNameTable(column).GetAt(position).GetName();
}

CMyString CProjectBase::GetDataFileName() { return timeString.GetFileName(); }

void CProjectBase::SetDeleteLabel(int column, CMyString label)
{
    if (RefuseWhileBusy()) return;
    // An empty label is refused as well, since allowEmpty is 0; the old label then stays.
    if (!CheckNameText(label, 0)) return;
    timeString.SetDeleteLabel(column, label);
}
