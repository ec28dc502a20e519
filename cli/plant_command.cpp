// mbuscalc plan: a whole plant, one planned segment a row of a plant file, each judged at every
// rate, with the plant's verdict; as a table, CSV or JSON Lines (cli/plan_writers.h), and the
// plant's documentation form as a PDF.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <QIODevice>

#include "bus/conversions.h"
#include "cli/command.h"
#include "cli/drawing.h"
#include "cli/exit_status.h"
#include "cli/files.h"
#include "cli/plan_writers.h"
#include "cli/plant_input.h"
#include "cli/standard_output.h"
#include "draw/plant_form.h"
#include "files/write_file.h"
#include "generated/version.h"
#include "plan/cable_catalogue.h"
#include "plan/plant.h"
#include "plan/plant_file.h"

namespace cli {

namespace {

// The plant's own rules from the options; nullopt after a usage error.
std::optional<plan::PlantOptions> plantOptions(const Arguments &arguments)
{
    plan::PlantOptions options;
    options.checkCables = arguments.has("check-cables");
    options.commissioning = arguments.has("commissioning");
    if (const std::string *unitLoads = arguments.value("master-ul")) {
        const auto value = bus::tryStrToInt(*unitLoads);
        if (!value || *value < 0) {
            usageError("--master-ul takes the master's unit loads, a whole number from 0");
            return std::nullopt;
        }
        options.masterUnitLoads = *value;
    }
    return options;
}

// The form's first page: the planner's fields, and the options in force as given.
draw::FormTrace formTrace(const Arguments &arguments, char separator)
{
    draw::FormTrace trace;
    for (const auto &[field, option] : {std::pair{&trace.project, "project"},
                                        {&trace.site, "site"},
                                        {&trace.planner, "planner"},
                                        {&trace.revision, "revision"}})
        if (const std::string *value = arguments.value(option))
            *field = *value;
    trace.options.push_back("--decimal-separator=" + std::string(1, separator));
    if (const std::string *unitLoads = arguments.value("master-ul"))
        trace.options.push_back("--master-ul=" + *unitLoads);
    for (const char *flag : {"check-cables", "commissioning"})
        if (arguments.has(flag))
            trace.options.push_back("--" + std::string(flag));
    return trace;
}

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
    auto options = plantOptions(arguments);
    if (!options)
        return kExitUsage;

    // The form names the digest of the bytes judged: it judges a copy made as the file is
    // read once.
    const bool form = output != nullptr && suffix == "pdf";
    std::optional<DigestedInput> digested;
    if (form) {
        digested.emplace(fileName);
        if (digested->openError() != 0)
            return usageError("cannot read " + fileName + ": " +
                              std::strerror(digested->openError()));
        if (digested->readError() != 0)
            return failure("cannot read " + fileName + ": " + std::strerror(digested->readError()));
        if (!digested->copyProblem().empty())
            return failure("cannot copy " + fileName +
                           " for its digest: " + digested->copyProblem());
    }

    plan::PlantFile file(digested ? digested->copyPath() : fileName, *separator);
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
    // Cables by name where the plant names its cables.
    std::optional<plan::CableCatalogue> catalogue;
    if (file.columns().cable) {
        auto loaded = plan::loadCatalogue(
            plan::catalogueSources(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
        if (const auto *reason = std::get_if<std::string>(&loaded))
            return usageError(*reason);
        catalogue = std::get<plan::CableCatalogue>(std::move(loaded));
        options->catalogue = &*catalogue;
    }
    const plan::PlanLayout layout = plan::planLayout(file.columns(), *options);

    draw::PlantForm plant{fileName == "-" ? "Standardeingabe" : fileName,
                          "mbuscalc " + std::string(mbusplan::kVersion),
                          *separator,
                          {},
                          {},
                          formTrace(arguments, *separator)};
    if (digested)
        plant.trace.sha256 = digested->sha256();
    if (catalogue)
        plant.trace.catalogue = catalogue->files();
    const auto judgeAll = [&](files::Output &out) {
        const std::unique_ptr<PlanWriter> writer = planWriter(format, out, *separator);
        writer->begin(plan::planColumns(file.columns(), layout));
        plan::PlantSegment segment;
        std::vector<std::string> cells;
        while (file.next(segment)) {
            plan::JudgedSegment judged =
                plan::judgePlantSegment(std::move(segment), *separator, *options);
            plan::planCells(judged, layout, cells);
            writer->segment(judged, cells);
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
     "file instead of standard output"},
    {"master-ul", "N",
     "the unit loads the master supplies, for every segment\n"
     "whose master_ul cell is empty or missing"},
    {"check-cables", "",
     "note in the message each filled R or C that is not the\n"
     "catalogue's figure for the row's cable"},
    {"commissioning", "",
     "the commissioning figures as columns of the answer (loop_ohm,\n"
     "planned_capacitance_nf, idle_current_ma, drop_v)"},
    {"project", "TEXT", "the project, on the form's first page"},
    {"site", "TEXT", "the site, on the form's first page"},
    {"planner", "TEXT", "the planner, on the form's first page"},
    {"revision", "TEXT", "the plan's revision, on the form's first page"}};

} // namespace

const Command kPlanCommand{
    "plan",
    "plan   [--decimal-separator=C] [--format text|csv|json] [--output FILE.pdf]\n"
    "       [--master-ul N] [--check-cables] [--commissioning] [--project TEXT]\n"
    "       [--site TEXT] [--planner TEXT] [--revision TEXT] PLANT.csv",
    "a whole plant: every segment judged at each rate, and the plant's rate",
    "Reads the plant file, one planned segment a row (columns segment, R, C, N, L, and\n"
    "optionally cable, remarks, master_ul, distribution, measured_loop_ohm,\n"
    "measured_idle_ma and measured_voltage_v, in any order; other columns are passed through;\n"
    "'-' reads standard input), judges every segment at 300, 2400 and 9600 Bit/s from both\n"
    "pages' results, and answers one row per segment, then the plant: the highest rate at\n"
    "which every segment works, and the segments that fail at the next rate. A cable that the\n"
    "catalogue holds (mbuscalc cables) fills the row's empty R and C. A segment of more meters\n"
    "than its master's unit loads (master_ul, --master-ul) works at no rate, limit Master;\n"
    "distribution even judges the supply for meters spread evenly along the cable. The file's\n"
    "cells are separated by ';' where the decimal separator is ',', by ',' otherwise. Exit\n"
    "status 1 where a segment works at no rate or has a failure.\n",
    kPlanOptions,
    runPlan};

} // namespace cli
