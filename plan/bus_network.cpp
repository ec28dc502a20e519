/*
 * Turns one bus's rows into a BusJudgement and a failed judgement into text. judgeBus first reads
 * and checks the rows in a fixed order: figures, names, master_ul, master, parents, then circles.
 * The first problem found is returned with everything else left unset. It then builds the walk
 * from the master as flat child lists and fills `judgement.order`. A reverse pass over that order
 * sums the meters upward, and a forward pass computes currents and drops downward. Capacitance and
 * each rate's verdict follow. busErrorText turns a BusError into an English or German sentence
 * that names the row's file line.
 */
#include "plan/bus_network.h"

#include <limits>
#include <unordered_map>

#include "bus/conversions.h"
#include "bus/exceptions.h"

namespace plan {

namespace {

using bus::Extended;

constexpr Extended kSupplyVolts = bus::kSupplyVolts;
// Sentinel in `parents` for a row without a parent, that is, a row at the master.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A row's figures as read in step 1.
struct Figures {
    Extended r = 0, c = 0, l = 0;
    std::int32_t n = 0;
};

BusError problemAt(BusProblem problem, std::size_t row)
{
    BusError error;
    error.problem = problem;
    error.row = row;
    return error;
}

// Step 1 for one row, and the checks of its values; nullopt and the error where it fails.
std::optional<Figures> readFigures(const BusRow &row, std::size_t index, char separator,
                                   std::optional<BusError> &error)
{
    // A reader's error wins over any figure check. The column stays empty so that busErrorText can
    // swap in the German reason.
    if (!row.rowError.empty()) {
        error = problemAt(BusProblem::UnreadableRow, index);
        error->message = row.rowError;
        return std::nullopt;
    }
    Figures figures;
    // Tracks the conversion in flight, so the catch can name the column whose text failed. The
    // columns are read in the order R, C, L, N.
    const char *column = "R";
    try {
        figures.r = bus::StrToFloat(row.resistance, separator);
        column = "C";
        figures.c = bus::StrToFloat(row.capacitance, separator);
        column = "L";
        figures.l = bus::StrToFloat(row.length, separator);
        column = "N";
        figures.n = bus::StrToInt(row.meters);
    } catch (bus::Exception &e) {
        error = problemAt(BusProblem::UnreadableRow, index);
        error->column = column;
        error->message = e.TakeMessage();
        return std::nullopt;
    }
    // Negative zero is no value below zero.
    const std::pair<const char *, bool> negatives[] = {
        {"R", figures.r < 0}, {"C", figures.c < 0}, {"L", figures.l < 0}, {"N", figures.n < 0}};
    // Only the first negative column, in the order R, C, L, N, is reported. A value of -0.0
    // compares equal to 0, so it passes.
    for (const auto &[name, negative] : negatives) {
        if (negative) {
            error = problemAt(BusProblem::Negative, index);
            error->column = name;
            return std::nullopt;
        }
    }
    return figures;
}

// The first row on the circle that the parents of start run into: the circle's row first in
// the file's order.
std::size_t firstOnCircle(const std::vector<std::size_t> &parents, std::size_t start)
{
    // Every row here is unreached from the master, so its parents never end: they go round.
    std::vector<bool> seen(parents.size(), false);
    std::size_t at = start;
    // The start row is unreached, so its parent chain never hits kNone. The first row seen twice
    // therefore lies on the circle. For example, with A→B, B→C and C→B, starting at A, the walk
    // stops at B.
    while (!seen[at]) {
        seen[at] = true;
        at = parents[at];
    }
    std::size_t first = at;
    // Goes once round the circle from `at` and keeps the smallest index. In the example above, the
    // circle holds B and C, and the earlier of the two in the file is reported.
    for (std::size_t on = parents[at]; on != at; on = parents[on])
        first = std::min(first, on);
    return first;
}

// The share of a budget left, step 9.
Extended shareLeft(Extended budget, Extended used)
{
    // A budget of 0 leaves no share, so a master of 0 unit loads counts as full and there is no
    // division by zero.
    if (budget == 0)
        return 0;
    return bus::divide(bus::subtract(budget, used), budget);
}

} // namespace

BusJudgement judgeBus(const std::vector<BusRow> &rows, char separator,
                      std::optional<std::int32_t> masterUnitLoads)
{
    BusJudgement judgement;
    const std::size_t count = rows.size();
    std::vector<Figures> figures(count);
    // Stops at the first row that fails. readFigures has already set `judgement.error`.
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<Figures> read = readFigures(rows[i], i, separator, judgement.error);
        if (!read)
            return judgement;
        figures[i] = *read;
    }

