#pragma once
// `mbuscalc sweep`: one page's results over a range of meters or lengths, as CSV.
//
//   mbuscalc sweep length 75 50 --meters 1..3
//   N,max_length_km,total_capacitance_nf,...,summary_length_km,status,message
//   1,142.222,7112.1,19.98,5.98,1.98,1,2400,5.98,ok,
//   ...
// The first column is named after the request key the sweep varies (N or L); the cells are the
// texts the window shows, in the dialect of files/csv_writer.h.

#include <cstdint>
#include <string_view>

#include "bus/pages.h"
#include "files/output.h"
#include "plan/decimal_range.h"

namespace plan {

// The most rows one sweep writes.
inline constexpr std::int64_t kMaxSweepRows = 1'000'000;

// Writes the header and one row per value of the range, as each is computed: the value's text
// as the page's third input, the fields written (empty where the computation stopped before
// them), the status (ok, missing, error) and the message. False when writing fails.
bool writeSweep(const bus::PageDescription &page, std::string_view resistance,
                std::string_view capacitance, const DecimalRange &range, char separator,
                files::Output &out);

} // namespace plan
