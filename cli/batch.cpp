/*
 * Answers JSON request lines. BatchAnswerer parses a line into storage it keeps, runs the page
 * into a reused PageAnswer and writes the answer object. runBatch feeds it lines and writes the
 * answers out in blocks.
 */
#include "cli/batch.h"

#include <cerrno>

#include "cli/json_writer.h"
#include "cli/line_reader.h"

namespace cli {

void BatchAnswerer::append(std::span<char> line, std::string &out)
{
    const ParsedLine parsed = parseRequestLine(line, m_storage);
    if (!parsed.request) {
        JsonObjectWriter writer(out, m_spill);
        writer.member("status", "invalid");
        writer.member("message", parsed.invalidReason);
        writer.close();
        return;
    }
    m_answer.run(*parsed.request->page, parsed.request->inputs(), m_separator);
    appendAnswerObject(m_answer, out, m_spill);
}

void appendAnswerObject(const plan::PageAnswer &answer, std::string &out, files::Output *spill)
{
    JsonObjectWriter writer(out, spill);
    // Only the first written() results appear, in the page's order, so a failure after the first
    // field yields just that field before the status.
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
    // The line is copied because append may rewrite its bytes while decoding escapes.
    std::string bytes(line);
    std::string out;
    BatchAnswerer(separator).append(bytes, out);
    return out;
}

bool runBatch(int inFd, files::Output &output, char separator)
{
    constexpr std::size_t kFlushSize = 256 * 1024;
    std::string out;
    out.reserve(kFlushSize + 4096);
    BatchAnswerer answerer(separator, &output);
    // Everything read so far is answered before the next read may wait.
    LineReader lines(inFd, [&] {
        output.write(out);
        out.clear();
    });
    while (const auto line = lines.next()) {
        answerer.append(*line, out);
        out += '\n';
        // Answers are sent once 256 KiB pile up, besides the sends the reader triggers before it
        // waits.
        if (out.size() >= kFlushSize) {
            output.write(out);
            out.clear();
        }
        // Stops at the first failed write rather than reading further input.
        if (output.error() != 0)
            return false;
    }
    // A read failure is handed back through errno so the caller can tell why.
    if (lines.error() != 0) {
        errno = lines.error();
        return false;
    }
    return output.write(out);
}

} // namespace cli