    std::unordered_map<std::string_view, std::size_t> byName;
    byName.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The keys are views into `rows[i].name`, valid while `rows` lives. On a duplicate,
        // `otherRow` is the row holding that name first.
        const auto [at, inserted] = byName.emplace(rows[i].name, i);
        if (!inserted) {
            judgement.error = problemAt(BusProblem::DuplicateName, i);
            judgement.error->otherRow = at->second;
            return judgement;
        }
    }

    std::optional<std::size_t> givesMaster;
    // The first row that gives a master_ul becomes the reference, and any later row with a
    // different value is an error. A row's value replaces the command's option for the whole bus.
    for (std::size_t i = 0; i < count; ++i) {
        if (!rows[i].masterUnitLoads)
            continue;
        if (!givesMaster) {
            givesMaster = i;
        } else if (*rows[i].masterUnitLoads != *rows[*givesMaster].masterUnitLoads) {
            judgement.error = problemAt(BusProblem::DifferentMasterUnitLoads, i);
            judgement.error->otherRow = *givesMaster;
            return judgement;
        }
    }
    judgement.masterUnitLoads = givesMaster ? rows[*givesMaster].masterUnitLoads : masterUnitLoads;

    // Every row's master text must equal row 0's; two empty texts are equal.
    for (std::size_t i = 1; i < count; ++i) {
        if (rows[i].master != rows[0].master) {
            judgement.error = problemAt(BusProblem::DifferentMaster, i);
            judgement.error->otherRow = 0;
            return judgement;
        }
    }

    std::vector<std::size_t> parents(count, kNone);
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].parent.empty())
            continue;
        const auto found = byName.find(rows[i].parent);
        if (found == byName.end()) {
            judgement.error = problemAt(BusProblem::UnknownParent, i);
            return judgement;
        }
        parents[i] = found->second;
    }

    // The walk from the master: each row's children in the file's order, as a list of lists
    // laid out flat (children of row i at childIndex[firstChild[i] .. firstChild[i + 1])).
    std::vector<std::size_t> firstChild(count + 1, 0);
    // A counting sort. Each parent's child count lands at slot parent+1, and the prefix sum then
    // turns the counts into start offsets. With children 1 and 2 under row 0, `firstChild` becomes
    // {0,2,2,2}.
    for (std::size_t i = 0; i < count; ++i)
        if (parents[i] != kNone)
            ++firstChild[parents[i] + 1];
    for (std::size_t i = 0; i < count; ++i)
        firstChild[i + 1] += firstChild[i];
    std::vector<std::size_t> childIndex(firstChild[count]);
    {
        // Holds the next free slot per parent. Filling in row order keeps each parent's children
        // in the file's order.
        std::vector<std::size_t> next(firstChild.begin(), firstChild.end() - 1);
        for (std::size_t i = 0; i < count; ++i)
            if (parents[i] != kNone)
                childIndex[next[parents[i]]++] = i;
    }
    std::vector<std::size_t> &order = judgement.order;
    order.reserve(count);
    // Roots come first, in file order. The loop below extends `order` while reading it by index,
    // which gives a breadth-first walk in which every parent precedes its children.
    for (std::size_t i = 0; i < count; ++i)
        if (parents[i] == kNone)
            order.push_back(i);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t at = order[k];
        for (std::size_t c = firstChild[at]; c < firstChild[at + 1]; ++c)
            order.push_back(childIndex[c]);
    }
    // A row on a circle, or hanging below one, has no root above it, so the walk misses it. The
    // lowest unreached index starts the circle search.
    if (order.size() != count) {
        // A row the walk never reached hangs on a circle of parents.
        std::vector<bool> reached(count, false);
        for (const std::size_t i : order)
            reached[i] = true;
        std::size_t first = 0;
        while (reached[first])
            ++first;
        judgement.error = problemAt(BusProblem::Circle, firstOnCircle(parents, first));
        return judgement;
    }
    // Reached only after every check, so a single row with a problem still reports that problem.
    // Zero rows are lone as well.
    if (count <= 1) {
        judgement.lone = true;
        return judgement;
    }

    std::vector<BusSegment> &segments = judgement.segments;
    segments.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        segments[i].meters = figures[i].n;
        segments[i].metersThrough = figures[i].n;
        if (parents[i] != kNone)
            segments[i].parent = parents[i];
        judgement.meters += figures[i].n;
    }
    // Step 2, from the leaves up: every child comes after its parent in the walk.
    for (std::size_t k = count; k-- > 0;) {
        const std::size_t at = order[k];
        if (parents[at] != kNone)
            segments[parents[at]].metersThrough += segments[at].metersThrough;
    }

    // The row whose figures are being worked on, for a result beyond the range.
    std::size_t working = 0;
    try {
        for (const std::size_t at : order) {
            working = at;
            BusSegment &segment = segments[at];
            const Figures &f = figures[at];
            // The meters beyond this segment, whose current passes all the way along its cable.
            const std::int64_t below = segment.metersThrough - f.n;
            // Steps 3 and 4.
            segment.current =
                bus::multiply(static_cast<Extended>(segment.metersThrough), bus::kAmpsPerMeter);
            const Extended currentBelow =
                bus::multiply(static_cast<Extended>(below), bus::kAmpsPerMeter);
            const Extended cable = bus::multiply(f.r, f.l);
            // Even spacing: Ast B, with 71 × 0,15 = 10,65 Ohm and 125 meters, gives 10,65 × (126 ×
            // 0,0015 ÷ 2 = 0,0945) = 1,006425 V.
            if (f.n == 0) {
                segment.drop = bus::multiply(cable, currentBelow);
            } else if (rows[at].distribution == Distribution::Even) {
                const Extended spaced = bus::add(f.n, 1);
                const Extended own = bus::multiply(spaced, bus::kAmpsPerMeter);
                const Extended half = bus::divide(own, 2);
                segment.drop = bus::multiply(cable, bus::add(currentBelow, half));
            } else {
                segment.drop = bus::multiply(cable, segment.current);
            }
            // Step 5.
            if (parents[at] == kNone) {
                segment.pathDrop = segment.drop;
            } else {
                const BusSegment &parent = segments[parents[at]];
                segment.depth = parent.depth + 1;
                segment.pathDrop = bus::add(parent.pathDrop, segment.drop);
            }
        }

        // Step 6, in the file's order.
        for (std::size_t i = 1; i < count; ++i)
            if (segments[i].pathDrop > segments[judgement.farthest].pathDrop)
                judgement.farthest = i;
        judgement.farthestDrop = segments[judgement.farthest].pathDrop;
        // A drop of exactly the supply voltage still holds, and the margin is then 0.
        judgement.supplyHolds = judgement.farthestDrop <= kSupplyVolts;
        judgement.marginV = bus::subtract(kSupplyVolts, judgement.farthestDrop);

        // Step 7.
        Extended capacitance = 0;
        // Runs in file order rather than walk order, so the rounding follows step 7. The meters' 1
        // nF each is added once, last.
        for (std::size_t i = 0; i < count; ++i) {
            working = i;
            capacitance = bus::add(capacitance, bus::multiply(figures[i].c, figures[i].l));
        }
        judgement.capacitanceNf = bus::add(capacitance, static_cast<Extended>(judgement.meters));

        // Steps 8 to 10.
        const std::optional<std::int32_t> master = judgement.masterUnitLoads;
        // With no master rule the check always holds. `marginMeters` may go negative, for example
        // 60 − 250 = −190.
        const bool masterHolds = !master || judgement.meters <= *master;
        if (master)
            judgement.marginMeters = *master - judgement.meters;
        const Extended supplyShare = shareLeft(kSupplyVolts, judgement.farthestDrop);
        const Extended masterShare =
            master ? shareLeft(*master, static_cast<Extended>(judgement.meters)) : 0;
        // The first failing rule is the limit. Where none fails, the strict `<` sends ties to the
        // earlier rule. At 300 Bits/s, supply 6,015625 ÷ 16 ≈ 0,376 is less than capacitance (1000
        // − 316) ÷ 1000 = 0,684, so the limit is Supply.
        for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
            const bus::Rate &rate = bus::kRates[r];
            BusRate &at = judgement.rates[r];
            at.rate = &rate;
            const Extended budget = static_cast<Extended>(rate.budgetNf);
            at.marginNf = bus::subtract(budget, judgement.capacitanceNf);
            const bool capacitanceHolds = judgement.capacitanceNf <= budget;
            at.works = judgement.supplyHolds && capacitanceHolds && masterHolds;
            if (!judgement.supplyHolds) {
                at.limit = Limit::Supply;
            } else if (!capacitanceHolds) {
                at.limit = Limit::Capacitance;
            } else if (!masterHolds) {
                at.limit = Limit::Master;
            } else {
                at.limit = Limit::Supply;
                Extended least = supplyShare;
                const Extended capacitanceShare = shareLeft(budget, judgement.capacitanceNf);
                if (capacitanceShare < least) {
                    at.limit = Limit::Capacitance;
                    least = capacitanceShare;
                }
                if (master && masterShare < least)
                    at.limit = Limit::Master;
            }
            // Each working rate overwrites the previous one, leaving the last working rate in
            // `bus::kRates` order.
            if (at.works)
                judgement.highestRate = &rate;
        }
    } catch (bus::Exception &e) {
        // The error is built before the reset, since `judgement = {}` discards every partial
        // figure along with `lone` and `order`. `working` names the row whose figures overflowed.
        BusError error = problemAt(BusProblem::Arithmetic, working);
        error.message = bus::withFinalPeriod(e.TakeMessage());
        judgement = {};
        judgement.error = std::move(error);
    }
    return judgement;
}

