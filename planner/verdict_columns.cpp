/*
 * Turns the plan's answer columns, as placed for the window, into VerdictColumns and moves the
 * highest rate and the message to the front. Each cell's heading and text come from the column's
 * own plan::SegmentColumn. Only margins are reworded for display, and verdictWorks reads the
 * judged segment directly to decide a cell's colour.
 */
#include "planner/verdict_columns.h"

#include <algorithm>
#include <cassert>

#include "plan/verdict_words.h"

namespace planner {

namespace {

// Any answer kind not listed here is treated as a message column.
VerdictColumn::Kind kindOf(plan::AnswerKind kind)
{
    using Kind = VerdictColumn::Kind;
    switch (kind) {
    case plan::AnswerKind::Works:
        return Kind::Works;
    case plan::AnswerKind::Limit:
        return Kind::Limit;
    case plan::AnswerKind::Margin:
        return Kind::Margin;
    case plan::AnswerKind::HighestRate:
        return Kind::HighestRate;
    case plan::AnswerKind::Figure:
        return Kind::Figure;
    case plan::AnswerKind::Deviation:
        return Kind::Deviation;
    default:
        return Kind::Message;
    }
}

} // namespace

std::vector<VerdictColumn> verdictColumns(bool commissioning)
{
    plan::PlanLayout layout;
    layout.commissioning = commissioning;
    std::vector<VerdictColumn> columns;
    // The position each placed column carries becomes the VerdictColumn's index into the rates,
    // the figures or the measured quantities.
    for (const plan::PlacedColumn &placed : plan::placeColumns(plan::kWindow, layout, {}))
        columns.push_back({kindOf(placed.column->kind), placed.at, placed.column});
    // The verdict in a word and its message stand right beside the inputs, so that a window of
    // the default size shows them with every optional input column; the answer's table keeps
    // them last.
    std::stable_partition(columns.begin(), columns.end(), [](const VerdictColumn &column) {
        // stable_partition keeps the order within each group, so the rates stay in the order the
        // plan placed them.
        return column.kind == VerdictColumn::Kind::HighestRate ||
               column.kind == VerdictColumn::Kind::Message;
    });
    // kMessageVerdict holds only if exactly one column precedes the message after the partition.
    assert(columns[kMessageVerdict].kind == VerdictColumn::Kind::Message);
    return columns;
}

std::string verdictHeading(const VerdictColumn &column)
{
    return plan::columnHeading(*column.column, column.index);
}

std::string verdictText(const plan::JudgedSegment &judged, const VerdictColumn &column)
{
    std::string text;
    column.column->cell(judged, column.index, text);
    return text;
}

std::string verdictShownText(const plan::JudgedSegment &judged, const VerdictColumn &column)
{
    if (column.kind == VerdictColumn::Kind::Margin)
        return plan::marginWords(judged, column.index, plan::Numbers::ForReaders);
    return verdictText(judged, column);
}

std::optional<bool> verdictWorks(const plan::JudgedSegment &judged, const VerdictColumn &column)
{
    switch (column.kind) {
    case VerdictColumn::Kind::Works:
        // A row that was not judged Ok shows "-" at each rate, so it gets neither colour.
        if (judged.status != bus::Status::Ok)
            return std::nullopt;
        return judged.verdict.rates[column.index].works;
    case VerdictColumn::Kind::HighestRate:
        // The row works at some rate exactly when a highest rate exists.
        return judged.verdict.highestRate != nullptr;
    case VerdictColumn::Kind::Deviation: {
        const plan::Comparison &comparison = judged.measured[column.index];
        // A measured value compared within its figure counts as working. One that could not be
        // read (a problem but no comparison) counts as failing. Nothing measured gives neither.
        if (comparison.deviates)
            return !*comparison.deviates;
        if (!comparison.problem.empty())
            return false;
        return std::nullopt;
    }
    case VerdictColumn::Kind::Message:
        // A message colours red only when the row failed to be judged; otherwise it stays
        // uncoloured.
        if (judged.status != bus::Status::Ok)
            return false;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace planner
