#pragma once
// One computation as mbuscalc runs it: a page, its three input texts, and how it ended.

#include <string>
#include <string_view>

#include "bus/computations.h"

namespace cli {

enum class Page {
    Length, // "Berechnung der Länge": R, C, N
    Count,  // "Berechnung der Zähleranzahl": R, C, L
};

enum class Status {
    Ok,      // every result written
    Missing, // an empty text: nothing computed
    Error,   // a failure part-way: the results before it written
};

// The status as the JSON and CSV outputs name it: "ok", "missing" or "error".
constexpr std::string_view statusName(Status status)
{
    switch (status) {
    case Status::Ok:
        return "ok";
    case Status::Missing:
        return "missing";
    case Status::Error:
        break;
    }
    return "error";
}

struct Outcome {
    Status status;
    std::string message; // "Manque paramètres", or the failure as the error box shows it
};

// Runs the page's computation the way its button does: an empty text is "Manque paramètres"
// and nothing is computed; otherwise each result goes to the sink as it is computed, and a
// failure ends the run with its message and the final period the error box adds.
//   runComputation(Page::Length, {"75", "0", "50"}, ',', sink)
//     -> sink gets Edit4 "2,844"; {Error, "Division par zéro en virgule flottante."}
Outcome runComputation(Page page, const bus::Inputs &inputs, char separator, bus::ResultSink &sink);

} // namespace cli
