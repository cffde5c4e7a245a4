#include "core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <locale.h>
#include <string.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>
#include <streambuf>

#include "core/NumText.h"

// ---- reading

bool IsRegularFile(const char* path)
{
    struct stat st;
    return path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::FILE* OpenForReading(const char* path)
{
    if (!IsRegularFile(path)) return nullptr;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool ReadWholeFile(const std::string& path, std::string& text, int* error)
{
    text.clear();
    auto fail = [&](int e) {
        if (error) *error = e;
        text.clear();
        return false;
    };
    if (!IsRegularFile(path.c_str())) return fail(kNotRegularFile);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return fail(kNotRegularFile);
    }
    char chunk[1 << 16];
    int failure = -1;
    try {
        // A file larger than the memory is a file that cannot be read.
        if (st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
        for (;;) {
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n > 0) {
                text.append(chunk, static_cast<size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                failure = errno;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        failure = 0;
    }
    close(fd);
    if (failure >= 0) return fail(failure);
    return true;
}

namespace {
bool StartsWithMark(const char* p, size_t n)
{
    return n >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
           static_cast<unsigned char>(p[2]) == 0xBF;
}
}  // namespace

void NormalizeLineEnds(std::string& text)
{
    const size_t n = text.size();
    size_t r = StartsWithMark(text.data(), n) ? 3 : 0;
    size_t w = 0;
    for (; r < n; ++r) {
        char c = text[r];
        if (c == '\r') {
            c = '\n';
            if (r + 1 < n && text[r + 1] == '\n') ++r;
        }
        text[w++] = c;
    }
    text.resize(w);
}

CLineSplitter::CLineSplitter(std::FILE* file, size_t limit) : file_(file), limit_(limit), buf_((1 << 20) + 1) {}

CLineSplitter::CLineSplitter(std::streambuf* source, size_t limit) : source_(source), limit_(limit), buf_((1 << 16) + 1)
{
}

bool CLineSplitter::Fill()
{
    if (eof_ || failed_) return false;
    const size_t chunk = buf_.size() - 1;
    size_t n = 0;
    if (file_) {
        n = std::fread(buf_.data(), 1, chunk, file_);
        if (n == 0 && std::ferror(file_)) failed_ = true;
    } else if (source_) {
        const std::streamsize got = source_->sgetn(buf_.data(), static_cast<std::streamsize>(chunk));
        n = got > 0 ? static_cast<size_t>(got) : 0;
    }
    if (n == 0) {
        eof_ = true;
        return false;
    }
    p_ = buf_.data();
    end_ = p_ + n;
    if (!started_) {
        started_ = true;
        if (StartsWithMark(p_, n)) p_ += 3;
    }
    hasCR_ = std::memchr(p_, '\r', static_cast<size_t>(end_ - p_)) != nullptr;
    return true;
}

void CLineSplitter::Carry(const char* b, const char* e)
{
    carrying_ = true;
    const size_t room = carry_.size() < limit_ ? limit_ - carry_.size() : 0;
    carry_.append(b, std::min(static_cast<size_t>(e - b), room));
}

CTextFileLines::CTextFileLines(const std::string& path, size_t limit)
    : file_(OpenForReading(path.c_str())), lines_(nullptr)
{
    if (file_) lines_ = new CLineSplitter(file_, limit);
}

CTextFileLines::~CTextFileLines()
{
    delete lines_;
    if (file_) std::fclose(file_);
}

bool CTextFileLines::Next(std::string& line)
{
    const char* b;
    const char* e;
    if (!lines_ || !lines_->Next(&b, &e)) return false;
    line.assign(b, e);
    return true;
}

namespace {
const size_t kStreamKeep = 1 << 16;   // bytes kept before a new piece
const size_t kStreamPiece = 1 << 20;  // bytes read at a time
}  // namespace

CTextFileBuffer::CTextFileBuffer(std::FILE* f) : file_(f), buf_(kStreamKeep + kStreamPiece) {}

size_t CTextFileBuffer::Normalize(char* p, size_t n)
{
    size_t r = 0;
    if (!started_) {
        started_ = true;
        if (StartsWithMark(p, n)) r = 3;
    }
    if (skipLF_ && r < n) {
        skipLF_ = false;
        if (p[r] == '\n') ++r;
    }
    if (r == 0 && !std::memchr(p, '\r', n)) return n;
    size_t w = 0;
    for (; r < n; ++r) {
        char c = p[r];
        if (c == '\r') {
            c = '\n';
            if (r + 1 == n)
                skipLF_ = true;  // a LF that starts the next piece belongs to it
            else if (p[r + 1] == '\n')
                ++r;
        }
        p[w++] = c;
    }
    return w;
}

CTextFileBuffer::int_type CTextFileBuffer::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // The end of what was read stays before the new piece, for seeks and
    // put-backs; at the end of the file it stays as the get area.
    const size_t have = static_cast<size_t>(egptr() - eback());
    const size_t keep = std::min(have, kStreamKeep);
    char* b = buf_.data();
    if (keep > 0) std::memmove(b, egptr() - keep, keep);
    base_ += static_cast<std::streamoff>(have - keep);
    setg(b, b + keep, b + keep);
    for (;;) {
        if (failed_ || !file_) return traits_type::eof();
        const size_t got = std::fread(b + keep, 1, kStreamPiece, file_);
        if (got == 0) {
            failed_ = std::ferror(file_) != 0;
            return traits_type::eof();
        }
        // A piece can be nothing but the LF of a CR LF.
        const size_t n = Normalize(b + keep, got);
        if (n == 0) continue;
        setg(b, b + keep, b + keep + n);
        return traits_type::to_int_type(*gptr());
    }
}

CTextFileBuffer::pos_type CTextFileBuffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which)
{
    if (!(which & std::ios_base::in) || dir == std::ios_base::end) return pos_type(off_type(-1));
    const off_type at = base_ + (gptr() - eback());
    const off_type to = dir == std::ios_base::beg ? off : at + off;
    if (to < base_ || to > base_ + (egptr() - eback())) return pos_type(off_type(-1));
    setg(eback(), eback() + (to - base_), egptr());
    return pos_type(to);
}

CTextFileBuffer::pos_type CTextFileBuffer::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

bool ReadLine(std::istream& in, std::string& line)
{
    line.clear();
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// ---- writing

namespace {

// Output that goes straight to a file descriptor and remembers a failed
// write (and its errno).
class CFileOutBuf : public std::streambuf {
public:
    explicit CFileOutBuf(int fd) : fd_(fd), buf_(1 << 16) { setp(buf_.data(), buf_.data() + buf_.size()); }
    bool Failed() const { return failed_; }
    int Error() const { return error_; }

protected:
    int overflow(int c) override
    {
        if (!Flush()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    bool Flush()
    {
        const char* p = pbase();
        size_t n = static_cast<size_t>(pptr() - pbase());
        while (n > 0 && !failed_) {
            ssize_t w = ::write(fd_, p, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                failed_ = true;
                error_ = errno;
            } else {
                p += w;
                n -= static_cast<size_t>(w);
            }
        }
        setp(buf_.data(), buf_.data() + buf_.size());
        return !failed_;
    }

    int fd_;
    std::vector<char> buf_;
    bool failed_ = false;
    int error_ = 0;
};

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

// Creates an empty temporary file beside path; its name, or "" (errno
// set) when the directory does not take one.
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
    int e = errno;
    if (close(fd) != 0) return false;
    errno = e;
    return ok;
}

}  // namespace

int OpenForWriting(const char* path, bool append)
{
    // Opened without blocking, so that a FIFO nobody reads fails at once
    // instead of waiting for a reader.
    int fd = ::open(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC) | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool WriteToFile(const char* path, const std::function<bool(std::ostream&)>& write, bool append, int* error,
                 bool* opened)
{
    int fd = OpenForWriting(path, append);
    if (opened) *opened = fd >= 0;
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    bool ok;
    int failure = 0;
    {
        CFileOutBuf buf(fd);
        std::ostream out(&buf);
        UseClassicLocale(out);
        ok = write(out);
        out.flush();
        if (buf.Failed()) failure = buf.Error();
        ok = ok && out.good() && !buf.Failed();
    }
    if (::close(fd) != 0) {
        if (ok) failure = errno;
        ok = false;
    }
    if (!ok) {
        if (error) *error = failure;
        // The caller of a writer that fails sees the reason in errno too.
        if (failure != 0) errno = failure;
    }
    return ok;
}

bool CanWriteFile(const std::string& name, int* error)
{
    auto refuse = [&](int e) {
        if (error) *error = e;
        return false;
    };
    if (name.empty()) return refuse(ENOENT);
    std::string path = ResolvedPath(name);
    if (IsDirectory(path)) return refuse(EISDIR);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        // Only regular files are written: a save must neither block on a
        // FIFO nor replace a device or a socket by a file.
        if (!S_ISREG(st.st_mode)) return refuse(kNotRegularFile);
        // Opened for writing without emptying it.
        int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return refuse(errno);
        close(fd);
    }
    // The file is written through a temporary file in the same directory.
    std::string temp = MakeTempBeside(path);
    if (temp.empty()) return refuse(errno);
    std::remove(temp.c_str());
    return true;
}

std::string ErrorText(int error)
{
    if (error == 0) return "";
    if (error == kNotRegularFile) return "Not a regular file";
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const char* text = cLocale ? strerror_l(error, cLocale) : nullptr;
    return text ? text : "error " + std::to_string(error);
}

std::string ReadErrorText(int error) { return error ? ErrorText(error) : "The file is too large for the memory"; }

namespace {

const char kTempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The hidden names of the temporary files of a target: ".<name>." and six
// letters or digits.
std::string TempPrefix(const std::string& path) { return "." + BaseOf(path).substr(0, 200) + "."; }

bool IsTempName(const std::string& entry, const std::string& prefix)
{
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t k = prefix.size(); k < entry.size(); ++k)
        if (!std::strchr(kTempLetters, entry[k]) || entry[k] == '\0') return false;
    return true;
}

// Removes the temporary files that saves of this target left behind (a
// save killed midway): regular files of this user with the hidden name.
void RemoveStaleTemps(const std::string& path)
{
    const std::string dir = DirectoryOf(path);
    const std::string prefix = TempPrefix(path);
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        if (!IsTempName(entry, prefix)) continue;
        struct stat st;
        const std::string full = dir + "/" + entry;
        if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) stale.push_back(full);
    }
    closedir(d);
    for (const std::string& f : stale) unlink(f.c_str());
}

// Gives the unnamed file fd a hidden name beside path; the name, or "" with
// errno set.
std::string LinkBeside(int fd, const std::string& path)
{
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const std::string base = DirectoryOf(path) + "/" + TempPrefix(path);
    unsigned long long seed = static_cast<unsigned long long>(getpid()) * 2654435761ull ^
                              static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&fd));
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull + static_cast<unsigned long long>(time(nullptr));
        std::string name = base;
        for (int k = 0; k < 6; ++k) name += kTempLetters[(seed >> (10 + 6 * k)) % 62];
        if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
        if (errno != EEXIST) return "";
    }
    return "";
}

