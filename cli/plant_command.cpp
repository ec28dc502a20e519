// mbuscalc plan: a whole plant, one planned segment a row of a plant file (CSV, .xlsx or .ods),
// each judged at every rate, with the plant's verdict; as a table, CSV, JSON Lines or a
// workbook (cli/plan_writers.h), and the plant's documentation form as a PDF.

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
#include "files/text_encoding.h"
#include "files/write_file.h"
#include "generated/version.h"
#include "plan/cable_catalogue.h"
#include "plan/plant.h"
#include "plan/plant_file.h"

namespace cli {

namespace {

// Whether a row's numbers are written with a decimal comma (R, C or L as "0,5").
bool decimalCommas(const plan::PlantSegment &s)
{
    const auto comma = [](const std::string &text) {
        const std::size_t at = text.find(',');
        return at != std::string::npos && at > 0 && at + 1 < text.size();
    };
    return comma(s.resistance) || comma(s.capacitance) || comma(s.length);
}

// The encoding a plant file is read in: --encoding where given, else guessed (nullopt). False,
// after a usage error, where the option names no encoding.
bool readEncoding(const Arguments &arguments, std::optional<files::Encoding> &encoding)
{
    const std::string *name = arguments.value("encoding");
    if (name == nullptr)
        return true;
    encoding = files::encodingNamed(*name);
    if (!encoding)
        usageError("--encoding takes utf-8, utf-16le, utf-16be or windows-1252");
    return encoding.has_value();
}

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
        return usageError("plan takes one plant file (CSV, .xlsx or .ods), or '-' for standard "
                          "input");
    const std::string &fileName = texts[0];

    const std::string *formatName = arguments.value("format");
    const std::string *output = arguments.value("output");
    const std::string suffix = output != nullptr ? suffixOf(*output) : std::string();
    if (output != nullptr && suffix != "pdf" && suffix != "csv" && suffix != "json" &&
        suffix != "txt" && suffix != "xlsx")
        return usageError("plan writes --output FILE.pdf (the form), or the answer to "
                          "FILE.csv, FILE.json, FILE.txt or FILE.xlsx");
    PlanFormat format = PlanFormat::Text;
    const std::string wanted = formatName != nullptr ? *formatName
                               : suffix == "csv"     ? "csv"
                               : suffix == "json"    ? "json"
                               : suffix == "xlsx"    ? "xlsx"
                                                     : "text";
    if (wanted == "csv")
        format = PlanFormat::Csv;
    else if (wanted == "json")
        format = PlanFormat::Json;
    else if (wanted == "xlsx")
        format = PlanFormat::Xlsx;
    else if (wanted != "text")
        return usageError("--format takes text, csv, json or xlsx");
    const bool answerToFile = output != nullptr && suffix != "pdf";
    if (answerToFile && (suffix == "txt" ? "text" : suffix) != wanted)
        return usageError("--format " + wanted + " does not go into --output " + *output);
    if (format == PlanFormat::Xlsx && !answerToFile)
        return usageError("--format xlsx goes into --output FILE.xlsx");
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return kExitUsage;
    std::optional<files::Encoding> encoding;
    if (!readEncoding(arguments, encoding))
        return kExitUsage;
    const std::string *sheet = arguments.value("sheet");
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

