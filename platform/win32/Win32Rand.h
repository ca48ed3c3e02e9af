#pragma once
// The C runtime's 15-bit generator (RAND_MAX 32767), whose exact sequence the
// engine's seeding arithmetic expects. One state per thread, seed 1 at start.
namespace win {

// The largest value rand returns (the runtime's RAND_MAX).
constexpr int kRandMax = 32767;

void srand(unsigned int seed);
int rand();

}  // namespace win