bool CopyInto(const std::string& from, int toFd)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    char chunk[1 << 16];
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = write(toFd, chunk + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) ok = false;
            if (w > 0) done += w;
        }
        if (!ok) break;
    }
    int e = errno;
    close(in);
    errno = e;
    return ok;
}

// The save through an unnamed file. False with *tried unset when the file
// system has no unnamed files (the caller falls back on a named one).
bool ReplaceThroughUnnamedFile(const std::string& path, const std::function<bool(const std::string&)>& write,
                               bool append, CSafeWrite& result, bool* tried)
{
    *tried = false;
#ifdef O_TMPFILE
    int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT) return false;
        *tried = true;
        result.error = errno;
        return false;
    }
    result.temp = "/proc/self/fd/" + std::to_string(fd);
    if (access(result.temp.c_str(), W_OK) != 0) {
        // No /proc to reach the file by: a named one instead.
        close(fd);
        result.temp.clear();
        return false;
    }
    *tried = true;
    auto fail = [&]() {
        result.error = errno;
        close(fd);
        return false;
    };
    fchmod(fd, ModeFor(path));
    struct stat st;
    if (append && stat(path.c_str(), &st) == 0 && !CopyInto(path, fd)) return fail();
    errno = 0;
    if (!write(result.temp)) return fail();
    if (fsync(fd) != 0) return fail();
    const std::string named = LinkBeside(fd, path);
    if (named.empty()) return fail();
    if (std::rename(named.c_str(), path.c_str()) != 0) {
        result.error = errno;
        unlink(named.c_str());
        close(fd);
        return false;
    }
    if (close(fd) != 0) {
        result.error = errno;
        return false;
    }
    return true;
