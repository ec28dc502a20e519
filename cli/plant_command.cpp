// mbuscalc plan: a whole plant, one planned segment a row of a plant file (CSV, .xlsx or .ods),
// each judged at every rate, with the plant's verdict; as a table, CSV, JSON Lines or a
// workbook (cli/plan_writers.h), and the plant's documentation form as a PDF.

#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QIODevice>

#include "bus/conversions.h"
#include "cli/command.h"
#include "cli/drawing.h"
#include "cli/exit_status.h"
#include "cli/files.h"
#include "cli/master_option.h"
#include "cli/plan_writers.h"
#include "cli/plant_input.h"
#include "cli/standard_output.h"
#include "draw/plant_form.h"
#include "files/write_file.h"
#include "generated/version.h"
#include "plan/cable_catalogue.h"
#include "plan/master_catalogue.h"
#include "plan/plan_options.h"
#include "plan/plant.h"
#include "plan/plant_buses.h"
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

// The plant's own rules from the options; nullopt after a usage error.
std::optional<plan::PlantOptions> plantOptions(const Arguments &arguments)
{
    plan::PlantOptions options;
    options.checkCables = arguments.has("check-cables");
    options.commissioning = arguments.has("commissioning");
    if (const std::string *unitLoads = arguments.value("master-ul")) {
        const auto value = plan::masterUnitLoadsOf(*unitLoads);
        if (!value) {
            usageError("--master-ul takes the master's unit loads, a whole number from 0");
            return std::nullopt;
        }
        options.masterUnitLoads = *value;
    }
    return options;
}

// The masters where the plant names one (its master column, --master, --fault-ma): the
// catalogue into `masters`, the option's master and fault into the options. False after a
// usage error: the catalogue cannot be read, --master names no entry of it, or --fault-ma is
// no current.
bool readMasters(const Arguments &arguments, const plan::PlantColumns &columns, char separator,
                 std::optional<plan::MasterCatalogue> &masters, plan::PlantOptions &options)
{
    const std::string *fault = arguments.value("fault-ma");
    if (fault != nullptr) {
        const auto value = plan::faultMaOf(*fault, separator);
        if (!value) {
            usageError("--fault-ma takes the current of one shorted slave in mA, a decimal "
                       "from 0");
            return false;
        }
        options.faultMa = *value;
    }
    if (arguments.value("master") == nullptr && fault == nullptr && !columns.master)
        return true;
    if (!loadNamedMaster(arguments, masters, options.master))
        return false;
    options.masters = &*masters;
    return true;
}

// The form's first page: the planner's fields, and the options in force.
draw::FormTrace formTrace(const Arguments &arguments, const plan::PlantOptions &options,
                          char separator)
{
    draw::FormTrace trace;
    for (const auto &[field, option] : {std::pair{&trace.project, "project"},
                                        {&trace.site, "site"},
                                        {&trace.planner, "planner"},
                                        {&trace.revision, "revision"}})
        if (const std::string *value = arguments.value(option))
            *field = *value;
    trace.options = plan::commandLine(options, separator);
    return trace;
}

// Where the plan's answer goes: the format, and --output's file (the answer's, or the form's).
struct PlanDestination {
    PlanFormat format = PlanFormat::Text;
    const std::string *output = nullptr;
    bool form = false;         // --output FILE.pdf: the form, the answer on standard output
    bool answerToFile = false; // --output FILE.csv, .json, .txt or .xlsx
};

