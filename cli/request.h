#pragma once
// Reading one request line of `mbuscalc batch`:
//   {"page":"length","R":"75","C":"50","N":"50"}  or  {"page":"count","R":"75","C":"50","L":"2"}
// A request is a JSON object with exactly the key "page" (a page's name: "length" or "count")
// and the page's three input keys (bus/pages.h), every value a string. Anything else is not a
// request, and gets a reason.

#include <optional>
#include <string>
#include <string_view>

#include "bus/pages.h"

namespace cli {

struct Request {
    const bus::PageDescription *page;
    std::string resistance;  // "R"
    std::string capacitance; // "C"
    std::string third;       // "N" on the length page, "L" on the count page

    bus::Inputs inputs() const { return {resistance, capacitance, third}; }
    bool operator==(const Request &) const = default;
};

// A line read: the request, or why the line holds none.
struct ParsedLine {
    std::optional<Request> request;
    std::string invalidReason; // set when there is no request

    bool operator==(const ParsedLine &) const = default;
};

// Reads a line: the fast reader first, Qt's JSON parser for anything it leaves.
ParsedLine parseRequestLine(std::string_view line);

// The fast reader for the ordinary form: one flat object of printable-ASCII strings without
// escapes, JSON whitespace between tokens, keys in any order, forming a valid request. Returns
// nullopt for anything else (including every line that is not a request), leaving it to
// parseRequestLineWithQt; where it gives a request, that is the one the Qt reader gives.
//   parseOrdinaryRequest(R"({"page":"count","L":"2","R":"75","C":"50"})")
//     -> {&bus::kCountPage, "75", "50", "2"}
//   parseOrdinaryRequest(R"({"page":"count","R":"7\u0035","C":"50","L":"2"})") -> nullopt
//     (an escape: left to the Qt reader)
std::optional<Request> parseOrdinaryRequest(std::string_view line);

// The complete reader, on QJsonDocument: any line, with the reason where it is no request
// (not JSON, not an object, "page" missing or unknown, a key missing, unexpected or not a
// string). Values are decoded to UTF-8; a lone surrogate escape becomes "?" as Qt decodes it,
// and of a duplicated key the last value counts.
ParsedLine parseRequestLineWithQt(std::string_view line);

} // namespace cli
