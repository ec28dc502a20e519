// mbuscalc plan: a whole plant, one planned segment a row of a plant file, each judged at every
// rate, with the plant's verdict; as a table, CSV or JSON Lines (cli/plan_writers.h), and the
// plant's documentation form as a PDF.

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <QIODevice>

#include "cli/command.h"
#include "cli/drawing.h"
#include "cli/exit_status.h"
#include "cli/files.h"
#include "cli/plan_writers.h"
#include "cli/standard_output.h"
#include "draw/plant_form.h"
#include "files/write_file.h"
#include "generated/version.h"
#include "plan/plant.h"
#include "plan/plant_file.h"

namespace cli {

namespace {

int runPlan(const Arguments &arguments)
{
    const auto &texts = arguments.texts();
    if (texts.size() != 1)
        return usageError("plan takes one plant file (CSV), or '-' for standard input");
    const std::string &fileName = texts[0];

    const std::string *formatName = arguments.value("format");
    const std::string *output = arguments.value("output");
    const std::string suffix = output != nullptr ? suffixOf(*output) : std::string();
    if (output != nullptr && suffix != "pdf" && suffix != "csv" && suffix != "json" &&
        suffix != "txt")
        return usageError("plan writes --output FILE.pdf (the form), or the answer to "
                          "FILE.csv, FILE.json or FILE.txt");
    PlanFormat format = PlanFormat::Text;
    const std::string wanted = formatName != nullptr ? *formatName
                               : suffix == "csv"     ? "csv"
                               : suffix == "json"    ? "json"
                                                     : "text";
    if (wanted == "csv")
        format = PlanFormat::Csv;
    else if (wanted == "json")
        format = PlanFormat::Json;
    else if (wanted != "text")
        return usageError("--format takes text, csv or json");
    const bool answerToFile = output != nullptr && suffix != "pdf";
    if (answerToFile && (suffix == "txt" ? "text" : suffix) != wanted)
        return usageError("--format " + wanted + " does not go into --output " + *output);
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return kExitUsage;

    plan::PlantFile file(fileName, *separator);
    if (file.openError() != 0)
        return usageError("cannot read " + fileName + ": " + std::strerror(file.openError()));
    const auto readFailure = [&] {
        return failure("cannot read " + fileName + ": " + std::strerror(file.readError()));
    };
    if (!file.readHeader()) {
        if (file.readError() != 0)
            return readFailure();
        return usageError(fileName + " " + file.problem());
    }

    const bool form = output != nullptr && suffix == "pdf";
    draw::PlantForm plant{fileName == "-" ? "Standardeingabe" : fileName,
                          "mbuscalc " + std::string(mbusplan::kVersion),
                          *separator,
                          {},
                          {}};
    const auto judgeAll = [&](files::Output &out) {
        const std::unique_ptr<PlanWriter> writer = planWriter(format, out, *separator);
        writer->begin(plan::planColumns(file.columns()));
        plan::PlantSegment segment;
        while (file.next(segment)) {
            plan::JudgedSegment judged = plan::judgePlantSegment(std::move(segment), *separator);
            writer->segment(judged, plan::planCells(judged));
            plant.plant.add(judged);
            if (form)
                plant.segments.push_back(std::move(judged));
            if (out.error() != 0)
                return false;
        }
        writer->end(plant.plant);
        return file.readError() == 0;
    };

    if (answerToFile) {
        if (const int error = files::writeFile(*output, judgeAll); error != 0) {
            if (file.readError() != 0)
                return readFailure();
            return failure("cannot write " + *output + ": " + std::strerror(error));
        }
    } else {
        judgeAll(standardOutput());
        if (file.readError() != 0)
            return readFailure();
    }
    if (form) {
        const Drawing drawing;
        const int status = writeDrawnFile(
            *output, [&](QIODevice &device) { return draw::writePlantForm(plant, device); });
        if (status != kExitDone)
            return answerToFile ? status : finishOutput(status);
    }
    const int status = plant.plant.everySegmentHasARate() ? kExitDone : kExitFailure;
    return answerToFile ? status : finishOutput(status);
}

constexpr Option kPlanOptions[] = {
    kSeparatorOption,
    {"format", "FORMAT", "text (an aligned table, the default), csv or json"},
    {"output", "FILE",
     "FILE.pdf: also write the plant's documentation form;\n"
     "FILE.csv, FILE.json or FILE.txt: write the answer to the\n"
     "file instead of standard output"}};

} // namespace

const Command kPlanCommand{
    "plan",
    "plan   [--decimal-separator=C] [--format text|csv|json] [--output FILE.pdf] PLANT.csv",
    "a whole plant: every segment judged at each rate, and the plant's rate",
    "Reads the plant file, one planned segment a row (columns segment, R, C, N, L, and\n"
    "optionally cable and remarks, in any order; other columns are passed through; '-' reads\n"
    "standard input), judges every segment at 300, 2400 and 9600 Bit/s from both pages'\n"
    "results, and answers one row per segment, then the plant: the highest rate at which every\n"
    "segment works, and the segments that fail at the next rate. The file's cells are separated\n"
    "by ';' where the decimal separator is ',', by ',' otherwise. Exit status 1 where a segment\n"
    "works at no rate or has a failure.\n",
    kPlanOptions,
    runPlan};

} // namespace cli
