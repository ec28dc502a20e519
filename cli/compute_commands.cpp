// mbuscalc length, count and batch: the window's two computations for scripts.

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

#include "cli/batch.h"
#include "cli/command.h"
#include "cli/exit_status.h"
#include "cli/standard_output.h"
#include "cli/text_output.h"

namespace cli {

namespace {

// length and count take the separator and --json; batch takes only the separator, since its
// answers are JSON already.
constexpr Option kComputeOptions[] = {kSeparatorOption,
                                      {"json", "", "print one JSON object, as batch answers"}};
constexpr Option kBatchOptions[] = {kSeparatorOption};

// One computation of a page on three texts: its results as labelled lines (then a failure's
// message on standard error), or with --json one answer object as batch writes it.
int compute(const bus::PageDescription &page, const Arguments &arguments)
{
    const auto &texts = arguments.texts();
    // The error names the third text by the page's own input key, which differs between the length
    // and count pages.
    if (texts.size() != 3) {
        return usageError(std::string(page.name) + " takes three texts: R C " +
                          std::string(page.inputs[2].key));
    }
    // A bad separator has already been reported on standard error, so only the status is returned.
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return kExitUsage;

    const plan::PageAnswer answer =
        plan::answerPage(page, {texts[0], texts[1], texts[2]}, *separator);
    // Any status other than Ok, a missing text included, makes the exit status 1.
    const bool ok = answer.outcome().status == bus::Status::Ok;
    std::string out;
    // With --json a failure's message travels inside the object on standard output and nothing
    // goes to standard error. Without it, the result lines are written first and the message
    // follows on standard error.
    if (arguments.has("json")) {
        appendAnswerObject(answer, out);
        out += '\n';
        standardOutput().write(out);
    } else {
        appendResultLines(answer, out);
        standardOutput().write(out);
        if (!ok)
            printMessage(answer.outcome().message);
    }
    return finishOutput(ok ? kExitDone : kExitFailure);
}

int runLength(const Arguments &arguments)
{
    return compute(bus::kLengthPage, arguments);
}

int runCount(const Arguments &arguments)
{
    return compute(bus::kCountPage, arguments);
}

int runBatchCommand(const Arguments &arguments)
{
    if (!arguments.texts().empty())
        return usageError("batch takes no texts; it reads its requests on standard input");
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return kExitUsage;
    // False with no error on standard output is taken as a read failure, and errno is read
    // straight after the call. When output has an error set, the status is left to finishOutput.
    if (!runBatch(STDIN_FILENO, standardOutput(), *separator) && standardOutput().error() == 0)
        return failure(std::string("cannot read standard input: ") + std::strerror(errno));
    return finishOutput(kExitDone);
}

} // namespace

// The padding after "count" and "batch" in their synopses lines them up with "length" in the usage
// list.
const Command kLengthCommand{
    "length",
    "length [--decimal-separator=C] [--json] [--] R C N",
    "the longest bus cable for N meters",
    "Prints the results of \"Berechnung der Länge\" for R Ohm/km, C nF/km and N meters, one\n"
    "line a result with the window's label and unit. A failure prints the results written\n"
    "before it, then its message on standard error; an empty text prints \"Manque\n"
    "paramètres\" there.\n",
    kComputeOptions,
    runLength};

const Command kCountCommand{
    "count",
    "count  [--decimal-separator=C] [--json] [--] R C L",
    "the most meters on L km of cable",
    "Prints the results of \"Berechnung der Zähleranzahl\" for R Ohm/km, C nF/km and L km,\n"
    "one line a result with the window's label and unit. A failure or an empty text is\n"
    "reported on standard error, as for length.\n",
    kComputeOptions,
    runCount};

const Command kBatchCommand{
    "batch",
    "batch  [--decimal-separator=C]",
    "JSON Lines requests on standard input, one answer a line",
    "Reads one request a line on standard input, such as\n"
    "  {\"page\":\"length\",\"R\":\"75\",\"C\":\"50\",\"N\":\"50\"}\n"
    "  {\"page\":\"count\",\"R\":\"75\",\"C\":\"50\",\"L\":\"2\"}\n"
    "and writes one JSON object a line on standard output, in order: the results written,\n"
    "then \"status\" (ok, missing, error or invalid) and, but for ok, a \"message\".\n",
    kBatchOptions,
    runBatchCommand};

} // namespace cli
