#include "cli/request.h"

#include <array>
#include <cstddef>
#include <utility>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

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

// A cursor over the line for the ordinary form; every failure means "not ordinary".
class OrdinaryReader {
public:
    explicit OrdinaryReader(std::string_view line) : m_line(line) {}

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
    // A string of printable ASCII with no escape.
    std::optional<std::string_view> string()
    {
        if (!take('"'))
            return std::nullopt;
        const std::size_t start = m_pos;
        while (m_pos < m_line.size()) {
            const char c = m_line[m_pos];
            if (c == '"') {
                const std::string_view text = m_line.substr(start, m_pos - start);
                ++m_pos;
                return text;
            }
            if (c < 0x20 || c > 0x7E || c == '\\')
                return std::nullopt;
            ++m_pos;
        }
        return std::nullopt;
    }

private:
    static bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

// "page", then every input key of either page: R, C, N, L.
constexpr std::array<std::string_view, 5> kOrdinaryKeys{
    kPageKey, bus::kResistance.key, bus::kCapacitance.key, bus::kLengthPage.inputs[2].key,
    bus::kCountPage.inputs[2].key};

// Where each input of a page stands among kOrdinaryKeys.
constexpr std::array<std::size_t, 3> ordinarySlots(const bus::PageDescription &page)
{
    std::array<std::size_t, 3> positions{};
    for (std::size_t i = 0; i < positions.size(); ++i)
        while (kOrdinaryKeys[positions[i]] != page.inputs[i].key)
            ++positions[i];
    return positions;
}
constexpr auto kLengthSlots = ordinarySlots(bus::kLengthPage);
constexpr auto kCountSlots = ordinarySlots(bus::kCountPage);

} // namespace

std::optional<Request> parseOrdinaryRequest(std::string_view line)
{
    std::array<std::optional<std::string_view>, kOrdinaryKeys.size()> values;
    std::size_t given = 0;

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
        std::size_t slot = 0;
        while (slot < kOrdinaryKeys.size() && kOrdinaryKeys[slot] != *key)
            ++slot;
        if (slot == kOrdinaryKeys.size() || values[slot])
            return std::nullopt;
        values[slot] = *value;
        ++given;
    } while (in.take(','));
    if (!in.take('}') || !in.atEnd())
        return std::nullopt;

    const bus::PageDescription *page = values[0] ? bus::findPage(*values[0]) : nullptr;
    if (page == nullptr)
        return std::nullopt;
    // Exactly the page's three inputs beside "page", in the order the computation reads them.
    const auto &positions = page == &bus::kLengthPage ? kLengthSlots : kCountSlots;
    if (given != 4 || !values[positions[0]] || !values[positions[1]] || !values[positions[2]])
        return std::nullopt;
    return Request{page, std::string(*values[positions[0]]), std::string(*values[positions[1]]),
                   std::string(*values[positions[2]])};
}

ParsedLine parseRequestLineWithQt(std::string_view line)
{
    if (line.empty())
        return invalid("empty line");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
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

    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view key = page->inputs[i].key;
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined())
            return invalid(quotedKey(key) + " is missing");
        if (!value.isString())
            return invalid(quotedKey(key) + " is not a string");
        texts[i] = value.toString().toStdString();
    }
    return {Request{page, std::move(texts[0]), std::move(texts[1]), std::move(texts[2])}, {}};
}

ParsedLine parseRequestLine(std::string_view line)
{
    if (auto request = parseOrdinaryRequest(line))
        return {std::move(request), {}};
    return parseRequestLineWithQt(line);
}

} // namespace cli
