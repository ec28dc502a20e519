#pragma once
// Scaling by a power of ten in at most three roundings, shared by StrToFloat and FloatToStr.

#include "bus/arithmetic.h"

namespace bus {

// Largest |e| that scaleByPowerOfTen accepts: 10^(512 * 9) is the largest factor it holds.
inline constexpr int kMaxPowerOfTen = 5119;

// x multiplied by 10^e when e > 0, divided by 10^-e when e < 0, with |e| = i + 32j + 512k
// (i < 32, j < 16): first by the extended value nearest to 10^i, then, where j != 0, by the one
// nearest to 10^(32j), then, where k != 0, by the one nearest to 10^(512k); each step rounded
// to extended. Raises nothing: a result beyond the range is infinite, one too small is
// subnormal or zero. Requires |e| <= kMaxPowerOfTen.
//   scaleByPowerOfTen(3, 2) -> 300,  scaleByPowerOfTen(1, -1) -> the extended nearest 0.1
Extended scaleByPowerOfTen(Extended x, int e);

} // namespace bus
