// The encodings of plant files: the guess from a file's start, and the decoding to UTF-8 with
// what cannot be read marked, however the blocks fall.

#include <string>

#include <gtest/gtest.h>

#include "files/text_encoding.h"
#include "files/utf8.h"

namespace {

using files::Encoding;

// Checks the encoding guess, the encoding names, decoding to UTF-8 and UTF-8 validation.
// guessEncoding looks at a file's head, told whether that head reaches the file's end, and returns
// an encoding with the length of any byte order mark to skip. DecodingInput wraps another
// files::Input and hands out UTF-8. The tests feed it through TrickleInput a few bytes per read,
// so multi-byte units split across reads, and expect the same output at every step size.
TEST(TextEncoding, GuessFromTheStart)
{
    struct Case {
        const char *name;
        std::string head;
        bool atEnd;
        Encoding encoding;
        std::size_t bom;
    };
    // One byte short of kGuessBytes, so the byte appended next is the last one looked at. A cut
    // lead byte counts as UTF-8 only while the file goes on.
    const std::string longAscii(files::kGuessBytes - 1, 'a');
    const Case cases[] = {
        {"ASCII", "segment;R\n", true, Encoding::Utf8, 0},
        {"UTF-8", "Z\xC3\xA4hler", true, Encoding::Utf8, 0},
        {"UTF-8 with its mark", "\xEF\xBB\xBFZ", true, Encoding::Utf8, 3},
        {"UTF-16LE with its mark", std::string("\xFF\xFEs\0", 4), true, Encoding::Utf16Le, 2},
        {"UTF-16BE with its mark", std::string("\xFE\xFF\0s", 4), true, Encoding::Utf16Be, 2},
        {"Windows-1252", "Z\xE4hler", true, Encoding::Windows1252, 0},
        {"a sequence cut where the look ends", longAscii + "\xC3", false, Encoding::Utf8, 0},
        {"the same sequence cut by the file's end", longAscii + "\xC3", true, Encoding::Windows1252,
         0},
        {"beyond the first 64 KiB is not looked at", longAscii + "a\xE4", false, Encoding::Utf8, 0},
        {"an overlong form", "\xC0\xB5", true, Encoding::Windows1252, 0},
        // One valid sequence of several bytes outweighs any stray byte, before it or after.
        {"UTF-8 with a stray byte after", "Z\xC3\xA4hler\nZ\xE4hler", true, Encoding::Utf8, 0},
        {"UTF-8 with a stray byte before", "Z\xE4hler\nZ\xC3\xA4hler", true, Encoding::Utf8, 0},
        {"Windows-1252 whose bytes form no sequence", "Gr\xFC\xDF\xE9 \xC4\xD6", true,
         Encoding::Windows1252, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const files::EncodingGuess guess = files::guessEncoding(c.head, c.atEnd);
        EXPECT_EQ(guess.encoding, c.encoding);
        EXPECT_EQ(guess.bom, c.bom);
    }
}

TEST(TextEncoding, Names)
{
    EXPECT_EQ(files::encodingNamed("UTF-8"), Encoding::Utf8);
    EXPECT_EQ(files::encodingNamed("cp1252"), Encoding::Windows1252);
    EXPECT_EQ(files::encodingNamed("Windows-1252"), Encoding::Windows1252);
    EXPECT_EQ(files::encodingNamed("utf-16be"), Encoding::Utf16Be);
    EXPECT_EQ(files::encodingNamed("latin1"), std::nullopt);
    EXPECT_EQ(files::encodingName(Encoding::Utf16Le), "UTF-16LE");
}

// An input that hands out its text a few bytes at a time, so that sequences fall across blocks.
class TrickleInput final : public files::Input {
public:
    TrickleInput(std::string text, std::size_t step) : m_text(std::move(text)), m_step(step) {}
    std::size_t read(char *data, std::size_t size) override
    {
        // The least of the request, the step and what remains. It is 0 once the text is used up,
        // which ends the loop in decoded.
        const std::size_t n = std::min({size, m_step, m_text.size() - m_pos});
        m_text.copy(data, n, m_pos);
        m_pos += n;
        return n;
    }
    int error() const override { return 0; }

private:
    std::string m_text;
    std::size_t m_step;
    std::size_t m_pos = 0;
};

std::string decoded(const std::string &bytes, Encoding encoding, std::size_t step)
{
    TrickleInput source(bytes, step);
    files::DecodingInput input(source, encoding);
    std::string out;
    // A five-byte output block makes a four-byte UTF-8 result straddle reads on the output side as
    // well.
    char block[5];
    while (const std::size_t got = input.read(block, sizeof block))
        out.append(block, got);
    return out;
}

TEST(TextEncoding, DecodesToUtf8)
{
    struct Case {
        const char *name;
        std::string bytes;
        Encoding encoding;
        // 0xFF never occurs in well-formed UTF-8, so it can mark undecodable spots unambiguously.
        std::string utf8; // 0xFF where the bytes were no text
    };
    const Case cases[] = {
        {"Windows-1252's letters and its 0x80 to 0x9F", "Z\xE4hler \x80 \x84\x93\x9F",
         Encoding::Windows1252, "Z\xC3\xA4hler \xE2\x82\xAC \xE2\x80\x9E\xE2\x80\x9C\xC5\xB8"},
        {"the five bytes Windows-1252 leaves undefined",
         "a\x81\x8D\x8F\x90\x9D"
         "b",
         Encoding::Windows1252,
         "a\xFF\xFF\xFF\xFF\xFF"
         "b"},
        {"UTF-16LE", std::string("Z\0\xE4\0;\0\n\0", 8), Encoding::Utf16Le, "Z\xC3\xA4;\n"},
        {"UTF-16BE, a pair beyond the BMP", std::string("\0Z\xD8\x3D\xDE\x00", 6),
         Encoding::Utf16Be, "Z\xF0\x9F\x98\x80"},
        {"a lone surrogate",
         std::string("a\0\x00\xD8"
                     "b\0",
                     6),
         Encoding::Utf16Le,
         "a\xFF"
         "b"},
        {"an odd byte at the end", std::string("a\0b", 3), Encoding::Utf16Le, "a\xFF"},
        {"UTF-8 passes as it is, ill-formed or not", "Z\xC3\xA4 \xE4", Encoding::Utf8,
         "Z\xC3\xA4 \xE4"},
    };
    for (const Case &c : cases) {
        // A step of 1000 exceeds every input here, so that run hands out all the bytes in one
        // block.
        for (const std::size_t step : {1u, 2u, 3u, 1000u}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(step));
            EXPECT_EQ(decoded(c.bytes, c.encoding, step), c.utf8);
        }
    }
}

TEST(Utf8, WellFormedAndRepaired)
{
    EXPECT_TRUE(files::isUtf8("Z\xC3\xA4hler"));
    EXPECT_FALSE(files::isUtf8("Z\xE4hler"));
    EXPECT_FALSE(files::isUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_EQ(files::repairUtf8("Z\xE4hler"), "Z\xEF\xBF\xBDhler");
    // Each stray byte and each cut-off sequence becomes one U+FFFD: 0xFF gives one, and the
    // unfinished E2 82 at the end gives another.
    EXPECT_EQ(files::repairUtf8("a\xFF\xE2\x82"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
