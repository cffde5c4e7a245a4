/*
 * Creates a uniquely named folder, reads and writes whole files byte for byte, and removes the
 * folder with the object.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/Fatal.h"

CTempDir::CTempDir()
{
    std::string pattern = ::testing::TempDir();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += "lumivar7-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, terminated copy; path_ is then
    // taken from that buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) FatalExit(3, "No temporary folder " + pattern + ": " + std::strerror(errno));
    path_ = buf.data();
}

CTempDir::~CTempDir()
{
    // The error_code overloads report failures without throwing, which a destructor must not do.
    std::error_code ec;
    // A test may have taken the rights away to provoke a failure.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string CTempDir::Write(const std::string& name, const std::string& text) const
{
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(File(name), std::ios::binary) << text;
    return File(name);
}

std::string CTempDir::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> CTempDir::Names() const
{
    std::vector<std::string> names;
    // The order of directory entries is unspecified; sort before comparing several names.
    for (auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
}