// The destination from --format and --output; nullopt after a usage error.
std::optional<PlanDestination> planDestination(const Arguments &arguments)
{
    PlanDestination to;
    const std::string *formatName = arguments.value("format");
    to.output = arguments.value("output");
    const std::string suffix = to.output != nullptr ? suffixOf(*to.output) : std::string();
    if (to.output != nullptr && suffix != "pdf" && suffix != "csv" && suffix != "json" &&
        suffix != "txt" && suffix != "xlsx") {
        usageError("plan writes --output FILE.pdf (the form), or the answer to "
                   "FILE.csv, FILE.json, FILE.txt or FILE.xlsx");
        return std::nullopt;
    }
    const std::string wanted = formatName != nullptr ? *formatName
                               : suffix == "csv"     ? "csv"
                               : suffix == "json"    ? "json"
                               : suffix == "xlsx"    ? "xlsx"
                                                     : "text";
    if (wanted == "csv")
        to.format = PlanFormat::Csv;
    else if (wanted == "json")
        to.format = PlanFormat::Json;
    else if (wanted == "xlsx")
        to.format = PlanFormat::Xlsx;
    else if (wanted != "text") {
        usageError("--format takes text, csv, json or xlsx");
        return std::nullopt;
    }
    to.form = to.output != nullptr && suffix == "pdf";
    to.answerToFile = to.output != nullptr && !to.form;
    if (to.answerToFile && (suffix == "txt" ? "text" : suffix) != wanted) {
        usageError("--format " + wanted + " does not go into --output " + *to.output);
        return std::nullopt;
    }
    if (to.format == PlanFormat::Xlsx && !to.answerToFile) {
        usageError("--format xlsx goes into --output FILE.xlsx");
        return std::nullopt;
    }
    return to;
}

// Why judging the plant stopped before its verdict, beside a fault of the file or the output.
enum class Stop { None, NoSegment, FormTooLarge };

// The plant file's segments judged one after the other, each handed to the writer and counted
// in the plant's verdict; kept for the form only where a form is asked, and no more than its
// pages hold.
class PlantJudging {
public:
    PlantJudging(plan::PlantFile &file, const std::string &fileName, char separator,
                 const plan::PlantOptions &options, draw::PlantForm &form, bool keepForForm)
        : m_file(file), m_fileName(fileName), m_separator(separator), m_options(options),
          m_form(form), m_keep(keepForForm),
          m_commaInBoth(file.format() == plan::PlantFormat::Csv && file.delimiter() == ',' &&
                        separator == ',')
    {
    }

    // True where every segment was judged and the answer ended; out, where given, is checked
    // after each segment.
    bool judgeAll(PlanWriter &writer, const files::Output *out)
    {
        const plan::PlanLayout layout = plan::planLayout(m_file.columns(), m_options);
        writer.begin(layout, m_file.columns());
        // A plant of buses holds its rows, as read, until the file ends: a bus's rows may
        // stand anywhere. Each is judged and answered after its buses are.
        const bool buses = m_file.columns().bus.has_value();
        std::deque<plan::PlantSegment> held;
        plan::PlantSegment segment;
        while (m_file.next(segment)) {
            if (m_keep &&
                draw::formPages(m_form.segments.size() + held.size() + 1) > draw::kMaxFormPages) {
                m_stop = Stop::FormTooLarge;
                return false;
            }
            if (buses) {
                held.push_back(std::move(segment));
                continue;
            }
            if (!answer(plan::judgePlantSegment(std::move(segment), m_separator, m_options), writer,
                        out))
                return false;
        }
        if (m_file.readError() != 0)
            return false;
        if (buses) {
            const plan::PlantBuses judgedBuses(held, m_separator, m_options);
            // The form draws each bus of two or more rows on pages of its own.
            if (m_keep) {
                for (const plan::PlantBuses::Bus &bus : judgedBuses.buses())
                    m_form.buses.push_back({bus.name, bus.rows, bus.judgement, bus.problem});
                if (draw::formPages(held.size(), m_form.buses.size()) > draw::kMaxFormPages) {
                    m_stop = Stop::FormTooLarge;
                    return false;
                }
            }
            for (std::size_t row = 0; !held.empty(); held.pop_front(), ++row) {
                if (!answer(judgedBuses.judge(row, std::move(held.front())), writer, out))
                    return false;
            }
        }
        // A plant without segments has no verdict to give.
        if (m_form.plant.segments() == 0) {
            m_stop = Stop::NoSegment;
            return false;
        }
        return writer.end(m_form.plant);
    }

