/*
 * Escapes arbitrary bytes into JSON string literals and builds objects of string members.
 * appendJsonString copies runs of plain ASCII in bulk and passes well-formed UTF-8 through. It
 * replaces ill-formed bytes with U+FFFD and escapes quotes, backslashes and control characters.
 * JsonObjectWriter adds the commas between members, building short plain members on the stack and
 * passing the rest to appendJsonString.
 */
#include "cli/json_writer.h"

#include "files/utf8.h"

#include <algorithm>
#include <cstddef>

namespace cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

constexpr char kHex[] = "0123456789abcdef";

// Whether a text goes into a JSON string as it is: printable ASCII other than '"' and '\\'.
bool isPlain(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\')
            return false;
    }
    return true;
}

} // namespace

void appendJsonString(std::string &out, std::string_view text, files::Output *spill)
{
    constexpr std::size_t kSpillAt = 1 << 16;
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // The check comes before each run, so out can pass 64 KiB by at most one 64 KiB run and
        // one escape before it is flushed.
        if (spill != nullptr && out.size() >= kSpillAt) {
            spill->write(out);
            out.clear();
        }
        // Copy the longest run that needs nothing done to it in one step (at most a block).
        std::size_t run = i;
        const std::size_t runEnd = std::min(text.size(), i + kSpillAt);
        while (run < runEnd) {
            const auto c = static_cast<unsigned char>(text[run]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                break;
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        // Reaching runEnd means the text ended or the 64 KiB cap was hit; either way there is no
        // special byte at i, so the loop goes back to the spill check.
        if (i == runEnd)
            continue;

        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // A positive length is a well-formed sequence copied as it is. A negative one is minus
            // the length of the ill-formed part, which is skipped and replaced by a single U+FFFD.
            const int length = files::utf8Sequence(text, i);
            if (length > 0) {
                out.append(text.data() + i, static_cast<std::size_t>(length));
                i += static_cast<std::size_t>(length);
            } else {
                out += kReplacement;
                i += static_cast<std::size_t>(-length);
            }
            continue;
        }
        out += '\\';
        switch (c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            break;
        }
        ++i;
    }
    out += '"';
}

void JsonObjectWriter::member(std::string_view key, std::string_view value)
{
    // Most members are short printable texts: ,"key":"value" is then put together on the stack
    // and appended in one piece.
    constexpr std::size_t kPiece = 64;
    // piece holds key and value plus at most six punctuation bytes: a comma, four quotes and a
    // colon. The size test therefore keeps both copies within the buffer.
    if (key.size() + value.size() <= kPiece && isPlain(value)) {
        char piece[kPiece + 6];
        char *at = piece;
        if (!m_first)
            *at++ = ',';
        *at++ = '"';
        at = std::copy(key.begin(), key.end(), at);
        *at++ = '"';
        *at++ = ':';
        *at++ = '"';
        at = std::copy(value.begin(), value.end(), at);
        *at++ = '"';
        m_out.append(piece, static_cast<std::size_t>(at - piece));
    } else {
        // Long or non-plain values take this path; the key is copied raw, so it must need no
        // escaping.
        if (!m_first)
            m_out += ',';
        m_out += '"';
        m_out += key;
        m_out += "\":";
        appendJsonString(m_out, value, m_spill);
    }
    m_first = false;
}

} // namespace cli