#else
    (void)path;
    (void)write;
    (void)append;
    (void)result;
    return false;
#endif
}

}  // namespace

CSafeWrite ReplaceFileSafely(const std::string& name, const std::function<bool(const std::string& temp)>& write,
                             bool append)
{
    CSafeWrite result;
    // Through a link, the file it points to is replaced, not the link.
    std::string path = ResolvedPath(name);
    if (path.empty() || IsDirectory(path)) {
        result.error = EISDIR;
        return result;
    }
    bool tried = false;
    if (ReplaceThroughUnnamedFile(path, write, append, result, &tried)) {
        result.ok = true;
        RemoveStaleTemps(path);
        return result;
    }
    if (tried) return result;
    result.temp = MakeTempBeside(path);
    bool ok = !result.temp.empty();
    struct stat st;
    if (ok && append && stat(path.c_str(), &st) == 0) ok = CopyFileInto(path, result.temp);
    if (ok) {
        errno = 0;
        ok = write(result.temp);
    }
    if (ok) ok = SyncFile(result.temp);
    if (ok) ok = std::rename(result.temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        result.error = errno;
        if (!result.temp.empty()) std::remove(result.temp.c_str());
        return result;
    }
    result.ok = true;
    RemoveStaleTemps(path);
    return result;
}
