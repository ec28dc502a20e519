#pragma once
// The floating-point rules under which both computations run.
//
// Extended is the x87 80-bit type (64-bit significand, 15-bit exponent); single precision is
// float. Each helper is one operation, rounded once to nearest (ties to even), and raises the
// platform's failure where the operation causes it:
//   - a non-zero value divided by zero: EZeroDivide; 0 / 0 is a quiet NaN, no failure;
//   - a finite operation whose result exceeds the largest finite value: EOverflow;
//   - underflow (subnormal or zero results) and inexact results: no failure.
// The checks look at operands and results rather than at the FPU's status flags, so the
// compiler cannot move them away from the operation they guard.

#include <cmath>
#include <limits>

#include "bus/exceptions.h"

namespace bus {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must be the x87 80-bit type");

namespace detail {
inline Extended checkedFinite(Extended result)
{
    if (std::isinf(result))
        throw bus::EOverflow();
    return result;
}
} // namespace detail

// The operands here are always finite: inputs are parsed finite and every infinite result
// fails at once, so an infinite result always means an overflow.
inline Extended add(Extended a, Extended b)
{
    return detail::checkedFinite(a + b);
}
inline Extended subtract(Extended a, Extended b)
{
    return detail::checkedFinite(a - b);
}
inline Extended multiply(Extended a, Extended b)
{
    return detail::checkedFinite(a * b);
}

inline Extended divide(Extended a, Extended b)
{
    if (b == 0 && a != 0 && !std::isnan(a))
        throw bus::EZeroDivide();
    return detail::checkedFinite(a / b);
}

// The smallest magnitude that rounds beyond the float range: halfway between FLT_MAX and
// 2^128, which rounds to even, away from FLT_MAX (whose significand is odd).
inline constexpr Extended kSingleOverflowThreshold = 0x1.ffffffp+127L;

// Stores a value in single precision: rounded once to the nearest float, EOverflow when that
// is beyond the float range. Checked before the conversion, which is undefined out of range.
inline float storeSingle(Extended x)
{
    if (std::fabs(x) >= kSingleOverflowThreshold)
        throw bus::EOverflow();
    return static_cast<float>(x);
}

} // namespace bus
