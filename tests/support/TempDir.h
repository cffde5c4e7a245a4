// A folder of its own for one test or benchmark, made below the test
// framework's temporary folder and removed with everything in it.
#pragma once
#include <string>
#include <vector>

class CTempDir {
public:
    // A folder that cannot be made ends the run (exit 3): a test must never
    // write into a folder it does not own.
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The path of a file in the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes the bytes as the file's whole contents; returns its path.
    std::string Write(const std::string& name, const std::string& text) const;
    // The bytes of any file ("" when it cannot be read).
    static std::string Read(const std::string& path);
    // The names in the folder (to see that nothing was left behind).
    std::vector<std::string> Names() const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
