#pragma once
// Writing JSON objects of string members, fast and always valid UTF-8.

#include <string>
#include <string_view>

#include "files/output.h"

namespace cli {

// Appends text as a JSON string literal, quotes included. '"', '\' and the control characters
// U+0000 to U+001F are escaped ("\n", "\t", ..., otherwise "\u00XX"); well-formed UTF-8 passes
// as it is; every byte sequence that is not well-formed UTF-8 (stray continuation bytes,
// overlong forms, surrogates, code points above U+10FFFF, cut sequences) becomes U+FFFD, one
// per maximal ill-formed subpart. So the output is valid UTF-8 JSON whatever the text holds.
//   appendJsonString(out, "a\"b") appends "a\"b" with the quote escaped;
//   appendJsonString(out, "\xff") appends "\xEF\xBF\xBD" (U+FFFD) between quotes.
// With spill, whatever out holds goes to spill (and out is emptied) each time it passes 64 KiB
// on the way, so that a long text never stands in memory twice.
void appendJsonString(std::string &out, std::string_view text, files::Output *spill = nullptr);

// Builds one JSON object of string members, in the order they are added; with spill, as
// appendJsonString does.
//   JsonObjectWriter w(out); w.member("status", "ok"); w.close();  ->  {"status":"ok"}
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(std::string &out, files::Output *spill = nullptr)
        : m_out(out), m_spill(spill)
    {
        m_out += '{';
    }
    // key must be plain JSON-safe ASCII (the program's own keys); value may be any bytes.
    void member(std::string_view key, std::string_view value);
    void close() { m_out += '}'; }

private:
    std::string &m_out;
    files::Output *m_spill;
    bool m_first = true;
};

} // namespace cli
