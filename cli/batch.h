#pragma once
// `mbuscalc batch`: JSON Lines in, one JSON object a line out.
//
//   {"page":"length","R":"75","C":"0","N":"50"}
//     -> {"max_length_km":"2,844","status":"error","message":"Division par zéro en virgule
//     flottante."}
//
// An answer holds the fields written, in the order written, under their keys (bus/pages.h),
// then "status": "ok"; "missing" with "message": "Manque paramètres"; "error" with the
// message as the error box shows it; or "invalid" with the reason the line is no request.
// A line of any length is answered in memory of about twice its length.

#include <span>
#include <string>
#include <string_view>

#include "cli/request.h"
#include "files/output.h"
#include "plan/page_answer.h"

namespace cli {

// The answer to one request line (without its newline), as a JSON object on one line, always
// valid UTF-8 whatever the line holds. Never throws for any line.
//   answerBatchLine(R"({"page":"count","R":"75","C":"50","L":"2"})", ',')
//     -> {"max_meters":"71","meters_300":"900",...,"summary_meters":"71","status":"ok"}
//   answerBatchLine("[1]", ',') -> {"status":"invalid","message":"not a JSON object"}
std::string answerBatchLine(std::string_view line, char separator);

// Answers request lines one after the other, each appended to out as a JSON object with no
// newline; keeps its storage from line to line. The line's bytes may change (escapes are
// decoded in place). With spill, out goes to spill whenever it grows long on the way.
class BatchAnswerer {
public:
    explicit BatchAnswerer(char separator, files::Output *spill = nullptr)
        : m_separator(separator), m_spill(spill)
    {
    }
    void append(std::span<char> line, std::string &out);

private:
    char m_separator;
    files::Output *m_spill;
    RequestStorage m_storage;
    plan::PageAnswer m_answer;
};

// The answer object of one run, appended to out with no newline: the JSON output of length,
// count and batch.
void appendAnswerObject(const plan::PageAnswer &answer, std::string &out,
                        files::Output *spill = nullptr);

// Reads request lines from the file descriptor inFd until its end and writes each answer, with
// a newline, to out, in order. A last line without a newline is answered too. Answers are
// written in large blocks, and always before waiting for more input, so a caller that writes
// one request and waits for its answer gets it. Returns false when reading or writing fails;
// errno tells why a read failed, out.error() why a write did.
bool runBatch(int inFd, files::Output &out, char separator);

} // namespace cli
