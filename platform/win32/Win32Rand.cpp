/*
 * Linear congruential generator, one state per thread, returning bits 16 to 30.
 */
#include "platform/win32/Win32Rand.h"

#include <cstdint>

namespace win {

namespace {
thread_local uint32_t tSeed = 1;
}

void srand(unsigned int seed) { tSeed = seed; }

int rand() {
    tSeed = tSeed * 214013u + 2531011u;
    return int((tSeed >> 16) & 0x7FFFu);
}

}  // namespace win
