#include "cli/json_writer.h"

#include <algorithm>
#include <cstddef>

namespace cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Length of the well-formed UTF-8 sequence at text[i] (2 to 4), or the length of its maximal
// ill-formed subpart as a negative number (-1 to -3), after the lead byte text[i] >= 0x80.
int utf8Sequence(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) -> unsigned {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    int length = 0;
    // The range of the second byte depends on the lead byte (no overlongs, no surrogates,
    // nothing above U+10FFFF); later bytes are 0x80..0xBF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned b = byte(static_cast<std::size_t>(k));
        const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!ok)
            return -k;
    }
    return length;
}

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

void appendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Copy the longest run that needs nothing done to it in one step.
        std::size_t run = i;
        while (run < text.size()) {
            const auto c = static_cast<unsigned char>(text[run]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                break;
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size())
            break;

        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const int length = utf8Sequence(text, i);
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
        if (!m_first)
            m_out += ',';
        m_out += '"';
        m_out += key;
        m_out += "\":";
        appendJsonString(m_out, value);
    }
    m_first = false;
}

} // namespace cli
