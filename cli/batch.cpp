#include "cli/batch.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "cli/json_writer.h"
#include "cli/request.h"

namespace cli {

void BatchAnswerer::append(std::string_view line, std::string &out)
{
    const ParsedLine parsed = parseRequestLine(line);
    if (!parsed.request) {
        JsonObjectWriter writer(out);
        writer.member("status", "invalid");
        writer.member("message", parsed.invalidReason);
        writer.close();
        return;
    }
    m_answer.run(*parsed.request->page, parsed.request->inputs(), m_separator);
    appendAnswerObject(m_answer, out);
}

void appendAnswerObject(const plan::PageAnswer &answer, std::string &out)
{
    JsonObjectWriter writer(out);
    for (std::size_t i = 0; i < answer.written(); ++i)
        writer.member(answer.page().results[i].key, answer.text(i));
    const bus::Outcome &outcome = answer.outcome();
    writer.member("status", bus::statusName(outcome.status));
    if (outcome.status != bus::Status::Ok)
        writer.member("message", outcome.message);
    writer.close();
}

std::string answerBatchLine(std::string_view line, char separator)
{
    std::string out;
    BatchAnswerer(separator).append(line, out);
    return out;
}

bool runBatch(int inFd, plan::Output &output, char separator)
{
    constexpr std::size_t kReadSize = 256 * 1024;
    constexpr std::size_t kFlushSize = 256 * 1024;
    std::vector<char> buffer(kReadSize);
    std::string partial; // the start of a line that the last read cut
    std::string out;
    out.reserve(kFlushSize + 4096);
    BatchAnswerer answerer(separator);

    const auto respond = [&](std::string_view line) {
        answerer.append(line, out);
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
                respond(chunk.substr(0, length));
            } else {
                partial += chunk.substr(0, length);
                respond(partial);
                partial.clear();
            }
            chunk.remove_prefix(length + 1);
            if (out.size() >= kFlushSize) {
                if (!output.write(out))
                    return false;
                out.clear();
            }
        }
        // Everything read so far is answered before the next read may wait.
        if (!output.write(out))
            return false;
        out.clear();
    }
    if (!partial.empty())
        respond(partial);
    return output.write(out);
}

} // namespace cli
