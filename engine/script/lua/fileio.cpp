// The host hooks of the Lua runtime and their defaults.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/script/lua/auxio.h"
#include "engine/script/lua/hooks.h"

namespace {

// Text for the last failure; a failure that set no error number is a missing file.
std::string lastErrorText() { return std::strerror(errno != 0 ? errno : ENOENT); }

// The 15-bit generator of the C runtime (RAND_MAX 32767), seed 1 at start.
unsigned int gRandState = 1;
int defaultRand() {
  gRandState = gRandState * 214013u + 2531011u;
  return int((gRandState >> 16) & 0x7FFF);
}
void defaultSrand(unsigned int seed) { gRandState = seed; }

luaI_Hooks makeDefaults() {
  luaI_Hooks h;
  h.readfile = luaI_readnativefile;
  h.rand = defaultRand;
  h.srand = defaultSrand;
  return h;
}

luaI_Hooks gHooks = makeDefaults();

}  // namespace

void luaI_sethooks(const luaI_Hooks& hooks) {
  const luaI_Hooks defaults = makeDefaults();
  gHooks.log = hooks.log;
  gHooks.readfile = hooks.readfile ? hooks.readfile : defaults.readfile;
  gHooks.rand = hooks.rand ? hooks.rand : defaults.rand;
  gHooks.srand = hooks.srand ? hooks.srand : defaults.srand;
}

const luaI_Hooks& luaI_gethooks() { return gHooks; }

bool luaI_readnativefile(const char* name, std::string& contents, std::string& error) {
  contents.clear();
  errno = 0;
  std::FILE* f = std::fopen(name, "rb");
  if (f == nullptr) {
    error = lastErrorText();
    return false;
  }
  char block[512];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) contents.append(block, n);
  const bool failed = std::ferror(f) != 0;
  if (failed) error = lastErrorText();
  std::fclose(f);
  if (failed) return false;
  // Text unless the first byte is neither blank nor printable.
  const int first = contents.empty() ? -1 : (unsigned char)contents[0];
  if (first != -1 && !std::isspace(first) && !std::isprint(first)) return true;
  std::string text;
  text.reserve(contents.size());
  for (size_t i = 0; i < contents.size(); ++i)
    if (!(contents[i] == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n'))
      text += contents[i];
  contents.swap(text);
  return true;
}

bool luaI_readfile(const char* name, std::string& contents, std::string& error) {
  return gHooks.readfile(name, contents, error);
}
