#include "core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    if (!IsRegularFile(path.c_str())) return fail(errno ? errno : EINVAL);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return fail(EINVAL);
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

void NormalizeLineEnds(std::string& text)
{
    // CR LF line ends read as LF ones; a CR elsewhere stays.
    size_t w = 0;
    for (size_t r = 0; r < text.size(); ++r) {
        if (text[r] == '\r' && (r + 1 == text.size() || text[r + 1] == '\n')) continue;
        text[w++] = text[r];
    }
    text.resize(w);
}

CLineSplitter::CLineSplitter(std::FILE* file) : file_(file), buf_((1 << 20) + 1) {}

bool CLineSplitter::Fill()
{
    if (eof_ || failed_) return false;
    const size_t chunk = buf_.size() - 1;
    size_t n = std::fread(buf_.data(), 1, chunk, file_);
    if (n == 0) {
        eof_ = true;
        if (std::ferror(file_)) failed_ = true;
        return false;
    }
    p_ = buf_.data();
    end_ = p_ + n;
    return true;
}

bool CLineSplitter::Next(const char** begin, const char** end)
{
    for (;;) {
        if (p_ == end_ && !Fill()) break;
        char* nl = static_cast<char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
        if (!nl) {
            carry_.append(p_, end_);
            p_ = end_;
            continue;
        }
        char* b = p_;
        char* e = nl;
        p_ = nl + 1;
        if (!carry_.empty()) {
            carry_.append(b, e);
            // The carried piece is given this time and emptied at the next.
            carried_.swap(carry_);
            carry_.clear();
            b = &carried_[0];
            e = b + carried_.size();
        }
        if (e > b && e[-1] == '\r') --e;
        *e = '\0';
        *begin = b;
        *end = e;
        return true;
    }
    if (failed_ || carry_.empty()) return false;
    // The last line, without a line end.
    carried_.swap(carry_);
    carry_.clear();
    carried_.push_back('\0');
    char* b = &carried_[0];
    char* e = b + carried_.size() - 1;
    if (e > b && e[-1] == '\r') *--e = '\0';
    *begin = b;
    *end = e;
    return true;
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

bool WriteToFile(const char* path, const std::function<bool(std::ostream&)>& write, bool append, int* error)
{
    int fd = OpenForWriting(path, append);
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
    if (!ok && error) *error = failure;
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
        if (!S_ISREG(st.st_mode)) return refuse(EINVAL);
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

CSafeWrite ReplaceFileSafely(const std::string& name, const std::function<bool(const std::string& temp)>& write,
                             bool append)
{
    CSafeWrite result;
    // Through a link, the file it points to is replaced, not the link.
    std::string path = ResolvedPath(name);
    errno = 0;
    if (path.empty() || IsDirectory(path)) {
        result.error = EISDIR;
        return result;
    }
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
    return result;
}
