#pragma once
// Shared test harness: every test gets a fresh temporary folder that HOME and
// the XDG folders point into, and SDL runs on its headless drivers.
#include <string>

namespace testharness {

// The fresh folder of the running test (HOME points here).
const std::string& TestDir();

// tests/data in the source tree.
std::string DataDir();

// build/bin, where the executables and the copied assets live.
std::string BinDir();

// Writes a whole file, creating parent folders. Returns false on failure.
bool WriteFile(const std::string& path, const std::string& contents);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// While it lives, the process may not grow a file beyond a byte count (a
// write past it fails with EFBIG instead of raising SIGXFSZ): the way to make
// a disk "full" for one write. The old limit and signal action come back.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long mOldSoft;
    void (*mOldHandler)(int);
};

}  // namespace testharness
