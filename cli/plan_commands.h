#pragma once
// The planning commands of mbuscalc: sweep, chart and report. Their texts reach the core as
// typed fields do; every number they show is a result text of the core.

#include <optional>
#include <string>

#include <QString>

#include "cli/computation.h"
#include "cli/decimal_range.h"

namespace cli {

// Writes the sweep's CSV on standard output. Returns the exit status.
int runSweep(Page page, const std::string &resistance, const std::string &capacitance,
             const DecimalRange &range, char separator);

// Draws the chart for 1..metersMax meters into output (.svg or .png). Returns the exit status.
int runChart(const std::string &resistance, const std::string &capacitance, int metersMax,
             std::optional<int> marker, const QString &output, char separator);

// Writes the one-page report into output (.pdf). Returns the exit status.
int runReport(const std::string &resistance, const std::string &capacitance,
              const std::string &meters, const std::string &length, const QString &output,
              char separator);

} // namespace cli
