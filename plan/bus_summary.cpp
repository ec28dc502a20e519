/*
 * Turns bus rows into one summary table row per bus and writes that table's cells.
 * BusSummaries::add keeps one BusSummary per bus name, in the order the names first appear. The
 * first row of a bus fills its figures or its message, and every row adds to its segment count. A
 * constant table pairs each column's cell writer with its key, heading, kind and the answers it
 * belongs to. placeBusColumns filters that table by an answer mask, and busCells runs each placed
 * column's writer on a summary, in column order.
 */
#include "plan/bus_summary.h"

#include "plan/verdict_words.h"

namespace plan {

namespace {

// Each writer takes a summary and an index it ignores, and assigns its cell to out, so a reused
// string is overwritten rather than appended to.
void name(const BusSummary &b, std::size_t, std::string &out)
{
    out.assign(b.name);
}

void segments(const BusSummary &b, std::size_t, std::string &out)
{
    out.assign(std::to_string(b.segments));
}

// The member pointer picks which string of the bus's figures to copy, giving one writer for each
// figure column.
template <std::string BusCells::*figure>
void figureOf(const BusSummary &b, std::size_t, std::string &out)
{
    out.assign(b.figures.*figure);
}

void highestRate(const BusSummary &b, std::size_t, std::string &out)
{
    // With no highest rate the cell stays empty; otherwise rateKey is given the rate it points to.
    out.assign(b.highestRate != nullptr ? rateKey(*b.highestRate) : std::string());
}

void highestRateInWords(const BusSummary &b, std::size_t, std::string &out)
{
    // A judged bus passes its pointer even when it is nullptr; a bus that was not judged gets an
    // empty cell.
    out.assign(b.judged ? rateWords(b.highestRate) : std::string_view());
}

void limit(const BusSummary &b, std::size_t, std::string &out)
{
    // An unjudged summary keeps the default Limit::Supply, so the judged check keeps that default
    // out of the cell.
    out.assign(b.judged ? limitName(b.limit) : std::string_view());
}

void message(const BusSummary &b, std::size_t, std::string &out)
{
    out.assign(b.message);
}

using Kind = AnswerKind;
// Two rows of the table share the key highest_rate: one belongs only to kXlsx and one only to
// kText. A single answer therefore places just one of them.
constexpr unsigned kBoth = kText | kXlsx;
constexpr Presence kAlways = Presence::Always;

// clang-format off
constexpr BusColumn kBusColumns[] = {
    {"bus",             "Bus",                Kind::Text,        kAlways, kBoth, Repeat::Once, 0, name},
    {"segments",        "Segmente",           Kind::Number,      kAlways, kBoth, Repeat::Once, 0, segments},
    {"meters",          "Zähler",             Kind::Number,      kAlways, kBoth, Repeat::Once, 0, figureOf<&BusCells::meters>},
    {"farthest",        "Fernstes Segment",   Kind::Text,        kAlways, kBoth, Repeat::Once, 0, figureOf<&BusCells::farthest>},
    {"farthest_drop_v", "Abfall dort (V)",    Kind::Number,      kAlways, kBoth, Repeat::Once, 0, figureOf<&BusCells::dropV>},
    {"capacitance_nf",  "Kapazität (nF)",     Kind::Number,      kAlways, kBoth, Repeat::Once, 0, figureOf<&BusCells::capacitanceNf>},
    {"highest_rate",    "",                   Kind::HighestRate, kAlways, kXlsx, Repeat::Once, 0, highestRate},
    {"highest_rate",    "Höchste Rate",       Kind::HighestRate, kAlways, kText, Repeat::Once, 0, highestRateInWords},
    {"limit",           "Grenze",             Kind::Limit,       kAlways, kBoth, Repeat::Once, 0, limit},
    {"message",         "Meldung",            Kind::Message,     kAlways, kBoth, Repeat::Once, 0, message},
};
// clang-format on

} // namespace

std::span<const BusColumn> busColumns()
{
    return kBusColumns;
}

// The answer is a bit mask. kText or kXlsx each place 9 of the 10 columns, while kBoth would place
// both highest_rate columns. The pointers refer to the static table, so they stay valid.
std::vector<PlacedBusColumn> placeBusColumns(unsigned answer)
{
    std::vector<PlacedBusColumn> placed;
    for (const BusColumn &column : kBusColumns)
        if ((column.answers & answer) != 0)
            placed.push_back({&column, std::string(column.key), std::string(column.heading)});
    return placed;
}

std::vector<std::string> busCells(const BusSummary &bus,
                                  const std::vector<PlacedBusColumn> &columns)
{
    // The cells are sized first so each writer assigns into its own slot in column order.
    std::vector<std::string> cells(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].column->cell(bus, 0, cells[i]);
    return cells;
}

void BusSummaries::add(const JudgedSegment &judged)
{
    // A row without bus figures adds nothing, not even a segment.
    if (!judged.bus)
        return;
    // The index stored is the size before emplace_back, which is the new summary's position. An
    // index is kept rather than a pointer because m_buses may reallocate.
    const auto [at, added] = m_index.try_emplace(judged.segment.bus, m_buses.size());
    if (added) {
        BusSummary &summary = m_buses.emplace_back();
        summary.name = judged.segment.bus;
        // Only the first row of a bus decides whether it is judged and what it shows; later rows
        // only add to the count.
        summary.judged = judged.status == bus::Status::Ok;
        if (summary.judged) {
            summary.figures = *judged.bus;
            summary.highestRate = judged.verdict.highestRate;
            summary.limit = judged.verdict.shownRate().limit;
        } else {
            summary.message = judged.message;
        }
    }
    // Every row counts, the first included: three rows of bus "Nord" give one summary with
    // segments 3.
    ++m_buses[at->second].segments;
}

} // namespace plan
