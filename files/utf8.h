#pragma once
// Well-formed UTF-8, as the JSON Lines of mbuscalc and the plant files read it: no overlong
// forms, no surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// The length of the well-formed sequence that starts at text[i] (2 to 4), or the length of its
// maximal ill-formed subpart as a negative number (-1 to -3), for a lead byte text[i] >= 0x80.
//   utf8Sequence("\xc3\xa4", 0) -> 2,  utf8Sequence("\xc0\xb5", 0) -> -1
int utf8Sequence(std::string_view text, std::size_t i);

// Writes the UTF-8 form of a code point that is no surrogate and at most U+10FFFF at out;
// returns where it ends. At most 4 bytes.
char *writeUtf8(char *out, char32_t codePoint);

// Whether text is well-formed UTF-8 throughout.
//   isUtf8("Z\xc3\xa4hler") -> true,  isUtf8("Z\xe4hler") -> false
bool isUtf8(std::string_view text);

// text with each maximal ill-formed subpart replaced by U+FFFD, as the JSON writer shows it.
//   repairUtf8("Z\xe4hler") -> "Z\xef\xbf\xbdhler"
std::string repairUtf8(std::string_view text);

} // namespace files
