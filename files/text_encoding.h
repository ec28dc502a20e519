#pragma once
// The encodings a plant file may come in, as spreadsheets save their text: UTF-8 with or without
// a byte order mark, UTF-16 (little or big endian) with its byte order mark ("Unicode text"),
// and Windows-1252 (the default of a German Excel's CSV). Everything read is handed on as
// UTF-8; the conversions are glibc's iconv(3).
//
// The encoding is decided from the start of the file: its byte order mark, or else from the
// first 64 KiB: UTF-8 where they hold a valid sequence of several bytes or are valid UTF-8
// throughout, Windows-1252 where they hold bytes above 0x7F and none of them forms such a
// sequence. A byte that is no valid text
// in the encoding taken (a lone UTF-16 surrogate, one of the five bytes Windows-1252 leaves
// undefined) becomes the byte 0xFF in the UTF-8, which no UTF-8 holds, so that the row it
// stands in is found ill-formed (files/utf8.h, isUtf8); UTF-8 is passed on as it is.
//   guessEncoding("\xff\xfes\0") -> {Utf16Le, 2},  guessEncoding("Z\xe4hler") -> {Windows1252, 0},
//   guessEncoding("Z\xc3\xa4hler\nZ\xe4hler") -> {Utf8, 0} (its second line that row's error)

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/input.h"

namespace files {

enum class Encoding { Utf8, Utf16Le, Utf16Be, Windows1252 };

// "UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1252".
std::string_view encodingName(Encoding encoding);

// The encoding a user names (letters in any case): utf-8, utf-16le, utf-16be, windows-1252
// (also utf8, cp1252); nullopt for any other name.
std::optional<Encoding> encodingNamed(std::string_view name);

// How many bytes of the start of a file the guess looks at.
inline constexpr std::size_t kGuessBytes = 64 * 1024;

struct EncodingGuess {
    Encoding encoding = Encoding::Utf8;
    std::size_t bom = 0; // the length of its byte order mark at the start, 0 for none
};

// The encoding of a file from its first bytes (up to kGuessBytes of them; atEnd where they
// are the whole file, so that a sequence cut at their end is no sign of Windows-1252).
EncodingGuess guessEncoding(std::string_view head, bool atEnd = false);

// The length of encoding's byte order mark where head starts with it, 0 otherwise.
std::size_t byteOrderMark(Encoding encoding, std::string_view head);

// An input decoded to UTF-8 as it is read.
class DecodingInput final : public Input {
public:
    DecodingInput(Input &source, Encoding encoding);
    ~DecodingInput() override;
    DecodingInput(const DecodingInput &) = delete;
    DecodingInput &operator=(const DecodingInput &) = delete;

    std::size_t read(char *data, std::size_t size) override;
    int error() const override { return m_source.error(); }

private:
    bool fill(); // decodes the next block of the source into m_out; false at its end

    Input &m_source;
    Encoding m_encoding;
    void *m_iconv;     // iconv_t, or nullptr where bytes pass as they are
    std::string m_in;  // bytes of the source not yet decoded (an incomplete sequence)
    std::string m_out; // decoded bytes not yet read
    std::size_t m_outPos = 0;
    bool m_atEnd = false;
};

} // namespace files