std::string busErrorText(const BusError &error, const std::vector<BusRow> &rows, Wording wording)
{
    const bool german = wording == Wording::German;
    // Names rows by their `line` in the file, not by their index in `rows`.
    const auto lineOf = [&](std::size_t row) {
        return (german ? "Zeile " : "line ") + std::to_string(rows[row].line);
    };
    const std::string line = lineOf(error.row);
    const BusRow &row = rows[error.row];
    switch (error.problem) {
    case BusProblem::UnreadableRow:
        // German uses the reader's German reason only when no column is set, meaning the reader
        // rejected the row. Conversion messages stay as they come, followed by the column in
        // parentheses.
        return line + (german ? " kann nicht gelesen werden: " : " cannot be read: ") +
               (german && error.column.empty() && !row.germanRowError.empty() ? row.germanRowError
                                                                              : error.message) +
               (error.column.empty() ? "" : " (" + error.column + ")");
    case BusProblem::Negative:
        return line + ": " + error.column + (german ? " ist kleiner als null" : " is below zero");
    case BusProblem::DuplicateName:
        return line + (german ? ": das Segment '" : ": the segment '") + row.name +
               (german ? "' steht zweimal (" : "' stands twice (") + lineOf(error.otherRow) + ")";
    case BusProblem::DifferentMasterUnitLoads:
        return line + ": master_ul " +
               (german ? "weicht von " + lineOf(error.otherRow) + " ab"
                       : "differs from " + lineOf(error.otherRow));
    case BusProblem::DifferentMaster:
        return line + (german ? ": Master '" : ": master '") + row.master +
               (german ? "' weicht von '" : "' differs from '") + rows[error.otherRow].master +
               (german ? "' in " + lineOf(error.otherRow) + " ab"
                       : "' of " + lineOf(error.otherRow));
    case BusProblem::UnknownParent:
        return line + (german ? ": kein Segment '" : ": no segment '") + row.parent +
               (german ? "' im Bus" : "' in the bus");
    case BusProblem::Circle:
        return line +
               (german ? ": ihre Abzweige führen zu ihr zurück" : ": its parents lead back to it");
    // An arithmetic failure reads as the line followed by the stored message.
    case BusProblem::Arithmetic:
        break;
    }
    return line + ": " + error.message;
}

} // namespace plan
