// mbuscalc batch's line handling on any line with any ASCII separator (the low seven bits of
// the input's first byte, since mbuscalc only ever passes an ASCII one; the rest is the line).
//   - answerBatchLine never throws, and its answer is one line of valid UTF-8 holding a JSON
//     object whose status is ok, missing, error or invalid;
//   - the line read here independently with Qt's JSON parser: a request is answered with the
//     computation's own results under their keys in the order written, then the status, then
//     the message the error box shows ("Manque paramètres" for an empty text); anything else
//     is answered "invalid" with a reason;
//   - every result reads back with the separator and is never NAN or INF (fuzz_support.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include "bus/exceptions.h"
#include "bus/pages.h"
#include "cli/batch.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/recording_sink.h"

namespace {

struct Request {
    bool length = true;
    std::array<std::string, 3> texts;
};

// A request as the documented line format defines it: a JSON object with exactly "page"
// ("length" or "count") and the page's three keys, every value a string.
std::optional<Request> readRequest(std::string_view line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue page = object.value(QStringLiteral("page"));
    if (object.size() != 4 || !page.isString())
        return std::nullopt;
    Request request;
    if (page.toString() == QStringLiteral("count"))
        request.length = false;
    else if (page.toString() != QStringLiteral("length"))
        return std::nullopt;
    const std::array<QString, 3> keys{QStringLiteral("R"), QStringLiteral("C"),
                                      request.length ? QStringLiteral("N") : QStringLiteral("L")};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QJsonValue value = object.value(keys[i]);
        if (!value.isString())
            return std::nullopt;
        request.texts[i] = value.toString().toStdString();
    }
    return request;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t point = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07u;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0Fu;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            point = (point << 6) | (next & 0x3Fu);
        }
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        if (overlong || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

std::string toUtf8(const QJsonValue &value)
{
    return value.toString().toStdString();
}

// Where "key": first stands in the answer; results come first and hold only number texts,
// so the first occurrence is the key itself.
std::size_t positionOf(const std::string &answer, std::string_view key)
{
    return answer.find("\"" + std::string(key) + "\":");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = static_cast<char>(data[0] & 0x7F);
    const std::string_view line(reinterpret_cast<const char *>(data) + 1, size - 1);

    const std::string answer = cli::answerBatchLine(line, separator);
    fuzz::require(isValidUtf8(answer), "the answer is valid UTF-8", fuzz::printable(answer));
    fuzz::require(answer.find('\n') == answer.npos, "the answer is one line",
                  fuzz::printable(answer));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(answer.data(), static_cast<qsizetype>(answer.size())), &error);
    fuzz::require(error.error == QJsonParseError::NoError && document.isObject(),
                  "the answer is a JSON object", fuzz::printable(answer));
    const QJsonObject object = document.object();
    const std::string status = toUtf8(object.value(QStringLiteral("status")));
    const QJsonValue message = object.value(QStringLiteral("message"));

    const std::optional<Request> request = readRequest(line);
    if (!request) {
        fuzz::require(status == "invalid" && object.size() == 2 && message.isString() &&
                          !message.toString().isEmpty(),
                      "a line that is no request is answered invalid, with a reason",
                      fuzz::printable(line) + " -> " + fuzz::printable(answer));
        return 0;
    }

    // The computation run directly on the texts as read.
    const bus::Inputs inputs{request->texts[0], request->texts[1], request->texts[2]};
    testing_support::RecordingSink sink;
    std::string expectedStatus = "ok";
    std::string expectedMessage;
    if (bus::isMissing(inputs)) {
        expectedStatus = "missing";
        expectedMessage = bus::kMissingParameters;
    } else {
        try {
            if (request->length)
                bus::cableLength(inputs, separator, sink);
            else
                bus::meterCount(inputs, separator, sink);
        } catch (const bus::Exception &e) {
            expectedStatus = "error";
            expectedMessage = bus::withFinalPeriod(e.Message());
        }
    }
    const std::string detail = fuzz::printable(line) + " -> " + fuzz::printable(answer);
    fuzz::require(status == expectedStatus, "the status is the computation's", detail);
    fuzz::require(expectedStatus == "ok" ? !object.contains(QStringLiteral("message"))
                                         : toUtf8(message) == expectedMessage,
                  "the message is the one the error box shows", detail);
    const auto extra = expectedStatus == "ok" ? 1 : 2;
    fuzz::require(object.size() == static_cast<qsizetype>(sink.writes.size()) + extra,
                  "the answer holds the results written and nothing else", detail);

    std::size_t previous = 0;
    for (const auto &[field, text] : sink.writes) {
        const std::string_view key = bus::resultField(field).key;
        const QJsonValue value =
            object.value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        fuzz::require(toUtf8(value) == text, "each result under its key", detail);
        fuzz::checkResultText(text, separator);
        const std::size_t at = positionOf(answer, key);
        fuzz::require(at != answer.npos && at >= previous, "results in the order written", detail);
        previous = at;
    }
    fuzz::require(positionOf(answer, "status") >= previous, "the status after the results", detail);
    return 0;
}
