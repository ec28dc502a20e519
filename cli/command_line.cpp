#include "cli/command_line.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include "cli/batch.h"
#include "cli/computation.h"
#include "cli/fields.h"
#include "cli/plan_commands.h"
#include "cli/sweep.h"
#include "generated/version.h"
#include "platform/decimal_separator.h"

namespace cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: mbuscalc length [--decimal-separator=C] [--json] [--] R C N\n"
    "       mbuscalc count  [--decimal-separator=C] [--json] [--] R C L\n"
    "       mbuscalc batch  [--decimal-separator=C]\n"
    "       mbuscalc sweep length [--decimal-separator=C] R C --meters FROM..TO[:STEP]\n"
    "       mbuscalc sweep count  [--decimal-separator=C] R C --length FROM..TO:STEP\n"
    "       mbuscalc chart  [--decimal-separator=C] R C [--meters-max M] [--meters N]\n"
    "                       --output FILE.svg|FILE.png\n"
    "       mbuscalc report [--decimal-separator=C] R C N L --output FILE.pdf\n";

constexpr std::string_view kHelp =
    "\n"
    "Runs the two computations of mbusplan for scripts.\n"
    "  length  the longest bus cable for N meters\n"
    "  count   the most meters on L km of cable\n"
    "  batch   JSON Lines requests on standard input, such as\n"
    "            {\"page\":\"length\",\"R\":\"75\",\"C\":\"50\",\"N\":\"50\"}\n"
    "            {\"page\":\"count\",\"R\":\"75\",\"C\":\"50\",\"L\":\"2\"}\n"
    "          one JSON answer a line on standard output\n"
    "  sweep   one page's results for each value of a range, as CSV (';' between cells\n"
    "          where the decimal separator is ',', else ','); lengths step exactly in decimal\n"
    "  chart   cable length against the number of meters 1..M (default 250): supply and\n"
    "          300, 2400 and 9600 Bit/s, the 2400 Bit/s working region shaded\n"
    "  report  a one-page A4 PDF for N meters and L km: results, limits, chart, rules\n"
    "R is the cable's resistance in Ohm/km, C its capacitance in nF/km. Each text is read\n"
    "exactly as a field of the window holds it.\n"
    "\n"
    "Options:\n"
    "  --decimal-separator=C  the decimal separator, one ASCII character that is no digit,\n"
    "                         sign, 'E' or 'e' (default: the locale's decimal symbol, or '.')\n"
    "  --json                 print one JSON object instead of labelled lines\n"
    "  --meters RANGE | N     sweep length: the meters; chart: the meters to mark\n"
    "  --length RANGE         sweep count: the lengths in km\n"
    "  --meters-max M         chart: the last number of meters shown (1 to 100000)\n"
    "  --output FILE          chart and report: the file to write\n"
    "  --                     end of options: the texts that follow may start with '-'\n"
    "  -h, --help             show this help\n"
    "  --version              show the name and version, as the first argument\n"
    "\n"
    "Exit status: 0 done, 1 a failure or missing input, 2 bad usage.\n";

