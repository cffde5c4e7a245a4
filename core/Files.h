// The program's way to the disk: which paths it reads, whole files and
// their lines, writes that never block on a FIFO, and the safe replacement
// of a file (a temporary file beside the target, synced, renamed over it).
//
// Opening a FIFO or a device for reading can block for ever or never end:
// the program reads only regular files.
#pragma once
#include <cstdio>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

// The error of a path that names something other than a regular file (a
// FIFO, a device), in the place of an errno value.
const int kNotRegularFile = -1;

// True when the path names a regular file (following links). Never opens it.
bool IsRegularFile(const char* path);
bool IsDirectory(const std::string& path);

// A regular file opened for binary reading, or null.
std::FILE* OpenForReading(const char* path);

// The whole regular file. False, with text empty, when it cannot be opened
// or read to its end; then *error (if given) is kNotRegularFile (a
// directory, a FIFO), the errno of the failure, or 0 for too little memory.
bool ReadWholeFile(const std::string& path, std::string& text, int* error = nullptr);

// Line ends: every reader of the program takes a LF, a CR LF and a lone CR
// (classic Mac files) as the end of a line, and skips a UTF-8 byte-order
// mark (EF BB BF) at the start of a file.

// A text read whole made ready for the line readers: the byte-order mark
// at its start dropped, every CR LF and every lone CR made a LF.
void NormalizeLineEnds(std::string& text);

// Cuts the bytes of a file, read piece by piece, into lines (line ends and
// the byte-order mark as above): each line without its line end. The line
// given by Next is NUL-terminated in place and stays valid until the next
// call. Memory: the piece and the longest line.
class CLineSplitter {
public:
    // The lines of a file, or of what a stream buffer gives. With a limit,
    // a line keeps only its first limit bytes (the rest is skipped up to
    // its line end), so a preview of a huge line costs no memory.
    explicit CLineSplitter(std::FILE* file, size_t limit = static_cast<size_t>(-1));
    explicit CLineSplitter(std::streambuf* source, size_t limit = static_cast<size_t>(-1));
    // The next line; false at the end of the file or on a read error.
    bool Next(const char** begin, const char** end);
    bool Failed() const { return failed_; }

private:
    bool Fill();
    void Carry(const char* b, const char* e);

    std::FILE* file_ = nullptr;
    std::streambuf* source_ = nullptr;
    size_t limit_;
    std::vector<char> buf_;
    char* p_ = nullptr;
    char* end_ = nullptr;
    std::string carry_;      // a line that goes on in the next piece
    std::string carried_;    // the last such line given
    bool carrying_ = false;  // carry_ holds the start of a line (maybe empty)
    bool started_ = false;   // the first piece was read (and its mark dropped)
    bool hasCR_ = false;     // the piece holds a CR
    bool skipLF_ = false;    // a CR ended the last piece: a LF after it belongs to it
    bool eof_ = false;
    bool failed_ = false;
};

// Read for every line of a data file: inline.
inline bool CLineSplitter::Next(const char** begin, const char** end)
{
    for (;;) {
        if (p_ == end_ && !Fill()) break;
        if (skipLF_) {
            skipLF_ = false;
            if (*p_ == '\n') {
                ++p_;
                continue;
            }
        }
        // The first line end: a LF, or (in a piece that holds one) a CR.
        char* stop = static_cast<char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
        if (hasCR_) {
            char* limit = stop ? stop : end_;
            char* cr = static_cast<char*>(std::memchr(p_, '\r', static_cast<size_t>(limit - p_)));
            if (cr) stop = cr;
        }
        if (!stop) {
            Carry(p_, end_);
            p_ = end_;
            continue;
        }
        char* b = p_;
        char* e = stop;
        if (*stop == '\r') {
            if (stop + 1 < end_) {
                p_ = stop + (stop[1] == '\n' ? 2 : 1);
            } else {
                p_ = end_;
                skipLF_ = true;
            }
        } else {
            p_ = stop + 1;
        }
        if (carrying_) {
            Carry(b, e);
            // The carried piece is given this time and emptied at the next.
            carried_.swap(carry_);
            carry_.clear();
            carrying_ = false;
            b = &carried_[0];
            e = b + carried_.size();
        } else if (static_cast<size_t>(e - b) > limit_) {
            e = b + limit_;
        }
        *e = '\0';
        *begin = b;
        *end = e;
        return true;
    }
    if (failed_ || !carrying_) return false;
    // The last line, without a line end.
    carried_.swap(carry_);
    carry_.clear();
    carrying_ = false;
    *begin = carried_.c_str();
    *end = *begin + carried_.size();
    return true;
}

