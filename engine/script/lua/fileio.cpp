// File reading of the Lua runtime, through the engine's file layer.
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/foundation/TFile.h"
#include "engine/script/lua/auxio.h"

namespace {

// Text for the last failure; a failure that set no error number is a missing file.
std::string lastErrorText() { return std::strerror(errno != 0 ? errno : ENOENT); }

}  // namespace

bool luaI_readfile(const char* name, std::string& contents, std::string& error) {
  contents.clear();
  errno = 0;
  TFile* f = FileOpen(name, kFileReadText);
  if (f == nullptr) {
    error = lastErrorText();
    return false;
  }
  const int first = FileGetc(f);
  if (first != -1) FileUngetc(f);
  // Text mode drops a CR before an LF; a source whose first byte is neither blank nor printable
  // (UTF-16 text, a precompiled chunk) is read untranslated.
  if (first != -1 && !std::isspace(first) && !std::isprint(first)) {
    FileClose(f);
    f = FileOpen(name, kFileReadBinary);
    if (f == nullptr) {
      error = lastErrorText();
      return false;
    }
  }
  char block[512];
  while (!FileEOF(f)) {
    const int n = FileRead(f, block, int(sizeof(block)));
    if (n <= 0) break;
    contents.append(block, size_t(n));
  }
  const bool failed = FileError(f);
  if (failed) error = lastErrorText();
  FileClose(f);
  return !failed;
}
