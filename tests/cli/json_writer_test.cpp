// JSON strings from any bytes: escapes, well-formed UTF-8 kept, everything else U+FFFD.

#include <string>

#include <gtest/gtest.h>

#include "cli/json_writer.h"

namespace {

// Checks that appendJsonString turns any bytes into a quoted, escaped JSON string, and that
// JsonObjectWriter writes its members in the order they are given. Each expected string is
// compared byte for byte, so the table also fixes which bytes are escaped and which pass through
// unchanged. FFFD names the three bytes each replaced subpart is expected to turn into.
#define FFFD "\xEF\xBF\xBD"

TEST(JsonString, EscapesAndUtf8)
{
    struct Case {
        const char *name;
        std::string text;
        std::string json;
    };
    // The cut sequences show how the subparts are counted: "\xe2\x82z" expects one replacement and
    // then z, because the two cut bytes form one subpart. The overlong, surrogate and out-of-range
    // forms expect one replacement for each of their bytes. The quote case shows that a cut lead
    // byte does not swallow the character after it, which is still escaped.
    const Case cases[] = {
        {"plain", "2,844", R"("2,844")"},
        {"empty", "", R"("")"},
        {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"named escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"other control characters", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"DEL needs no escape", "\x7f", "\"\x7f\""},
        {"two, three and four bytes", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80",
         "\"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\""},
        {"the largest code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
        {"a stray continuation byte", "a\x80z", "\"a" FFFD "z\""},
        {"a byte that never occurs", "\xff", "\"" FFFD "\""},
        // Each maximal ill-formed subpart becomes one U+FFFD.
        {"an overlong two-byte form", "\xc0\xaf", "\"" FFFD FFFD "\""},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\"" FFFD FFFD FFFD "\""},
        {"a surrogate", "\xed\xa0\x80", "\"" FFFD FFFD FFFD "\""},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\"" FFFD FFFD FFFD FFFD "\""},
        {"a cut three-byte sequence", "\xe2\x82z", "\"" FFFD "z\""},
        {"a cut four-byte sequence at the end", "\xf0\x9f\x98", "\"" FFFD "\""},
        {"a lead byte before a quote", "\xc3\"", "\"" FFFD "\\\"\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // out starts empty for each case, because the result is appended to what the string
        // already holds and the whole string is compared.
        std::string out;
        cli::appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

TEST(JsonObject, MembersInOrder)
{
    std::string out;
    cli::JsonObjectWriter writer(out);
    // "b" is given before "a", so the expected text proves that members keep their call order and
    // are not sorted by key.
    writer.member("b", "1");
    writer.member("a", "2");
    writer.close();
    EXPECT_EQ(out, R"({"b":"1","a":"2"})");
}

} // namespace
