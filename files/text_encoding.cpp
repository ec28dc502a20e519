#include "files/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <iconv.h>

#include "files/utf8.h"

namespace files {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// iconv's name of an encoding: the name we give it (glibc's iconv takes names in any case),
// a literal and so ended by a NUL.
const char *iconvName(Encoding encoding)
{
    return encodingName(encoding).data();
}

// The bytes of one unit of text that iconv could not take: skipped as one ill-formed byte.
std::size_t unitBytes(Encoding encoding)
{
    return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be ? 2 : 1;
}

} // namespace

std::string_view encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16Le:
        return "UTF-16LE";
    case Encoding::Utf16Be:
        return "UTF-16BE";
    case Encoding::Windows1252:
        return "Windows-1252";
    case Encoding::Utf8:
        break;
    }
    return "UTF-8";
}

std::optional<Encoding> encodingNamed(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lower == "utf-8" || lower == "utf8")
        return Encoding::Utf8;
    if (lower == "utf-16le")
        return Encoding::Utf16Le;
    if (lower == "utf-16be")
        return Encoding::Utf16Be;
    if (lower == "windows-1252" || lower == "cp1252")
        return Encoding::Windows1252;
    return std::nullopt;
}

std::size_t byteOrderMark(Encoding encoding, std::string_view head)
{
    switch (encoding) {
    case Encoding::Utf8:
        return head.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    case Encoding::Utf16Le:
        return head.starts_with(kUtf16LeBom) ? kUtf16LeBom.size() : 0;
    case Encoding::Utf16Be:
        return head.starts_with(kUtf16BeBom) ? kUtf16BeBom.size() : 0;
    case Encoding::Windows1252:
        break;
    }
    return 0;
}

EncodingGuess guessEncoding(std::string_view head, bool atEnd)
{
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be})
        if (const std::size_t bom = byteOrderMark(encoding, head); bom != 0)
            return {encoding, bom};
    head = head.substr(0, kGuessBytes);
    // A sequence cut by the end of what was looked at is no fault of the file.
    if (!atEnd) {
        std::size_t cut = head.size();
        for (std::size_t back = 1; back <= 3 && back <= head.size(); ++back) {
            const auto c = static_cast<unsigned char>(head[head.size() - back]);
            if (c >= 0xC0) {
                cut = head.size() - back;
                break;
            }
            if (c < 0x80)
                break;
        }
        head = head.substr(0, cut);
    }
    // One valid sequence of several bytes is UTF-8 beyond chance: a stray byte beside it is the
    // fault of its row, not a sign of another encoding.
    bool valid = true;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (static_cast<unsigned char>(head[i]) < 0x80)
            continue;
        const int length = utf8Sequence(head, i);
        if (length > 0)
            return {Encoding::Utf8, 0};
        valid = false;
        i += static_cast<std::size_t>(-length) - 1;
    }
    return {valid ? Encoding::Utf8 : Encoding::Windows1252, 0};
}

DecodingInput::DecodingInput(Input &source, Encoding encoding)
    : m_source(source), m_encoding(encoding), m_iconv(nullptr)
{
    if (encoding != Encoding::Utf8) {
        const iconv_t cd = ::iconv_open("UTF-8", iconvName(encoding));
        if (cd != reinterpret_cast<iconv_t>(-1))
            m_iconv = cd;
    }
}

DecodingInput::~DecodingInput()
{
    if (m_iconv != nullptr)
        ::iconv_close(static_cast<iconv_t>(m_iconv));
}

std::size_t DecodingInput::read(char *data, std::size_t size)
{
    if (m_encoding == Encoding::Utf8)
        return m_source.read(data, size);
    while (m_outPos == m_out.size()) {
        m_out.clear();
        m_outPos = 0;
        if (!fill())
            return 0;
    }
    const std::size_t count = std::min(size, m_out.size() - m_outPos);
    std::memcpy(data, m_out.data() + m_outPos, count);
    m_outPos += count;
    return count;
}

bool DecodingInput::fill()
{
    if (m_atEnd)
        return false;
    const std::size_t kept = m_in.size();
    m_in.resize(kept + (1 << 16));
    const std::size_t got = m_source.read(m_in.data() + kept, 1 << 16);
    m_in.resize(kept + got);
    if (got == 0)
        m_atEnd = true;
    if (m_iconv == nullptr) { // iconv lacks the encoding: nothing of it can be read
        m_out.append(m_in.size(), '\xFF');
        m_in.clear();
        return !m_out.empty();
    }
    const auto cd = static_cast<iconv_t>(m_iconv);
    // Each unit becomes at most 3 bytes of UTF-8 (a UTF-16 pair: 4 bytes for 4).
    m_out.resize(m_in.size() * 3 + 4);
    char *in = m_in.data();
    std::size_t inLeft = m_in.size();
    char *out = m_out.data();
    std::size_t outLeft = m_out.size();
    while (inLeft > 0) {
        if (::iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno == EINVAL && !m_atEnd)
            break; // a sequence the next block completes
        // Ill-formed (EILSEQ), or cut off by the end of the file (EINVAL).
        const std::size_t skip = std::min(inLeft, unitBytes(m_encoding));
        in += skip;
        inLeft -= skip;
        *out++ = '\xFF';
        --outLeft;
    }
    m_out.resize(m_out.size() - outLeft);
    m_in.erase(0, m_in.size() - inLeft);
    return !m_out.empty() || !m_atEnd;
}

} // namespace files
