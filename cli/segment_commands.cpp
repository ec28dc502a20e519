// mbuscalc sweep, chart and report: one segment's planning outputs from the command line. Their
// texts reach the core as typed fields do; every number they show is a result text of it, and
// every verdict plan/'s.

#include <optional>
#include <string>
#include <variant>

#include <QIODevice>

#include "bus/conversions.h"
#include "cli/command.h"
#include "cli/drawing.h"
#include "cli/exit_status.h"
#include "cli/files.h"
#include "cli/master_option.h"
#include "cli/standard_output.h"
#include "draw/chart.h"
#include "draw/report.h"
#include "plan/chart_data.h"
#include "plan/master_catalogue.h"
#include "plan/master_words.h"
#include "plan/plan_options.h"
#include "plan/plant.h"
#include "plan/segment_report.h"
#include "plan/sweep.h"

namespace cli {

namespace {

// The --output option's value where its suffix is one of those given.
const std::string *outputWithSuffix(const Arguments &arguments,
                                    std::initializer_list<std::string_view> suffixes)
{
    // An absent --output and one whose suffix matches none of those given both give null, so each
    // caller reports either case with one usage error.
    const std::string *output = arguments.value("output");
    if (output == nullptr)
        return nullptr;
    const std::string suffix = suffixOf(*output);
    for (const std::string_view wanted : suffixes)
        if (suffix == wanted)
            return output;
    return nullptr;
}

// A segment's own rules: --master-ul and --distribution; nullopt after a usage error.
std::optional<plan::SegmentRules> segmentRules(const Arguments &arguments)
{
    // Options left out keep SegmentRules' defaults. Each given option is parsed on its own, and
    // the first that fails ends with a usage error, so --distribution is not checked once
    // --master-ul has failed.
    plan::SegmentRules rules;
    if (const std::string *unitLoads = arguments.value("master-ul")) {
        const auto value = plan::masterUnitLoadsOf(*unitLoads);
        if (!value) {
            usageError("--master-ul takes the master's unit loads, a whole number from 0");
            return std::nullopt;
        }
        rules.masterUnitLoads = *value;
    }
    if (const std::string *distribution = arguments.value("distribution")) {
        const auto value = plan::parseDistribution(*distribution);
        if (!value) {
            usageError("--distribution takes end or even");
            return std::nullopt;
        }
        rules.distribution = *value;
    }
    return rules;
}

// A whole number of meters from 1 to kMaxChartMeters.
std::optional<int> chartMeters(const std::string &text)
{
    bool ok = false;
    // toInt leaves ok false for text that is not an integer, so "12.5" or "abc" give nullopt, as
    // do 0 and anything above kMaxChartMeters; "250" gives 250.
    const int value = QString::fromStdString(text).toInt(&ok);
    return ok && value >= 1 && value <= plan::kMaxChartMeters ? std::optional<int>(value)
                                                              : std::nullopt;
}

int runSweep(const Arguments &arguments)
{
    const auto &texts = arguments.texts();
    // findPage is asked only when there is a first text, so an empty list reaches the usage error
    // without indexing texts[0].
    const bus::PageDescription *page = texts.empty() ? nullptr : bus::findPage(texts[0]);
    if (texts.size() != 3 || page == nullptr)
        return usageError("sweep takes a page (length or count) and two texts: R C");
    // The length page sweeps the meters, the count page the length.
    const bool meters = page == &bus::kLengthPage;
    // rangeOption is what this page sweeps and otherOption what it refuses: the length page needs
    // --meters and rejects --length, and the count page the reverse.
    const std::string_view rangeOption = meters ? "meters" : "length";
    const std::string_view otherOption = meters ? "length" : "meters";
    if (arguments.has(otherOption)) {
        return usageError("sweep " + texts[0] + " takes --" + std::string(rangeOption) +
                          ", not --" + std::string(otherOption));
    }
    const std::string *rangeText = arguments.value(rangeOption);
    if (rangeText == nullptr)
        return usageError("sweep " + texts[0] + " needs --" + std::string(rangeOption));
    const auto separator = decimalSeparator(arguments);
    // A failed separator ends the command with kExitUsage, and nothing more is printed here.
    if (!separator)
        return kExitUsage;
    // kMaxSweepRows caps the rows the range may give, and the same parser reads both pages'
    // ranges.
    const auto range =
        plan::DecimalRange::parse(*rangeText, *separator, plan::kMaxSweepRows, !meters);
    // A meters range whose scale() is not 0 is refused even though it parsed, so only whole meters
    // are swept.
    if (!range || (meters && range->scale() != 0)) {
        return usageError(meters ? "--meters takes FROM..TO[:STEP] in whole numbers, FROM <= TO, "
                                   "STEP > 0, at most 1000000 rows"
                                 : "--length takes FROM..TO:STEP in decimals with the decimal "
                                   "separator, FROM <= TO, STEP > 0, at most 1000000 rows");
    }
    // Rows go to standard output as they are computed, and finishOutput then checks the writes and
    // the close, turning a failure into kExitFailure instead of kExitDone.
    plan::writeSweep(*page, texts[1], texts[2], *range, *separator, standardOutput());
    return finishOutput(kExitDone);
}

int runChart(const Arguments &arguments)
{
    const auto &texts = arguments.texts();
    if (texts.size() != 2)
        return usageError("chart takes two texts: R C");
    // --output is checked before the other options, so a missing one or one with a wrong suffix is
    // the first error reported.
    const std::string *output = outputWithSuffix(arguments, {"svg", "png"});
    if (output == nullptr)
        return usageError("chart needs --output FILE.svg or FILE.png");
    const std::string *maxText = arguments.value("meters-max");
    const std::string *markerText = arguments.value("meters");
    // An absent --meters-max takes kDefaultChartMeters and an absent --meters sets no marker.
    // Checking markerText tells an absent --meters from an invalid one, which is an error.
    const auto metersMax =
        maxText != nullptr ? chartMeters(*maxText) : std::optional<int>(plan::kDefaultChartMeters);
    const auto marker = markerText != nullptr ? chartMeters(*markerText) : std::nullopt;
    if (!metersMax || (markerText != nullptr && !marker))
        return usageError("--meters-max and --meters take a whole number from 1 to 100000");
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return kExitUsage;
    const auto rules = segmentRules(arguments);
    if (!rules)
        return kExitUsage;
    // Without --master, master stays null and chartData gets {nullptr}. The catalogue's optional
    // lives in this scope to the end of the command.
    std::optional<plan::MasterCatalogue> masters;
    const plan::MasterEntry *master = nullptr;
    // The catalogue is read only where --master names an entry of it.
    if (arguments.value("master") != nullptr && !loadNamedMaster(arguments, masters, master))
        return kExitUsage;
    // The planned length is a text like a field's: one the conversions reject is no usage
    // error but a failure, shown on the chart as the verdict's message.
    const std::string *lengthText = arguments.value("length");
    // Every usage error is reported before chartData runs, and chartData runs before the file is
    // opened, so a refused command writes no file.
    const plan::ChartData data = plan::chartData(
        texts[0], texts[1], *separator, *metersMax, marker,
        lengthText != nullptr ? std::optional<std::string_view>(*lengthText) : std::nullopt, *rules,
        {master});
    // The suffix is already known to be svg or png, so anything that is not svg is drawn as PNG.
    const draw::ImageFormat format =
        suffixOf(*output) == "svg" ? draw::ImageFormat::Svg : draw::ImageFormat::Png;
    // The Drawing object is held across writeDrawnFile, so the painting callback runs while it
    // exists.
    const Drawing drawing;
    // writeDrawnFile supplies the device the callback paints into, and its result is the command's
    // exit status.
    return writeDrawnFile(
        *output, [&](QIODevice &device) { return draw::writeChart(data, format, device); });
}

int runReport(const Arguments &arguments)
{
    const auto &texts = arguments.texts();
    // The four texts are R C N L in this order, and the same four feed both the plain report and
    // the report on a master.
    if (texts.size() != 4)
        return usageError("report takes four texts: R C N L");
    const std::string *output = outputWithSuffix(arguments, {"pdf"});
    if (output == nullptr)
        return usageError("report needs --output FILE.pdf");
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return kExitUsage;
    const auto rules = segmentRules(arguments);
    if (!rules)
        return kExitUsage;
    const std::string *masterName = arguments.value("master");
    // Without --master the segment is judged by the rules alone, and the master catalogue is never
    // loaded.
    if (masterName == nullptr) {
        const plan::SegmentReport report =
            plan::reportSegment({texts[0], texts[1], texts[2], texts[3]}, *separator, *rules);
        const Drawing drawing;
        return writeDrawnFile(*output,
                              [&](QIODevice &device) { return draw::writeReport(report, device); });
    }
    // A named master: the segment judged as a plant's row on it, and the master named with its
    // figures, their source and its budget for the N meters.
    auto loaded = plan::loadMasterCatalogue(plan::masterCatalogueSources());
    if (const auto *reason = std::get_if<std::string>(&loaded))
        return usageError(*reason);
    // loaded holds either the catalogue or a reason string, and the reason case has already
    // returned.
    const plan::MasterCatalogue masters = std::get<plan::MasterCatalogue>(std::move(loaded));
    plan::PlantOptions options;
    // options.masters points at masters, which stays alive through judgePlantSegment and
    // masterLines.
    options.masters = &masters;
    options.master = masters.find(*masterName);
    if (options.master == nullptr)
        return usageError("--master '" + *masterName +
                          "' is not in the master catalogue (mbuscalc masters lists it)");
    // The segment is given the texts a plant's row holds, so the master's figures judge it as in a
    // plant.
    plan::PlantSegment segment;
    segment.resistance = texts[0];
    segment.capacitance = texts[1];
    segment.meters = texts[2];
    segment.length = texts[3];
    // The parsed rules go back to texts: masterUnitLoads through IntToStr and only when given,
    // distribution through its key.
    if (rules->masterUnitLoads)
        segment.masterUnitLoads = bus::IntToStr(*rules->masterUnitLoads);
    segment.distribution = plan::distributionKey(rules->distribution);
    const plan::JudgedSegment judged = plan::judgePlantSegment(segment, *separator, options);
    const plan::SegmentReport report =
        plan::reportSegment({texts[0], texts[1], texts[2], texts[3]}, judged.verdict, *separator);
    QStringList master;
    // An N that is no whole number passes -1 to masterLines: "12" gives 12, "abc" gives -1.
    const auto meters = bus::tryStrToInt(texts[2]);
    for (const std::string &line :
         plan::masterLines(*options.master, meters ? *meters : -1, 0, *separator))
        master << QString::fromStdString(line);
    const Drawing drawing;
    return writeDrawnFile(
        *output, [&](QIODevice &device) { return draw::writeReport(report, device, master); });
}

// Both chart and report list these two options.
constexpr Option kMasterOption{"master-ul", "N",
                               "the unit loads the master supplies: more meters work at\n"
                               "no rate (limit Master), drawn as a line"};
constexpr Option kDistributionOption{"distribution", "D",
                                     "end (all meters at the far end, the default) or even\n"
                                     "(spread evenly, the last at the far end)"};

// Both --meters and --length are listed, yet runSweep accepts only the one its page sweeps.
constexpr Option kSweepOptions[] = {
    kSeparatorOption,
    {"meters", "RANGE", "sweep length: the numbers of meters, whole numbers"},
    {"length", "RANGE", "sweep count: the lengths in km"}};
// The limits in this help text (1 to 100000, default 250) and in runChart's usage error are plain
// text, so changing kMaxChartMeters or kDefaultChartMeters means changing these texts too.
constexpr Option kChartOptions[] = {
    kSeparatorOption,
    {"meters-max", "M", "the last number of meters shown, 1 to 100000 (default 250)"},
    {"meters", "N",
     "mark N meters: the highest rate at which any cable of N meters\n"
     "is possible, the rule that limits it there and its length"},
    {"length", "L",
     "the planned length in km, a text as the count page reads it:\n"
     "drawn as a line; with --meters the mark gives the segment's\n"
     "verdict (its highest rate and the rule that limits it)"},
    {"output", "FILE", "the file to write, .svg or .png"},
    kMasterOption,
    kDistributionOption,
    {"master", "NAME",
     "a designation of the master catalogue (mbuscalc masters): the\n"
     "supply curve of its voltage budget in place of the 16 V one"}};
constexpr Option kReportOptions[] = {kSeparatorOption,
                                     {"output", "FILE", "the file to write, .pdf"},
                                     kMasterOption,
                                     kDistributionOption,
                                     {"master", "NAME",
                                      "a master of the master catalogue (mbuscalc masters): the\n"
                                      "segment judged by its figures, and the master named with\n"
                                      "them, their source and its budget for the N meters"}};

} // namespace

// Each Command holds its name, usage lines, one-line summary, long help, options table and the
// function that runs it.
const Command kSweepCommand{
    "sweep",
    "sweep length [--decimal-separator=C] R C --meters FROM..TO[:STEP]\n"
    "sweep count  [--decimal-separator=C] R C --length FROM..TO:STEP",
    "one page's results for each value of a range, as CSV",
    "Writes CSV on standard output: a header (N or L, the batch keys, status, message) and\n"
    "one row per value, each cell the text the window shows. Cells are separated by ';'\n"
    "where the decimal separator is ',', by ',' otherwise. Lengths step exactly in decimal\n"
    "(0,05..20:0,05 gives 0,05 0,1 ... 20). At most 1000000 rows.\n",
    kSweepOptions,
    runSweep};

const Command kChartCommand{
    "chart",
    "chart  [--decimal-separator=C] R C [--meters-max M] [--meters N] [--length L]\n"
    "       [--master-ul N] [--distribution end|even] [--master NAME]\n"
    "       --output FILE.svg|FILE.png",
    "cable length against the number of meters, as SVG or PNG",
    "Draws the longest cable for 1 to M meters: the supply limit and the limits at 300,\n"
    "2400 and 9600 Bit/s, each with its own dash pattern, the region that works at each\n"
    "rate shaded, and the meters at which the supply and a rate swap as the limit. Where\n"
    "the lengths below 1 km would crowd the bottom of the plot, a second plot shows them\n"
    "on a logarithmic axis. With --distribution even the supply for meters spread evenly is\n"
    "a curve of its own and bounds the regions; --master-ul draws the master's capacity.\n"
    "With --master the supply curve is that master's voltage budget, which falls as N grows\n"
    "where it has an internal resistance, and the title names it. A failure is written on\n"
    "the chart, and the file still made.\n",
    kChartOptions,
    runChart};

const Command kReportCommand{
    "report",
    "report [--decimal-separator=C] R C N L [--master-ul N] [--distribution end|even]\n"
    "       [--master NAME] --output FILE.pdf",
    "a one-page A4 report on a segment of N meters and L km, as PDF",
    "Writes both pages' results for N meters and L km, which rule limits the segment at each\n"
    "rate and what the other leaves, the chart and the rules used, on one A4 page. With\n"
    "--master, judged by the master's own figures, which the report names with their source\n"
    "and the master's voltage budget for the N meters.\n",
    kReportOptions,
    runReport};

} // namespace cli