void print(std::FILE *stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The most meters a chart shows.
constexpr int kMaxChartMeters = 100000;

int usageError(std::string_view reason)
{
    std::string text = "mbuscalc: ";
    text += reason;
    text += '\n';
    text += kUsage;
    text += "Try 'mbuscalc --help' for more.\n";
    print(stderr, text);
    return kExitUsage;
}

// One printable ASCII character that cannot be mistaken for a part of a number: a digit, a sign
// or an exponent letter as separator would make results such as "25844" ambiguous.
bool isUsableSeparator(char c)
{
    if (c <= ' ' || c >= 0x7F)
        return false;
    return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'E' && c != 'e';
}

// Arguments travel through Qt as Latin-1, which maps each byte to one QChar and back, so the
// texts come out byte for byte as given whatever their encoding.
QString fromBytes(const char *bytes)
{
    return QString::fromLatin1(bytes);
}
std::string toBytes(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Prints each result as "<label> <text> <unit>" the moment it is written.
class TextSink final : public bus::ResultSink {
public:
    void write(bus::Field field, std::string_view text) override
    {
        const FieldNames &names = namesOf(field);
        std::string line(names.label);
        // Labels such as "300 Bits/s" stand beside their field in the window; here the colon
        // keeps label and value apart.
        if (line.back() != ':')
            line += ':';
        line += ' ';
        line += text;
        if (!names.unit.empty()) {
            line += ' ';
            line += names.unit;
        }
        line += '\n';
        print(stdout, line);
    }
};

int compute(Page page, const bus::Inputs &inputs, char separator, bool json)
{
    if (json) {
        std::string out;
        const Status status = appendComputationAnswer(page, inputs, separator, out);
        out += '\n';
        print(stdout, out);
        return status == Status::Ok ? kExitDone : kExitFailure;
    }
    TextSink sink;
    const Outcome outcome = runComputation(page, inputs, separator, sink);
    if (outcome.status == Status::Ok)
        return kExitDone;
    std::fflush(stdout);
    print(stderr, outcome.message + '\n');
    return kExitFailure;
}

} // namespace

int run(int argc, char **argv)
{
    // As the first argument, --version answers alone, whatever follows it.
    if (argc >= 2 && std::string_view(argv[1]) == "--version") {
        print(stdout, "mbuscalc " + std::string(mbusplan::kVersion) + '\n');
        return kExitDone;
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fromBytes(argv[i]);

    QCommandLineParser parser;
    const QCommandLineOption separatorOption(QStringLiteral("decimal-separator"),
                                             QStringLiteral("The decimal separator."),
                                             QStringLiteral("C"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Print one JSON object."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show the help."));
    const QCommandLineOption metersOption(QStringLiteral("meters"),
                                          QStringLiteral("The meters: a range or a number."),
                                          QStringLiteral("N"));
    const QCommandLineOption lengthOption(QStringLiteral("length"),
                                          QStringLiteral("The lengths in km: a range."),
                                          QStringLiteral("RANGE"));
    const QCommandLineOption metersMaxOption(QStringLiteral("meters-max"),
                                             QStringLiteral("The last number of meters shown."),
                                             QStringLiteral("M"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QStringLiteral("The file to write."), QStringLiteral("FILE"));
    parser.addOption(separatorOption);
    parser.addOption(jsonOption);
    parser.addOption(helpOption);
    parser.addOption(metersOption);
    parser.addOption(lengthOption);
    parser.addOption(metersMaxOption);
    parser.addOption(outputOption);
    if (!parser.parse(arguments)) {
        std::string reason = toBytes(parser.errorText());
        if (!parser.unknownOptionNames().isEmpty())
            reason += " A text that starts with '-' goes after '--'.";
        return usageError(reason);
    }
    if (parser.isSet(helpOption)) {
        print(stdout, std::string(kUsage) + std::string(kHelp));
        return kExitDone;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError("no command given");
    const std::string command = toBytes(positional.first());

    // Each command takes only its own options.
    const auto allowed = [&](std::initializer_list<const char *> names) -> std::optional<int> {
        for (const QString &given : parser.optionNames()) {
            if (given == separatorOption.names().first())
                continue;
            if (std::find(names.begin(), names.end(), given) == names.end())
                return usageError("--" + toBytes(given) + " does not apply to " + command);
        }
        return std::nullopt;
    };

    char separator = '.';
    if (parser.isSet(separatorOption)) {
        const std::string value = toBytes(parser.value(separatorOption));
        if (value.size() != 1 || !isUsableSeparator(value[0])) {
            return usageError("--decimal-separator takes one ASCII character other than a digit, "
                              "a sign, 'E', 'e', a space or a control character");
        }
        separator = value[0];
    } else {
        separator = platform::readDecimalSeparator();
    }

    if (command == "batch") {
        if (positional.size() != 1)
            return usageError("batch takes no texts; it reads its requests on standard input");
        if (parser.isSet(jsonOption))
            return usageError("batch always writes JSON; --json belongs to length and count");
        if (const auto status = allowed({}))
            return *status;
        if (!runBatch(STDIN_FILENO, STDOUT_FILENO, separator)) {
            print(stderr, "mbuscalc: reading or writing failed\n");
            return kExitFailure;
        }
        return kExitDone;
    }

    if (command == "sweep") {
        if (positional.size() != 4 || (positional[1] != "length" && positional[1] != "count"))
            return usageError("sweep takes a page (length or count) and two texts: R C");
        const Page sweepPage = positional[1] == "length" ? Page::Length : Page::Count;
        const QCommandLineOption &rangeOption =
            sweepPage == Page::Length ? metersOption : lengthOption;
        const char *rangeName = sweepPage == Page::Length ? "meters" : "length";
        if (const auto status = allowed({rangeName}))
            return *status;
        if (!parser.isSet(rangeOption))
            return usageError(std::string("sweep ") + toBytes(positional[1]) + " needs --" +
                              rangeName);
        const std::string rangeText = toBytes(parser.value(rangeOption));
        const auto range =
            DecimalRange::parse(rangeText, separator, kMaxSweepRows, sweepPage == Page::Count);
        if (!range || (sweepPage == Page::Length && range->scale() != 0)) {
            return usageError(
                sweepPage == Page::Length
                    ? "--meters takes FROM..TO[:STEP] in whole numbers, FROM <= TO, STEP > 0, "
                      "at most 1000000 rows"
                    : "--length takes FROM..TO:STEP in decimals with the decimal separator, "
                      "FROM <= TO, STEP > 0, at most 1000000 rows");
        }
        return runSweep(sweepPage, toBytes(positional[2]), toBytes(positional[3]), *range,
                        separator);
    }

    if (command == "chart" || command == "report") {
        const bool chart = command == "chart";
        if (const auto status =
                chart ? allowed({"meters-max", "meters", "output"}) : allowed({"output"}))
            return *status;
        if (positional.size() != (chart ? 3 : 5))
            return usageError(chart ? "chart takes two texts: R C"
                                    : "report takes four texts: R C N L");
        const QString output = parser.value(outputOption);
        const QString suffix = output.section(QLatin1Char('.'), -1).toLower();
        if (chart ? (suffix != "svg" && suffix != "png") : suffix != "pdf")
            return usageError(chart ? "chart needs --output FILE.svg or FILE.png"
                                    : "report needs --output FILE.pdf");
        if (!chart) {
            return runReport(toBytes(positional[1]), toBytes(positional[2]), toBytes(positional[3]),
                             toBytes(positional[4]), output, separator);
        }
        const auto count = [&](const QCommandLineOption &option) -> std::optional<int> {
            bool ok = false;
            const int value = parser.value(option).toInt(&ok);
            return ok && value >= 1 && value <= kMaxChartMeters ? std::optional<int>(value)
                                                                : std::nullopt;
        };
        const auto metersMax = parser.isSet(metersMaxOption) ? count(metersMaxOption) : 250;
        const auto marker = parser.isSet(metersOption) ? count(metersOption) : std::nullopt;
        if (!metersMax || (parser.isSet(metersOption) && !marker))
            return usageError("--meters-max and --meters take a whole number from 1 to 100000");
        return runChart(toBytes(positional[1]), toBytes(positional[2]), *metersMax, marker, output,
                        separator);
    }

    if (const auto status = allowed({"json"}))
        return *status;
    std::optional<Page> page;
    if (command == "length")
        page = Page::Length;
    else if (command == "count")
        page = Page::Count;
    else
        return usageError("unknown command '" + command + "'");
    if (positional.size() != 4) {
        return usageError(command + (*page == Page::Length ? " takes three texts: R C N"
                                                           : " takes three texts: R C L"));
    }
    const std::string resistance = toBytes(positional[1]);
    const std::string capacitance = toBytes(positional[2]);
    const std::string third = toBytes(positional[3]);
    return compute(*page, {resistance, capacitance, third}, separator, parser.isSet(jsonOption));
}

} // namespace cli
