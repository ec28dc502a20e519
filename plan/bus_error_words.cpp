/*
 * Words a BusError in German, prefixed with the bus name and the row's window line, with the
 * wording chosen by the problem; Arithmetic falls through to the computation's own message.
 */
#include "plan/bus_error_words.h"

namespace plan {

std::string germanBusErrorText(std::string_view busName, const BusError &error,
                               const std::vector<BusRow> &rows, std::string_view rowReason)
{
    // Uses the row's line number as the window shows it, not its index; error.row and otherRow
    // must be valid indices into rows.
    const auto lineOf = [&](std::size_t row) { return "Zeile " + std::to_string(rows[row].line); };
    const std::string bus = "Bus " + std::string(busName) + ": ";
    const std::string line = bus + lineOf(error.row);
    switch (error.problem) {
    case BusProblem::UnreadableRow:
        // Without a column the whole row could not be read, so the caller's reason stands; with a
        // column, the message names it.
        if (error.column.empty())
            return line + " ist nicht lesbar: " + std::string(rowReason);
        return line + " ist nicht lesbar: " + error.message + " (" + error.column + ")";
    case BusProblem::Negative:
        return line + ": " + error.column + " ist kleiner als null";
    case BusProblem::DuplicateName:
        return line + ": das Segment „" + rows[error.row].name + "“ steht zweimal (" +
               lineOf(error.otherRow) + ")";
    case BusProblem::DifferentMasterUnitLoads:
        return line + ": Master (Lasteinheiten) weicht von " + lineOf(error.otherRow) + " ab";
    case BusProblem::UnknownParent:
        return line + ": kein Segment „" + rows[error.row].parent + "“ im Bus";
    case BusProblem::Circle:
        return line + ": seine Abzweige führen auf es selbst zurück";
    case BusProblem::Arithmetic:
        break;
    }
    return line + ": " + error.message;
}

} // namespace plan
