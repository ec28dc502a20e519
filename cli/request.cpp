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
constexpr std::string_view kLengthPage = "length";
constexpr std::string_view kCountPage = "count";

// The input keys of a page, in the order the computation reads them.
constexpr std::array<std::string_view, 3> inputKeys(Page page)
{
    return page == Page::Length ? std::array<std::string_view, 3>{"R", "C", "N"}
                                : std::array<std::string_view, 3>{"R", "C", "L"};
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

} // namespace

std::optional<Request> parseOrdinaryRequest(std::string_view line)
{
    // Values by key: page, R, C, N, L.
    constexpr std::array<std::string_view, 5> kKeys{"page", "R", "C", "N", "L"};
    std::array<std::optional<std::string_view>, 5> values;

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
        while (slot < kKeys.size() && kKeys[slot] != *key)
            ++slot;
        if (slot == kKeys.size() || values[slot])
            return std::nullopt;
        values[slot] = *value;
    } while (in.take(','));
    if (!in.take('}') || !in.atEnd())
        return std::nullopt;

    if (!values[0] || !values[1] || !values[2])
        return std::nullopt;
    if (*values[0] == kLengthPage && values[3] && !values[4])
        return Request{Page::Length, std::string(*values[1]), std::string(*values[2]),
                       std::string(*values[3])};
    if (*values[0] == kCountPage && values[4] && !values[3])
        return Request{Page::Count, std::string(*values[1]), std::string(*values[2]),
                       std::string(*values[4])};
    return std::nullopt;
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
    const QString pageName = pageValue.toString();
    Page page;
    if (pageName == QLatin1StringView(kLengthPage))
        page = Page::Length;
    else if (pageName == QLatin1StringView(kCountPage))
        page = Page::Count;
    else
        return invalid("\"page\" is neither \"length\" nor \"count\"");

    const auto keys = inputKeys(page);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        bool known = key == QLatin1StringView(kPageKey);
        for (const std::string_view k : keys)
            known = known || key == QLatin1StringView(k);
        if (!known)
            return invalid("unexpected key " + quotedKey(key.toStdString()));
    }

    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QJsonValue value = object.value(QLatin1StringView(keys[i]));
        if (value.isUndefined())
            return invalid(quotedKey(keys[i]) + " is missing");
        if (!value.isString())
            return invalid(quotedKey(keys[i]) + " is not a string");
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