    // The failure where reading or judging stopped the answer, or nullopt where neither did.
    std::optional<int> stopped() const
    {
        if (m_file.readError() != 0)
            return failure("cannot read " + m_fileName + ": " + m_file.readProblem());
        if (m_stop == Stop::NoSegment)
            return failure(m_fileName + ": the plant file holds no segment");
        if (m_stop == Stop::FormTooLarge)
            return failure("cannot read " + m_fileName + ": its form would have more than " +
                           std::to_string(draw::kMaxFormPages) +
                           " pages, the most a form may have");
        return std::nullopt;
    }

private:
    // Writes the judged row and counts it; false where the output failed.
    bool answer(plan::JudgedSegment &&judged, PlanWriter &writer, const files::Output *out)
    {
        hint(judged);
        writer.segment(judged);
        m_form.plant.add(judged);
        if (m_keep)
            m_form.segments.push_back(std::move(judged));
        return out == nullptr || out->error() == 0;
    }

    // Numbers such as 0.5 fail cell by cell where ',' separates both cells and decimals, and
    // numbers such as 0,5 where a German file meets the '.' decimal separator.
    void hint(const plan::JudgedSegment &judged)
    {
        if (m_hinted || judged.status == bus::Status::Ok)
            return;
        if (m_commaInBoth) {
            printMessage("mbuscalc: " + m_fileName +
                         " separates its cells by ',', and so does "
                         "the decimal separator: a number such as 0.5 wants "
                         "--decimal-separator=.");
            m_hinted = true;
        } else if (m_separator == '.' && decimalCommas(judged.segment)) {
            printMessage("mbuscalc: " + m_fileName +
                         " writes its numbers with a decimal comma, and the decimal "
                         "separator is '.': a number such as 0,5 wants "
                         "--decimal-separator=,");
            m_hinted = true;
        }
    }

    plan::PlantFile &m_file;
    const std::string &m_fileName;
    char m_separator;
    const plan::PlantOptions &m_options;
    draw::PlantForm &m_form;
    bool m_keep;
    bool m_commaInBoth;
    bool m_hinted = false;
    Stop m_stop = Stop::None;
};

// Judges the plant into the answer's destination; the exit status where that failed, else
// nullopt.
std::optional<int> writeAnswer(const PlanDestination &to, PlantJudging &judging, char separator)
{
    if (to.format == PlanFormat::Xlsx) {
        std::string problem;
        const int error = files::writeNamedFile(*to.output, [&](const std::string &name) {
            XlsxPlanWriter writer(name, separator);
            const bool judged = judging.judgeAll(writer, nullptr);
            problem = writer.problem();
            for (const std::string &cut : writer.cuts())
                printMessage("mbuscalc: " + *to.output + ": " + cut);
            return judged && problem.empty();
        });
        if (error == 0)
            return std::nullopt;
        if (const auto stopped = judging.stopped())
            return stopped;
        return failure("cannot write " + *to.output + ": " +
                       (problem.empty() ? std::strerror(error) : problem));
    }
    if (to.answerToFile) {
        const int error = files::writeFile(*to.output, [&](files::Output &out) {
            const std::unique_ptr<PlanWriter> writer = planWriter(to.format, out, separator);
            return judging.judgeAll(*writer, &out);
        });
        if (error == 0)
            return std::nullopt;
        if (const auto stopped = judging.stopped())
            return stopped;
        return failure("cannot write " + *to.output + ": " + std::strerror(error));
    }
    files::Output &out = standardOutput();
    const std::unique_ptr<PlanWriter> writer = planWriter(to.format, out, separator);
    const bool whole = judging.judgeAll(*writer, &out);
    if (const auto stopped = judging.stopped())
        return finishOutput(*stopped);
    // Past its first rows the text table waits in a temporary file, which may fail.
    if (!whole && out.error() == 0)
        return finishOutput(failure("cannot write the table: its temporary file failed"));
    return std::nullopt;
}

