/*
 * Builds the German text for a bus error, opening with the file line of the faulty row.
 */
#include "plan/bus_words.h"

namespace plan {

std::string germanBusErrorText(const BusError &error, const std::vector<BusRow> &rows)
{
    // lineOf uses the row's line in the file, so error.row and error.otherRow must be indexes into
    // rows.
    const auto lineOf = [&](std::size_t row) { return "Zeile " + std::to_string(rows[row].line); };
    const std::string line = lineOf(error.row);
    switch (error.problem) {
    case BusProblem::UnreadableRow:
        return line + " ist nicht lesbar: " + error.message +
               (error.column.empty() ? "" : " (" + error.column + ")");
    case BusProblem::Negative:
        return line + ": " + error.column + " ist kleiner als null";
    case BusProblem::DuplicateName:
        return line + ": das Segment „" + rows[error.row].name + "“ steht zweimal (" +
               lineOf(error.otherRow) + ")";
    case BusProblem::DifferentMasterUnitLoads:
        return line + ": master_ul weicht von " + lineOf(error.otherRow) + " ab";
    case BusProblem::UnknownParent:
        return line + ": kein Segment „" + rows[error.row].parent + "“ im Bus";
    case BusProblem::Circle:
        return line + ": ihre Abzweige führen zu ihr zurück";
    // Arithmetic leaves the switch and shares the tail, which prints the message as it came.
    case BusProblem::Arithmetic:
        break;
    }
    return line + ": " + error.message;
}

} // namespace plan
