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

}  // namespace testharness
