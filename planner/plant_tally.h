#pragma once
// The plant's verdict kept as rows come, change and go: the answers of plan::PlantVerdict
// (plan/plant.h) from counts, so that an edit costs one row taken out and put back, never a
// pass over the plant. Its rule is PlantVerdict's, and the tests hold the two together:
//   highest rate  the highest rate at which every segment works (none without segments)
//   next rate     the lowest rate above it (above none: the lowest of all) at which a segment
//                 fails; the segments failing there are the ones to re-size

#include <array>
#include <cstddef>
#include <optional>

#include "bus/computations.h"
#include "plan/plant.h"

namespace planner {

// What one row counts for in the plant's verdict.
struct RowStanding {
    bool judged = false;         // the row's status is ok
    bool hasRate = false;        // it works at some rate
    std::array<bool, 3> works{}; // at each rate of bus::kRates: judged and works there

    bool operator==(const RowStanding &) const = default;
};

RowStanding standingOf(const plan::JudgedSegment &judged);

class PlantTally {
public:
    void add(const RowStanding &row);
    void remove(const RowStanding &row);

    // As plan::PlantVerdict::highestRate and nextRate: nullptr where there is none.
    const bus::Rate *highestRate() const;
    const bus::Rate *nextRate() const;
    // Where nextRate() stands in bus::kRates.
    std::optional<std::size_t> nextIndex() const;

    std::size_t segments() const { return m_segments; }
    // The segments whose status is ok.
    std::size_t judged() const { return m_judged; }
    // The segments that work at no rate or cannot be judged.
    std::size_t failing() const { return m_withoutRate; }
    // The segments that fail at nextRate(), 0 where there is none.
    std::size_t failingAtNext() const;

private:
    std::optional<std::size_t> highestIndex() const;

    std::size_t m_segments = 0;
    std::size_t m_judged = 0;
    std::size_t m_withoutRate = 0;
    std::array<std::size_t, 3> m_failingAt{};
};

} // namespace planner
