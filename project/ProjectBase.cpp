// The document: construction, reset, files, the log and small accessors.
#include "project/ProjectBase.h"
#include "core/FileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/Fatal.h"
#include "project/LogText.h"
#include "core/NumText.h"

using namespace logtext;

double ParseDouble(const CMyString& text)
{
    double value = 0.0;
    // "nan", "inf" or an overflow is no number the program can use: a zero
    // point or a weight of that kind would spoil every later calculation.
    if (!ScanDouble(text.GetText(), &value) || !std::isfinite(value)) return 0.0;
    return value;
}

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
    current = &placeholder;
    period.AddSlot();
    period.EnsureSlots(256);
}

CProjectBase::~CProjectBase()
{
    Reset();
    spectra.removeall();
}

void CProjectBase::Reset()
{
    DeleteAllSpectra();
    ClearFrequencies();
    timeString.Reset();
    changed = 0;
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

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a new version of path gets: those of the file it
// replaces, or what the user's umask gives a new file.
mode_t ModeFor(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Creates an empty temporary file beside path; its name, or "" when the
// directory does not take one.
std::string MakeTempBeside(const std::string& path)
{
    // A name of up to 255 bytes must leave room for the dot and the suffix.
    std::string templ = DirectoryOf(path) + "/." + BaseOf(path).substr(0, 200) + ".XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkstemp(buf.data());
    if (fd < 0) return "";
    fchmod(fd, ModeFor(path));
    close(fd);
    return std::string(buf.data());
}

bool CopyFileInto(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (in.peek() != std::char_traits<char>::eof()) out << in.rdbuf();
    out.flush();
    return !in.bad() && out.good();
}

}  // namespace

int CProjectBase::FileReadable(CMyString name)
{
    if (!IsRegularFile(name.GetText())) return 0;
    std::ifstream in(name.GetText(), std::ios::binary);
    if (!in) return 0;
    in.peek();
    return in.bad() ? 0 : 1;
}

namespace {

// Through a link, the file it points to is what gets replaced.
std::string ResolvedPath(const std::string& path)
{
    if (path.empty()) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    free(real);
    return resolved;
}

// Puts the file's content on the disk before it replaces the old one.
bool SyncFile(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

}  // namespace

int CProjectBase::FileWritable(CMyString name)
{
    if (name.Length() == 0) return 0;
    std::string path = ResolvedPath(name.Str());
    if (IsDirectory(path)) return 0;
    if (FileExists(name)) {
        // Only regular files are written: a save must neither block on a
        // FIFO nor replace a device or a socket by a file.
        if (!IsRegularFile(path.c_str())) return 0;
        // Opened for writing without emptying it.
        int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return 0;
        close(fd);
    }
    // The file is written through a temporary file in the same directory.
    std::string temp = MakeTempBeside(path);
    if (temp.empty()) return 0;
    std::remove(temp.c_str());
    return 1;
}

int CProjectBase::WriteNamedFileSafely(const CMyString& name,
                                       const std::function<bool(const CMyString& path)>& write,
                                       int append, const CMyString* detail)
{
    // Through a link, the file it points to is replaced, not the link.
    std::string path = ResolvedPath(name.Str());
    std::string temp = path.empty() || IsDirectory(path) ? "" : MakeTempBeside(path);
    bool ok = !temp.empty();
    if (ok && append && FileExists(CMyString(path))) ok = CopyFileInto(path, temp);
    if (ok) ok = write(CMyString(temp));
    if (ok) ok = SyncFile(temp);
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (!temp.empty()) std::remove(temp.c_str());
        std::string text = "Cannot write to file " + name.Str();
        if (detail && detail->Length() > 0) {
            // The writer saw the temporary file; the user knows the target.
            std::string d = detail->Str();
            for (size_t at; !temp.empty() && (at = d.find(temp)) != std::string::npos;)
                d.replace(at, temp.size(), name.Str());
            text += "\n" + d;
        }
        Warning(text.c_str());
        return 0;
    }
    return 1;
}

int CProjectBase::WriteFileSafely(const CMyString& name, const std::function<bool(std::ostream&)>& write,
                                  int append)
{
    return WriteNamedFileSafely(
        name,
        [&write](const CMyString& path) {
            std::ofstream out(path.GetText(), std::ios::out | std::ios::app);
            if (!out) return false;
            UseClassicLocale(out);
            bool ok = write(out);
            out.flush();
            ok = ok && out.good();
            out.close();
            return ok && !out.fail();
        },
        append);
}

// ---- busy mode and input checks ----

void CProjectBase::SwitchBusy(int on, int cancellable)
{
    busy = on ? 1 : 0;
    SetBusy(on, cancellable);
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
    if (protocolAttached) FatalExit(2, "Set Protocol has allready been called once before...");
    protocolAttached = 1;
    protocol = stream;
    if (protocol) UseClassicLocale(*protocol);
}

std::ostream& CProjectBase::BeginProtocolEntry()
{
    if (!protocol) FatalExit(2, "Programm-error: protocol-stream was not qualified");
    changed = changed + 1;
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
    return CMyString(std::string(buf).substr(0, 24));
}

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
    selectionChanged = 0;
}

void CProjectBase::ApplySelectionChange()
{
    timeString.UpdateSelection();
    selectionChanged = selectionChanged + 1;
    OnSelectionChanged();
}

void CProjectBase::SelectionChanged()
{
    // The caller has changed the names' flags already; the points must
    // follow them, so this is never refused (callers check IsBusy first).
    ApplySelectionChange();
}

void CProjectBase::SaveProjectAs()
{
    fileName = "";
    changed = changed + 1;
    SaveProject();
}

// ---- accessors ----

CMyString CProjectBase::GetHeading(int column) { return timeString.GetHeading(column); }

CMyString CProjectBase::DependencyText(int i) { return period.Get(i)->DependencyText(); }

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
    if (n == 0) return CMyString("");
    return CMyString(G(timeString.GetSelected(n - 1)->time, 12));
}

CMyString CProjectBase::GetNameWeightText(int column, int id)
{
    CTimeString::CheckColumn(column);
    return CMyString(G(timeString.GetNameTable(column).GetById(id).GetWeight(), 6));
}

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
    if (!CheckNameText(label, 0)) return;
    timeString.SetDeleteLabel(column, label);
}
