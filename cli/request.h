#pragma once
// Reading one request line of `mbuscalc batch`:
//   {"page":"length","R":"75","C":"50","N":"50"}  or  {"page":"count","R":"75","C":"50","L":"2"}
// A request is a JSON object with exactly the key "page" (a page's name: "length" or "count")
// and the page's three input keys (bus/pages.h), every value a string. Anything else is not a
// request, and gets a reason.
//
// A line may be very long. The fast reader copies nothing: its texts are views into the line,
// decoded in place where they hold escapes; only lines it leaves to Qt's reader are parsed
// into a document, and without a copy of the line.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bus/pages.h"

namespace cli {

struct Request {
    const bus::PageDescription *page;
    // R, C, and N on the length page or L on the count page: views into the line or into the
    // reader's storage, valid while those are.
    std::array<std::string_view, 3> texts;

    bus::Inputs inputs() const { return {texts[0], texts[1], texts[2]}; }
    bool operator==(const Request &) const = default; // the same page and the same texts
};

// A line read: the request, or why the line holds none.
struct ParsedLine {
    std::optional<Request> request;
    std::string invalidReason; // set when there is no request

    bool operator==(const ParsedLine &) const = default;
};

// Where Qt's reader keeps the texts it decodes, from one line to the next.
using RequestStorage = std::array<std::string, 3>;

// Reads a line: the fast reader first, Qt's JSON parser for anything it leaves. The line's
// bytes may change (escapes decoded in place).
ParsedLine parseRequestLine(std::span<char> line, RequestStorage &storage);

// The fast reader: one flat object of strings (well-formed UTF-8, any escape), JSON whitespace
// between tokens, keys in any order, forming a valid request; of a key given twice the last
// value counts, and a surrogate escape that is no half of a pair becomes '?', as with Qt's
// reader. Returns nullopt for anything else (including every line that is not a request),
// leaving the line untouched for parseRequestLineWithQt; where it gives a request, that is the
// one the Qt reader gives, and the strings that held escapes are decoded in place, in the line.
//   parseOrdinaryRequest(R"({"page":"count","L":"2","R":"75","C":"50"})")
//     -> {&bus::kCountPage, "75", "50", "2"}
//   parseOrdinaryRequest(R"({"page":"count","R":"7\u0035","C":"50","L":"2"})")
//     -> {&bus::kCountPage, "75", "50", "2"}
//   parseOrdinaryRequest(R"({"page":"count","R":"75","C":"50"})") -> nullopt (no L)
std::optional<Request> parseOrdinaryRequest(std::span<char> line);

// The complete reader, on QJsonDocument: any line, with the reason where it is no request
// (not JSON, not an object, "page" missing or unknown, a key missing, unexpected or not a
// string). Values are decoded to UTF-8 into storage; a lone surrogate escape becomes "?" as Qt
// decodes it, and of a duplicated key the last value counts.
ParsedLine parseRequestLineWithQt(std::string_view line, RequestStorage &storage);

} // namespace cli
