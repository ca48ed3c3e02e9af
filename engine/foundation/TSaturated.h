#pragma once
// Sums of 32-bit integers held at the ends of the range instead of wrapping:
// for values that come from files, markup or a long game (money, deadlines,
// heights of laid-out text), where a wrap would turn a large value into a
// negative one. Plain inline arithmetic, usable from any thread.
#include <cstdint>

// a + b, INT32_MAX or INT32_MIN where the sum lies beyond them.
inline int32_t AddSaturated(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}
