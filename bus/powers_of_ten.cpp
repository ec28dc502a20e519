/*
 * Scales an extended value by 10^e through three lookups of precomputed powers of ten.
 */
#include "bus/powers_of_ten.h"

#include <cassert>

namespace bus {

namespace {
#include "bus/powers_of_ten_table.inc"
} // namespace

Extended scaleByPowerOfTen(Extended x, int e)
{
    assert(e >= -kMaxPowerOfTen && e <= kMaxPowerOfTen);
    const bool up = e > 0;
    const unsigned n = static_cast<unsigned>(up ? e : -e);
    // |e| splits into place values 1, 32 and 512. For e = 1000: i = 8, j = 31 % 16 = 15, k = 1,
    // since 8 + 32·15 + 512 = 1000. At the limit 5119, k is 9.
    const unsigned i = n % 32;
    const unsigned j = n / 32 % 16;
    const unsigned k = n / 512;
    const auto apply = [&](Extended factor) { x = up ? x * factor : x / factor; };
    apply(kPow10Units[i]);
    if (j != 0)
        apply(kPow10Thirtytwos[j]);
    if (k != 0)
        apply(kPow10FiveTwelves[k]);
    return x;
}

} // namespace bus
