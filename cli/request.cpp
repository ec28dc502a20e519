#include "cli/request.h"

#include <cstddef>
#include <utility>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include "bus/conversions.h"
#include "files/utf8.h"

namespace cli {

namespace {

constexpr std::string_view kPageKey = "page";

// Whether the page reads a text under that key.
bool isInputKey(const bus::PageDescription &page, std::string_view key)
{
    for (const bus::InputField &input : page.inputs)
        if (input.key == key)
            return true;
    return false;
}

std::string quotedKey(std::string_view key)
{
    std::string text;
    text.reserve(key.size() + 2);
    text += '"';
    text += key;
    text += '"';
    return text;
}

ParsedLine invalid(std::string reason)
{
    return {std::nullopt, std::move(reason)};
}

constexpr bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A string of the line, between its quotes: where it stands, and whether it needs decoding.
struct StringToken {
    std::size_t begin = 0; // after the opening quote
    std::size_t end = 0;   // at the closing quote
    bool escaped = false;
};

// Decodes a JSON string's content as Qt's reader does, writing at out (which may be where the
// source stands: the decoded text is never longer). A surrogate escape that is not the high
// half of a pair followed by its low half becomes '?', as Qt's UTF-8 form of such a string
// has it. The source must have passed OrdinaryReader::string().
char *decodeString(std::string_view source, char *out)
{
    const auto codeUnit = [&](std::size_t at) {
        char32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k)
            value = value << 4 | char32_t(bus::hexDigitValue(source[at + k]));
        return value;
    };
    for (std::size_t i = 0; i < source.size();) {
        if (source[i] != '\\') {
            *out++ = source[i++];
            continue;
        }
        const char kind = source[i + 1];
        if (kind != 'u') {
            switch (kind) {
            case 'b':
                *out++ = '\b';
                break;
            case 'f':
                *out++ = '\f';
                break;
            case 'n':
                *out++ = '\n';
                break;
            case 'r':
                *out++ = '\r';
                break;
            case 't':
                *out++ = '\t';
                break;
            default: // '"', '\\' and '/'
                *out++ = kind;
                break;
            }
            i += 2;
            continue;
        }
        char32_t code = codeUnit(i + 2);
        i += 6;
        if (isHighSurrogate(code) && i + 6 <= source.size() && source[i] == '\\' &&
            source[i + 1] == 'u' && isLowSurrogate(codeUnit(i + 2))) {
            code = 0x10000 + ((code - 0xD800) << 10) + (codeUnit(i + 2) - 0xDC00);
            i += 6;
        } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
            *out++ = '?';
            continue;
        }
        out = files::writeUtf8(out, code);
    }
    return out;
}

// A cursor over the line for the ordinary form; every failure means "not ordinary". Reading
// changes nothing: the strings are decoded once the whole line is known to be a request.
class OrdinaryReader {
public:
    explicit OrdinaryReader(std::span<char> line) : m_line(line.data(), line.size()) {}

