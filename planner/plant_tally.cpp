/*
 * Reduces each judged segment to a RowStanding and keeps, per rate, how many segments fail there.
 * add and remove change the counters by one row's standing, so the highest and next rates are read
 * off the counts without a pass over the plant. remove expects the standing that add was given for
 * the same row.
 */
#include "planner/plant_tally.h"

namespace planner {

RowStanding standingOf(const plan::JudgedSegment &judged)
{
    RowStanding row;
    row.judged = judged.status == bus::Status::Ok;
    row.hasRate = judged.verdict.highestRate != nullptr;
    // An unjudged row works at no rate, so it counts as failing at each.
    for (std::size_t r = 0; r < bus::kRates.size(); ++r)
        row.works[r] = row.judged && judged.verdict.rates[r].works;
    return row;
}

void PlantTally::add(const RowStanding &row)
{
    ++m_segments;
    m_judged += row.judged ? 1 : 0;
    m_withoutRate += row.hasRate ? 0 : 1;
    for (std::size_t r = 0; r < m_failingAt.size(); ++r)
        m_failingAt[r] += row.works[r] ? 0 : 1;
}

void PlantTally::remove(const RowStanding &row)
{
    --m_segments;
    m_judged -= row.judged ? 1 : 0;
    m_withoutRate -= row.hasRate ? 0 : 1;
    for (std::size_t r = 0; r < m_failingAt.size(); ++r)
        m_failingAt[r] -= row.works[r] ? 0 : 1;
}

std::optional<std::size_t> PlantTally::highestIndex() const
{
    if (m_segments == 0)
        return std::nullopt;
    // The search runs downwards: failing counts {0, 0, 2} give index 1, the highest rate with none
    // failing. The next search then starts at index 2 and finds 2 failing there.
    for (std::size_t r = m_failingAt.size(); r-- > 0;)
        if (m_failingAt[r] == 0)
            return r;
    return std::nullopt;
}

std::optional<std::size_t> PlantTally::nextIndex() const
{
    const std::optional<std::size_t> highest = highestIndex();
    for (std::size_t r = highest ? *highest + 1 : 0; r < m_failingAt.size(); ++r)
        if (m_failingAt[r] != 0)
            return r;
    return std::nullopt;
}

const bus::Rate *PlantTally::highestRate() const
{
    const auto r = highestIndex();
    return r ? &bus::kRates[*r] : nullptr;
}

const bus::Rate *PlantTally::nextRate() const
{
    const auto r = nextIndex();
    return r ? &bus::kRates[*r] : nullptr;
}

std::size_t PlantTally::failingAtNext() const
{
    const auto r = nextIndex();
    return r ? m_failingAt[*r] : 0;
}

} // namespace planner