// Calls line(begin, end) for every line of the file (as CLineSplitter gives
// them). False on a read error.
template <class F>
bool ForEachLine(std::FILE* f, F line)
{
    CLineSplitter lines(f);
    const char* b;
    const char* e;
    while (lines.Next(&b, &e)) line(b, e);
    return !lines.Failed();
}

// The lines of a text file, one after the other, as a reader of a few
// lines (a preview) wants them:
//     CTextFileLines lines(path);
//     std::string line;
//     while (lines.Next(line)) ...
//     if (!lines.IsOpen() || lines.Failed()) ... (not a readable file)
class CTextFileLines {
public:
    // With a limit, each line keeps only its first limit bytes.
    explicit CTextFileLines(const std::string& path, size_t limit = static_cast<size_t>(-1));
    ~CTextFileLines();
    CTextFileLines(const CTextFileLines&) = delete;
    CTextFileLines& operator=(const CTextFileLines&) = delete;

    // False when the path is not a regular file that can be opened.
    bool IsOpen() const { return file_ != nullptr; }
    // The next line without its line end; false at the end or on an error.
    bool Next(std::string& line);
    bool Failed() const { return lines_ && lines_->Failed(); }

private:
    std::FILE* file_;
    CLineSplitter* lines_;
};

// A regular file as a stream for the readers that take one, read piece by
// piece: line ends and the byte-order mark as above, so the stream holds
// the text that NormalizeLineEnds makes of the file, however large the
// file (memory: one piece). Seeks and put-backs reach back 64 KiB at least.
class CTextFileBuffer : public std::streambuf {
public:
    // Reads the open file f from where it stands; f stays the caller's.
    explicit CTextFileBuffer(std::FILE* f);
    // A read error ended the stream early.
    bool Failed() const { return failed_; }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    // Line ends of n bytes read at p made LF in place; the new length.
    size_t Normalize(char* p, size_t n);

    std::FILE* file_;
    std::vector<char> buf_;    // what is kept of the last piece, then the new one
    std::streamoff base_ = 0;  // where buf_[0] is in the stream
    bool started_ = false;     // the first piece was read (and its mark dropped)
    bool skipLF_ = false;      // the last piece ended in a CR
    bool failed_ = false;
};

// Reads one whole line of any length from a stream, dropping the line end
// and a trailing '\r'. False at the end of the stream with nothing read.
bool ReadLine(std::istream& in, std::string& line);

// A file opened for writing (created with mode 0644 before the umask, or
// emptied; with append its contents kept) without blocking on a FIFO that
// nobody reads; the writes themselves block as usual. -1 on failure, with
// errno set.
int OpenForWriting(const char* path, bool append = false);

// Writes a file through a stream with '.' decimals and the default
// precision. False when the file cannot be opened (*opened, if given, then
// false), the writer returns false or a write fails; *error (if given) is
// then the errno of the failure (0 when the writer alone failed).
bool WriteToFile(const char* path, const std::function<bool(std::ostream&)>& write, bool append = false,
                 int* error = nullptr, bool* opened = nullptr);

// Whether a file could be written at path without harming what is there:
// not a directory nor anything but a regular file, openable for writing
// (without emptying it), and its folder takes a temporary file. Leaves
// nothing behind. *error (if given) is the errno of a refusal.
bool CanWriteFile(const std::string& path, int* error = nullptr);

// The text of an errno value (or kNotRegularFile) in English, whatever the
// locale ("No space left on device"); "" for 0.
std::string ErrorText(int error);
// Why a whole-file read failed: the errno's text, or for 0 (ReadWholeFile's
// "the memory ran out") "The file is too large for the memory".
std::string ReadErrorText(int error);

// What ReplaceFileSafely did.
struct CSafeWrite {
    bool ok = false;
    int error = 0;     // errno of the failure (0: the writer said no)
    std::string temp;  // the path the writer was given
};

// Replaces the file at path (through a link, the file it points to) by what
// write puts into the path it is given: a temporary file beside the target,
// which is synced and put in the target's place only when everything was
// written. With append the old contents are copied into it first. On
// failure the target is untouched and the temporary file removed.
//
// Where the file system allows it the temporary file has no name while it
// is written (O_TMPFILE; the writer gets its /proc/self/fd path) and is
// linked into place at the end, so a save killed midway leaves nothing
// behind. Otherwise it is a hidden file ".<name>.XXXXXX"; a successful save
// removes such files of the same target that an earlier save left.
CSafeWrite ReplaceFileSafely(const std::string& path, const std::function<bool(const std::string& temp)>& write,
                             bool append = false);