int runPlan(const Arguments &arguments)
{
    const auto argument = plantArgument(arguments, "plan");
    if (!argument)
        return kExitUsage;
    const auto to = planDestination(arguments);
    if (!to)
        return kExitUsage;
    const std::string &fileName = argument->fileName;
    const auto separator = std::optional<char>(argument->separator);
    auto options = plantOptions(arguments);
    if (!options)
        return kExitUsage;

    // The form names the digest of the bytes judged: it judges a copy made as the file is
    // read once.
    std::optional<DigestedInput> digested;
    if (to->form) {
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

    // The table says how the file was read also where its encoding was given.
    auto opened = openPlantArgument(*argument, digested ? digested->copyPath() : fileName,
                                    to->format == PlanFormat::Text);
    if (const int *status = std::get_if<int>(&opened))
        return *status;
    plan::PlantFile &file = *std::get<OpenedPlant>(opened).file;
    std::optional<plan::CableCatalogue> &catalogue = std::get<OpenedPlant>(opened).catalogue;
    if (catalogue)
        options->catalogue = &*catalogue;
    std::optional<plan::MasterCatalogue> masters;
    if (!readMasters(arguments, file.columns(), *separator, masters, *options))
        return kExitUsage;

    draw::PlantForm plant{fileName == "-" ? "Standardeingabe" : fileName,
                          "mbuscalc " + std::string(mbusplan::kVersion),
                          *separator,
                          {},
                          {},
                          formTrace(arguments, *options, *separator)};
    plant.faultMa = options->faultMa;
    if (digested)
        plant.trace.sha256 = digested->sha256();
    if (catalogue)
        plant.trace.catalogue = catalogue->files();
    PlantJudging judging(file, fileName, *separator, *options, plant, to->form);
    if (const auto failed = writeAnswer(*to, judging, *separator))
        return *failed;
    if (to->form) {
        const Drawing drawing;
        const int status = writeDrawnFile(
            *to->output, [&](QIODevice &device) { return draw::writePlantForm(plant, device); });
        if (status != kExitDone)
            return to->answerToFile ? status : finishOutput(status);
    }
    const int status = plant.plant.everySegmentHasARate() ? kExitDone : kExitFailure;
    return to->answerToFile ? status : finishOutput(status);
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
    {"master", "NAME",
     "the master of every segment whose master cell is empty or\n"
     "missing, a designation of the master catalogue (mbuscalc\n"
     "masters): judged by its space voltage, current and capacitance"},
    {"fault-ma", "X",
     "the current in mA of one shorted slave, drawn at the farthest\n"
     "meters by the master's voltage and current rules (default 0)"},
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
    "       [--encoding NAME] [--sheet NAME] [--master-ul N] [--master NAME]\n"
    "       [--fault-ma X] [--check-cables] [--commissioning] [--project TEXT]\n"
    "       [--site TEXT] [--planner TEXT] [--revision TEXT]\n"
    "       PLANT.csv|PLANT.xlsx|PLANT.ods",
    "a whole plant: every segment judged at each rate, and the plant's rate",
    "Reads the plant file, one planned segment a row (columns segment, R, C, N, L, and\n"
    "optionally cable, remarks, master_ul, distribution, measured_loop_ohm, measured_idle_ma,\n"
    "measured_voltage_v, bus, parent and master, in any order; other columns are passed\n"
    "through; '-' reads standard input), judges every segment at 300, 2400 and 9600 Bit/s from\n"
    "both pages' results, and answers one row per segment, then the plant: the highest rate at\n"
    "which every segment works, and the segments that fail at the next rate. A cable that the\n"
    "catalogue holds (mbuscalc cables) fills the row's empty R and C. A segment of more meters\n"
    "than its master's unit loads (master_ul, --master-ul) works at no rate, limit Master;\n"
    "distribution even judges the supply for meters spread evenly along the cable. Rows with\n"
    "the same bus cell are one bus, judged together as a tree (parent: the segment at whose far\n"
    "end a row begins; empty: the master), each row with the bus's verdict. A master of the\n"
    "master catalogue (the master column, --master) judges by its own figures: the voltage its\n"
    "space level leaves (budget_v), its current (limit Master (Strom)) and its capacitance rule\n"
    "(Kapazität (Master)); without one, the window's rules. Exit status 1 where a segment works\n"
    "at no rate or has a failure, or the file holds no segment.\n"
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