    plan::PlantFile file(digested ? digested->copyPath() : fileName, *separator,
                         {encoding, sheet != nullptr ? *sheet : ""});
    if (file.openError() != 0)
        return usageError("cannot read " + fileName + ": " + std::strerror(file.openError()));
    const auto readFailure = [&] {
        return failure("cannot read " + fileName + ": " + file.readProblem());
    };
    if (!file.readHeader()) {
        if (file.readError() != 0)
            return readFailure();
        return usageError(fileName + " " + file.problem());
    }
    if (file.format() == plan::PlantFormat::Csv && sheet != nullptr)
        return usageError("--sheet names a sheet of an .xlsx or .ods file; " + fileName +
                          " is CSV");
    if (file.format() != plan::PlantFormat::Csv && encoding.has_value())
        return usageError("--encoding is for CSV; " + fileName + " is a spreadsheet");
    // How the file was read, where it was guessed (and, for the table, where it was given).
    if ((format == PlanFormat::Text || !encoding) && file.format() == plan::PlantFormat::Csv &&
        file.encoding() != files::Encoding::Utf8)
        printMessage("mbuscalc: " + fileName + " read as " +
                     std::string(files::encodingName(file.encoding())));
    const bool commaInBoth =
        file.format() == plan::PlantFormat::Csv && file.delimiter() == ',' && *separator == ',';
    bool hinted = false;
    // Cables by name where the plant names its cables.
    std::optional<plan::CableCatalogue> catalogue;
    if (file.columns().cable) {
        auto loaded = plan::loadCatalogue(plan::catalogueSources());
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
    bool empty = false;
    const auto judgeAll = [&](PlanWriter &writer, const files::Output *out) {
        writer.begin(plan::planColumns(file.columns(), layout));
        plan::PlantSegment segment;
        std::vector<std::string> cells;
        while (file.next(segment)) {
            plan::JudgedSegment judged =
                plan::judgePlantSegment(std::move(segment), *separator, *options);
            // Numbers such as 0.5 fail cell by cell where ',' separates both cells and decimals,
            // and numbers such as 0,5 where a German file meets the '.' decimal separator.
            if (commaInBoth && !hinted && judged.status != bus::Status::Ok) {
                printMessage("mbuscalc: " + fileName +
                             " separates its cells by ',', and so does "
                             "the decimal separator: a number such as 0.5 wants "
                             "--decimal-separator=.");
                hinted = true;
            }
            if (*separator == '.' && !hinted && judged.status != bus::Status::Ok &&
                decimalCommas(judged.segment)) {
                printMessage("mbuscalc: " + fileName +
                             " writes its numbers with a decimal comma, and the decimal "
                             "separator is '.': a number such as 0,5 wants "
                             "--decimal-separator=,");
                hinted = true;
            }
            plan::planCells(judged, layout, cells);
            writer.segment(judged, cells);
            plant.plant.add(judged);
            if (form)
                plant.segments.push_back(std::move(judged));
            if (out != nullptr && out->error() != 0)
                return false;
        }
        if (file.readError() != 0)
            return false;
        // A plant without segments has no verdict to give.
        if (plant.plant.segments() == 0) {
            empty = true;
            return false;
        }
        writer.end(plant.plant);
        return true;
    };
    const auto noSegment = [&] { return failure(fileName + ": the plant file holds no segment"); };

    if (format == PlanFormat::Xlsx) {
        std::string problem;
        const int error = files::writeNamedFile(*output, [&](const std::string &name) {
            XlsxPlanWriter writer(name, *separator);
            const bool judged = judgeAll(writer, nullptr);
            problem = writer.problem();
            for (const std::string &cut : writer.cuts())
                printMessage("mbuscalc: " + *output + ": " + cut);
            return judged && problem.empty();
        });
        if (error != 0) {
            if (file.readError() != 0)
                return readFailure();
            if (empty)
                return noSegment();
            return failure("cannot write " + *output + ": " +
                           (problem.empty() ? std::strerror(error) : problem));
        }
    } else if (answerToFile) {
        const int error = files::writeFile(*output, [&](files::Output &out) {
            const std::unique_ptr<PlanWriter> writer = planWriter(format, out, *separator);
            return judgeAll(*writer, &out);
        });
        if (error != 0) {
            if (file.readError() != 0)
                return readFailure();
            if (empty)
                return noSegment();
            return failure("cannot write " + *output + ": " + std::strerror(error));
        }
    } else {
        files::Output &out = standardOutput();
        const std::unique_ptr<PlanWriter> writer = planWriter(format, out, *separator);
        judgeAll(*writer, &out);
        if (file.readError() != 0)
            return finishOutput(readFailure());
        if (empty)
            return noSegment();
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
    {"format", "FORMAT",
     "text (an aligned table, the default), csv, json, or\n"
     "xlsx (a workbook, into --output FILE.xlsx)"},
    {"output", "FILE",
     "FILE.pdf: also write the plant's documentation form;\n"
     "FILE.csv, FILE.json, FILE.txt or FILE.xlsx: write the\n"
     "answer to the file instead of standard output"},
    {"encoding", "NAME",
     "a CSV file's encoding: utf-8, utf-16le, utf-16be or\n"
     "windows-1252 (default: told from the file's start)"},
    {"sheet", "NAME", "the sheet of an .xlsx or .ods file (default: the first)"},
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
    "plan   [--decimal-separator=C] [--format text|csv|json|xlsx] [--output FILE]\n"
    "       [--encoding NAME] [--sheet NAME] [--master-ul N] [--check-cables]\n"
    "       [--commissioning] [--project TEXT] [--site TEXT] [--planner TEXT]\n"
    "       [--revision TEXT] PLANT.csv|PLANT.xlsx|PLANT.ods",
    "a whole plant: every segment judged at each rate, and the plant's rate",
    "Reads the plant file, one planned segment a row (columns segment, R, C, N, L, and\n"
    "optionally cable, remarks, master_ul, distribution, measured_loop_ohm,\n"
    "measured_idle_ma and measured_voltage_v, in any order; other columns are passed through;\n"
    "'-' reads standard input), judges every segment at 300, 2400 and 9600 Bit/s from both\n"
    "pages' results, and answers one row per segment, then the plant: the highest rate at\n"
    "which every segment works, and the segments that fail at the next rate. A cable that the\n"
    "catalogue holds (mbuscalc cables) fills the row's empty R and C. A segment of more meters\n"
    "than its master's unit loads (master_ul, --master-ul) works at no rate, limit Master;\n"
    "distribution even judges the supply for meters spread evenly along the cable. Exit\n"
    "status 1 where a segment works at no rate or has a failure, or the file holds no segment.\n"
    "\n"
    "The plant file is CSV, .xlsx or .ods, told from its first bytes. CSV is read in UTF-8,\n"
    "UTF-16 with its byte order mark, or Windows-1252 where it is no UTF-8; its cells are\n"
    "separated by ';', ',' or a tab, whichever names the columns in the header line, else by\n"
    "';' where the decimal separator is ',', by ',' otherwise. Of a spreadsheet, the first\n"
    "sheet is read (or --sheet), from its first row that holds something; a number cell as its\n"
    "shortest exact decimal with the decimal separator, a date, time, boolean or error cell in\n"
    "a column read as a number as that row's error.\n",
    kPlanOptions,
    runPlan};

} // namespace cli
