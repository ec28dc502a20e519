#pragma once
// The rows of the buses the judging and drawing tests build: each on 71 Ohm/km and 120 nF/km, and
// the worked example of the README (a 0,3 km trunk and two branches of 125 meters at its far end).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "plan/bus_network.h"

namespace bus_rows {

inline plan::BusRow row(std::size_t line, std::string name, std::string parent, std::string length,
                        std::string meters,
                        plan::Distribution distribution = plan::Distribution::End)
{
    plan::BusRow r;
    r.line = line;
    r.name = std::move(name);
    r.parent = std::move(parent);
    r.resistance = "71";
    r.capacitance = "120";
    r.length = std::move(length);
    r.meters = std::move(meters);
    r.distribution = distribution;
    return r;
}

// The same where the row's line plays no part (a diagram's rows).
inline plan::BusRow row(std::string name, std::string parent, std::string length,
                        std::string meters)
{
    return row(0, std::move(name), std::move(parent), std::move(length), std::move(meters));
}

// Lines 2 to 4 of the file; Ast B's meters at its far end or spread evenly.
inline std::vector<plan::BusRow> workedExample(plan::Distribution astB = plan::Distribution::End)
{
    return {row(2, "Stamm", "", "0,3", "0"), row(3, "Ast A", "Stamm", "0,1", "125"),
            row(4, "Ast B", "Stamm", "0,15", "125", astB)};
}

} // namespace bus_rows