    void skipWhitespace()
    {
        while (m_pos < m_line.size() && isWhitespace(m_line[m_pos]))
            ++m_pos;
    }
    bool take(char c)
    {
        skipWhitespace();
        if (m_pos == m_line.size() || m_line[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    bool atEnd()
    {
        skipWhitespace();
        return m_pos == m_line.size();
    }

    // A string that Qt's reader takes: its escapes known, its bytes well-formed UTF-8.
    std::optional<StringToken> string()
    {
        if (!take('"'))
            return std::nullopt;
        StringToken token;
        token.begin = m_pos;
        while (m_pos < m_line.size()) {
            const auto c = static_cast<unsigned char>(m_line[m_pos]);
            if (c == '"') {
                token.end = m_pos++;
                return token;
            }
            if (c == '\\') {
                token.escaped = true;
                if (!escape())
                    return std::nullopt;
                continue;
            }
            if (c >= 0x80) {
                const int length = files::utf8Sequence(m_line, m_pos);
                if (length < 0)
                    return std::nullopt;
                m_pos += static_cast<std::size_t>(length);
                continue;
            }
            ++m_pos;
        }
        return std::nullopt;
    }

private:
    static bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // An escape at m_pos (the backslash) that decodeString knows; moves past it.
    bool escape()
    {
        if (m_pos + 1 >= m_line.size())
            return false;
        const char kind = m_line[m_pos + 1];
        if (kind != 'u') {
            if (std::string_view("\"\\/bfnrt").find(kind) == std::string_view::npos)
                return false;
            m_pos += 2;
            return true;
        }
        if (m_pos + 6 > m_line.size())
            return false;
        for (std::size_t k = 2; k < 6; ++k)
            if (bus::hexDigitValue(m_line[m_pos + k]) < 0)
                return false;
        m_pos += 6;
        return true;
    }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

// A short string's decoded text, for keys and the page's name; nullopt where it is too long to
// be any of them.
std::optional<std::string_view> shortText(std::span<char> line, const StringToken &token,
                                          std::array<char, 32> &buffer)
{
    const std::string_view raw(line.data() + token.begin, token.end - token.begin);
    if (!token.escaped)
        return raw;
    if (raw.size() > buffer.size())
        return std::nullopt;
    return std::string_view(
        buffer.data(), static_cast<std::size_t>(decodeString(raw, buffer.data()) - buffer.data()));
}

// "page", then every input key of either page: R, C, N, L.
constexpr std::array<std::string_view, 5> kOrdinaryKeys{
    kPageKey, bus::kResistance.key, bus::kCapacitance.key, bus::kLengthPage.inputs[2].key,
    bus::kCountPage.inputs[2].key};

// Where each input of a page stands among kOrdinaryKeys.
constexpr std::array<std::size_t, 3> ordinaryPositions(const bus::PageDescription &page)
{
    std::array<std::size_t, 3> positions{};
    for (std::size_t i = 0; i < positions.size(); ++i)
        while (kOrdinaryKeys[positions[i]] != page.inputs[i].key)
            ++positions[i];
    return positions;
}
constexpr auto kLengthPositions = ordinaryPositions(bus::kLengthPage);
constexpr auto kCountPositions = ordinaryPositions(bus::kCountPage);

} // namespace

std::optional<Request> parseOrdinaryRequest(std::span<char> line)
{
    // Of a key given twice the last value counts, as for Qt's reader.
    std::array<std::optional<StringToken>, kOrdinaryKeys.size()> values;

    OrdinaryReader in(line);
    if (!in.take('{'))
        return std::nullopt;
    if (in.take('}'))
        return std::nullopt;
    do {
        const auto key = in.string();
        if (!key || !in.take(':'))
            return std::nullopt;
        const auto value = in.string();
        if (!value)
            return std::nullopt;
        std::array<char, 32> buffer;
        const auto name = shortText(line, *key, buffer);
        std::size_t slot = 0;
        while (name && slot < kOrdinaryKeys.size() && kOrdinaryKeys[slot] != *name)
            ++slot;
        if (!name || slot == kOrdinaryKeys.size())
            return std::nullopt;
        values[slot] = *value;
    } while (in.take(','));
    if (!in.take('}') || !in.atEnd() || !values[0])
        return std::nullopt;

    std::array<char, 32> buffer;
    const auto pageName = shortText(line, *values[0], buffer);
    const bus::PageDescription *page = pageName ? bus::findPage(*pageName) : nullptr;
    if (page == nullptr)
        return std::nullopt;
    // Exactly the page's three inputs beside "page", in the order the computation reads them.
    const auto &positions = page == &bus::kLengthPage ? kLengthPositions : kCountPositions;
    std::size_t given = 0;
    for (const auto &value : values)
        given += value ? 1 : 0;
    if (given != 4 || !values[positions[0]] || !values[positions[1]] || !values[positions[2]])
        return std::nullopt;
    Request request{page, {}};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const StringToken &token = *values[positions[i]];
        char *const start = line.data() + token.begin;
        const std::string_view raw(start, token.end - token.begin);
        request.texts[i] =
            token.escaped ? std::string_view(
                                start, static_cast<std::size_t>(decodeString(raw, start) - start))
                          : raw;
    }
    return request;
}

ParsedLine parseRequestLineWithQt(std::string_view line, RequestStorage &storage)
{
    if (line.empty())
        return invalid("empty line");
    QJsonParseError error;
    // The document reads the line where it stands: no copy of a long line.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(line.data(), static_cast<qsizetype>(line.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        return invalid("not valid JSON: " + error.errorString().toStdString() + " at offset " +
                       std::to_string(error.offset));
    }
    if (!document.isObject())
        return invalid("not a JSON object");
    const QJsonObject object = document.object();

    const QJsonValue pageValue = object.value(QLatin1StringView(kPageKey));
    if (pageValue.isUndefined())
        return invalid("\"page\" is missing");
    if (!pageValue.isString())
        return invalid("\"page\" is not a string");
    const bus::PageDescription *page = bus::findPage(pageValue.toString().toStdString());
    if (page == nullptr)
        return invalid("\"page\" is neither \"length\" nor \"count\"");

    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = it.key().toStdString();
        if (key != kPageKey && !isInputKey(*page, key))
            return invalid("unexpected key " + quotedKey(key));
    }

    for (const bus::InputField &input : page->inputs) {
        const QJsonValue value = object.value(QLatin1StringView(input.key));
        if (value.isUndefined())
            return invalid(quotedKey(input.key) + " is missing");
        if (!value.isString())
            return invalid(quotedKey(input.key) + " is not a string");
    }
    // Only a request has its texts converted: a long text of a line that is none never is.
    for (std::size_t i = 0; i < storage.size(); ++i)
        storage[i] = object.value(QLatin1StringView(page->inputs[i].key)).toString().toStdString();
    return {Request{page, {storage[0], storage[1], storage[2]}}, {}};
}

ParsedLine parseRequestLine(std::span<char> line, RequestStorage &storage)
{
    if (auto request = parseOrdinaryRequest(line))
        return {std::move(request), {}};
    return parseRequestLineWithQt(std::string_view(line.data(), line.size()), storage);
}

} // namespace cli
