#pragma once
// Why a bus cannot be judged (plan/bus_network.h), in the German of the plant window and the
// form, the rows named by their line as the window numbers them:
//   "Bus Nord: Zeile 7: kein Segment „Stam“ im Bus"
//   "Bus Nord: Zeile 4: L ist kleiner als null"
//   "Bus Nord: Zeile 5: das Segment „Ast A“ steht zweimal (Zeile 3)"
//   "Bus Nord: Zeile 6: Master (Lasteinheiten) weicht von Zeile 2 ab"
//   "Bus Nord: Zeile 8: seine Abzweige führen auf es selbst zurück"
//   "Bus Nord: Zeile 3 ist nicht lesbar: Zeile 3 hat 2 Zellen, die Kopfzeile hat 5"
// A row that cannot be read gives its own reason as its own front end words it (rowReason: the
// reader's problem in German, plan/read_problem.h, or its master_ul or distribution note); a
// text that does not read, and a figure beyond the range, keep the computation's message.

#include <string>
#include <string_view>
#include <vector>

#include "plan/bus_network.h"

namespace plan {

std::string germanBusErrorText(std::string_view busName, const BusError &error,
                               const std::vector<BusRow> &rows, std::string_view rowReason);

} // namespace plan
