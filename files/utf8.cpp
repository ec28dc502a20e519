/*
 * Checks, writes and repairs UTF-8. utf8Sequence judges the one sequence at a lead byte. isUtf8
 * and repairUtf8 walk a text through it, stepping by the sequence's length, or on ill-formed input
 * by the length of the bad subpart. writeUtf8 encodes one code point and uses none of the rest.
 */
#include "files/utf8.h"

namespace files {

int utf8Sequence(std::string_view text, std::size_t i)
{
    // Bytes past the end read as 0, which lies outside 0x80..0xBF. A sequence cut by the end
    // therefore fails at its first missing byte instead of reading beyond the text.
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
        // E0 needs A0..BF as its second byte, which excludes overlong forms below U+0800. ED needs
        // 80..9F, which excludes the surrogates D800..DFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90..BF (no overlongs below U+10000); F4 needs 80..8F (nothing above U+10FFFF).
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // Continuation bytes, C0, C1, F5..FF and ASCII are each a one-byte subpart here. Callers
        // test for ASCII first.
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned b = byte(static_cast<std::size_t>(k));
        const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        // -k counts the lead and the good bytes before the bad one: for E2 82 41, k is 2 and the
        // result is -2, so 41 is looked at again on its own.
        if (!ok)
            return -k;
    }
    return length;
}

char *writeUtf8(char *out, char32_t codePoint)
{
    const auto put = [&](char32_t bits) { *out++ = static_cast<char>(bits); };
    // The range picks the length, e.g. U+00E4: 0xC0 | (0xE4 >> 6) is C3 and 0x80 | (0xE4 & 0x3F)
    // is A4.
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
    return out;
}

bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = utf8Sequence(text, i);
        if (length < 0)
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string repairUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        // ASCII counts as length 1 here because utf8Sequence would give -1 for it. A bad subpart
        // of any length becomes one U+FFFD.
        const int length = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : utf8Sequence(text, i);
        if (length > 0)
            out.append(text.substr(i, static_cast<std::size_t>(length)));
        else
            out += "\xEF\xBF\xBD";
        // The step is never 0, so the loop always advances.
        i += static_cast<std::size_t>(length > 0 ? length : -length);
    }
    return out;
}

} // namespace files
