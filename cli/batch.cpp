#include "cli/batch.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "cli/fields.h"
#include "cli/json_writer.h"
#include "cli/request.h"

namespace cli {

namespace {

// Adds each result to the answer object under its key as it is written.
class JsonSink final : public bus::ResultSink {
public:
    explicit JsonSink(JsonObjectWriter &writer) : m_writer(writer) {}
    void write(bus::Field field, std::string_view text) override
    {
        m_writer.member(namesOf(field).key, text);
    }

private:
    JsonObjectWriter &m_writer;
};

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

Status appendComputationAnswer(Page page, const bus::Inputs &inputs, char separator,
                               std::string &out)
{
    JsonObjectWriter writer(out);
    JsonSink sink(writer);
    const Outcome outcome = runComputation(page, inputs, separator, sink);
    writer.member("status", statusName(outcome.status));
    if (outcome.status != Status::Ok)
        writer.member("message", outcome.message);
    writer.close();
    return outcome.status;
}

void appendBatchAnswer(std::string_view line, char separator, std::string &out)
{
    const ParsedLine parsed = parseRequestLine(line);
    if (!parsed.request) {
        JsonObjectWriter writer(out);
        writer.member("status", "invalid");
        writer.member("message", parsed.invalidReason);
        writer.close();
        return;
    }
    appendComputationAnswer(parsed.request->page, parsed.request->inputs(), separator, out);
}

std::string answerBatchLine(std::string_view line, char separator)
{
    std::string out;
    appendBatchAnswer(line, separator, out);
    return out;
}

bool runBatch(int inFd, int outFd, char separator)
{
    constexpr std::size_t kReadSize = 256 * 1024;
    constexpr std::size_t kFlushSize = 256 * 1024;
    std::vector<char> buffer(kReadSize);
    std::string partial; // the start of a line that the last read cut
    std::string out;
    out.reserve(kFlushSize + 4096);

    const auto answer = [&](std::string_view line) {
        appendBatchAnswer(line, separator, out);
        out += '\n';
    };
    for (;;) {
        const ssize_t got = ::read(inFd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
        while (!chunk.empty()) {
            const void *found = std::memchr(chunk.data(), '\n', chunk.size());
            if (found == nullptr) {
                partial += chunk;
                break;
            }
            const auto length =
                static_cast<std::size_t>(static_cast<const char *>(found) - chunk.data());
            if (partial.empty()) {
                answer(chunk.substr(0, length));
            } else {
                partial += chunk.substr(0, length);
                answer(partial);
                partial.clear();
            }
            chunk.remove_prefix(length + 1);
            if (out.size() >= kFlushSize) {
                if (!writeAll(outFd, out))
                    return false;
                out.clear();
            }
        }
        // Everything read so far is answered before the next read may wait.
        if (!writeAll(outFd, out))
            return false;
        out.clear();
    }
    if (!partial.empty())
        answer(partial);
    return writeAll(outFd, out);
}

} // namespace cli
