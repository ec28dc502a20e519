/*
 * Turns a judged bus into drawing data. It builds child lists and roots in row order and marks the
 * path from the farthest segment up to the master. It then walks the tree depth-first with an
 * explicit stack, giving each segment a lane, a column (its depth) and its texts. Finally it adds
 * summary lines: the farthest drop, the capacitance, the master's room when known, and the bus
 * verdict.
 */
#include "plan/bus_diagram.h"

#include <algorithm>
#include <limits>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "plan/verdict.h"

namespace plan {

namespace {

// Stands for "the parent is the master"; the largest size_t is never a valid row index.
constexpr std::size_t kMaster = std::numeric_limits<std::size_t>::max();

std::string volts(bus::Extended value, char separator)
{
    return bus::FloatToStr(value, separator) + " V";
}

} // namespace

BusDiagram busDiagram(std::string_view busName, const std::vector<BusRow> &rows,
                      const BusJudgement &judgement, char separator)
{
    BusDiagram diagram;
    diagram.title = "Bus " + std::string(busName);
    const std::size_t count = judgement.segments.size();

    // Children in the file's order; the master's are the segments that begin at it.
    std::vector<std::vector<std::size_t>> children(count);
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::size_t> parent = judgement.segments[i].parent;
        (parent ? children[*parent] : roots).push_back(i);
    }
    std::vector<bool> onPath(count, false);
    // The count check keeps judgement.farthest from being followed on an empty bus; the loop
    // climbs parents until it reaches a root.
    for (std::optional<std::size_t> at = judgement.farthest; at && count > 0;
         at = judgement.segments[*at].parent)
        onPath[*at] = true;

    const std::string busVerdict =
        judgement.highestRate
            ? "möglich bis " + std::string(judgement.highestRate->label)
            : "nicht möglich – " + std::string(limitName(judgement.shownRate().limit));

    // Depth first, each segment's children in the file's order, from a list of its own.
    std::vector<std::size_t> laneOf(count, 0);
    // Pushed in reverse so that popping from the back yields the roots in file order; the children
    // are pushed the same way below.
    std::vector<std::size_t> stack(roots.rbegin(), roots.rend());
    std::size_t lastLane = 0;
    while (!stack.empty()) {
        const std::size_t at = stack.back();
        stack.pop_back();
        const BusSegment &segment = judgement.segments[at];
        const std::size_t parent = segment.parent.value_or(kMaster);
        const std::vector<std::size_t> &siblings = parent == kMaster ? roots : children[parent];
        const std::size_t fromLane = parent == kMaster ? 0 : laneOf[parent];
        // Worked example: Stamm is the first root, so lane 0; Ast A is Stamm's first child, so
        // lane 0; Ast B gets ++lastLane = 1. Since lastLane only grows and each subtree is
        // finished before the next sibling is popped, a later sibling lies below everything
        // already drawn.
        laneOf[at] = siblings.front() == at ? fromLane : ++lastLane;
        for (auto child = children[at].rbegin(); child != children[at].rend(); ++child)
            stack.push_back(*child);

        const BusRow &row = rows[at];
        DiagramSegment &shown = diagram.segments.emplace_back();
        shown.row = at;
        shown.column = segment.depth;
        shown.lane = laneOf[at];
        shown.fromLane = fromLane;
        shown.atMaster = parent == kMaster;
        shown.farthest = onPath[at];
        shown.name = row.name;
        shown.cable = !row.cable.empty()
                          ? row.cable
                          : row.resistance + " Ohm/km, " + row.capacitance + " nF/km";
        shown.lengthAndMeters = row.length + " km, " + row.meters + " Zähler";
        shown.drop = volts(segment.pathDrop, separator);
        // A far-end drop beyond kSupplyVolts replaces the bus verdict with a supply message and
        // marks the segment as not working.
        const bool beyondSupply = segment.pathDrop > bus::kSupplyVolts;
        shown.works = judgement.highestRate != nullptr && !beyondSupply;
        shown.verdict = beyondSupply ? "Versorgung: " + shown.drop + " über 16 V" : busVerdict;
        diagram.columns = std::max(diagram.columns, segment.depth + 1);
    }
    // Zero lanes for an empty bus; otherwise the highest lane handed out plus one.
    diagram.lanes = count == 0 ? 0 : lastLane + 1;

    // An empty bus names no farthest segment instead of indexing rows.
    const std::string farthest = count == 0 ? std::string() : rows[judgement.farthest].name;
    diagram.figures.push_back("Am weitesten: " + farthest + ", " +
                              volts(judgement.farthestDrop, separator) + " (" +
                              marginWords(volts(judgement.marginV, separator)) + ")");
    diagram.figures.push_back("Kapazität: " + bus::FloatToStr(judgement.capacitanceNf, separator) +
                              " nF, " + std::to_string(judgement.meters) + " Zähler");
    // Expects marginMeters to be set whenever masterUnitLoads is, since both are dereferenced
    // together.
    if (judgement.masterUnitLoads)
        diagram.figures.push_back(
            "Master: " + masterRoomWords(*judgement.masterUnitLoads, *judgement.marginMeters));
    diagram.figures.push_back("Bus: " + busVerdict);
    return diagram;
}

} // namespace plan
