#pragma once
// `mbuscalc sweep`: one page's results over a range of meters or lengths, as CSV.
//
//   mbuscalc sweep length 75 50 --meters 1..3
//   meters,max_length_km,total_capacitance_nf,...,summary_length_km,status,message
//   1,142.222,7112.1,19.98,5.98,1.98,1,2400,5.98,ok,
//   ...
// The cells are the texts the window shows. The delimiter is ';' where the decimal separator
// is ',', and ',' otherwise; a cell holding the delimiter, a quote or a line break is quoted.

#include <cstdio>
#include <string_view>

#include "cli/decimal_range.h"
#include "cli/page_answer.h"

namespace cli {

// The most rows one sweep writes.
inline constexpr std::int64_t kMaxSweepRows = 1'000'000;

// Writes the header and one row per value of the range, as each is computed, to out: the
// value's text as the page's third input, the fields written (empty where the computation
// stopped before them), the status (ok, missing, error) and the message. Returns false when
// writing fails.
bool writeSweep(Page page, std::string_view resistance, std::string_view capacitance,
                const DecimalRange &range, char separator, std::FILE *out);

} // namespace cli
