#pragma once
// Why a bus cannot be judged, in the German of the plant window and the form, beside the
// command line's English of plan::busErrorText (plan/bus_network.h), the row named by its line:
//   "Zeile 7 ist nicht lesbar: 'x' n'est pas une valeur en virgule flottante correcte (R)"
//   "Zeile 4: L ist kleiner als null", "Zeile 5: das Segment „Ast A“ steht zweimal (Zeile 3)",
//   "Zeile 6: master_ul weicht von Zeile 2 ab", "Zeile 7: kein Segment „Stam“ im Bus",
//   "Zeile 8: ihre Abzweige führen zu ihr zurück", "Zeile 9: Débordement en virgule flottante."
// The computations' messages stay French and the readers' reasons as they come.

#include <string>
#include <vector>

#include "plan/bus_network.h"

namespace plan {

std::string germanBusErrorText(const BusError &error, const std::vector<BusRow> &rows);

} // namespace plan
