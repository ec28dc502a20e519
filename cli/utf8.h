#pragma once
// Well-formed UTF-8, as the JSON Lines of mbuscalc read and write it: no overlong forms, no
// surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <string_view>

namespace cli {

// The length of the well-formed sequence that starts at text[i] (2 to 4), or the length of its
// maximal ill-formed subpart as a negative number (-1 to -3), for a lead byte text[i] >= 0x80.
//   utf8Sequence("\xc3\xa4", 0) -> 2,  utf8Sequence("\xc0\xb5", 0) -> -1
int utf8Sequence(std::string_view text, std::size_t i);

// Writes the UTF-8 form of a code point that is no surrogate and at most U+10FFFF at out;
// returns where it ends. At most 4 bytes.
char *writeUtf8(char *out, char32_t codePoint);

} // namespace cli
