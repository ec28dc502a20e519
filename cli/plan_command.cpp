// mbuscalc plan: a whole plant, one planned segment a row of a CSV file, each judged at every
// rate, with the plant's verdict; as a table, CSV or JSON Lines, and the plant's documentation
// form as a PDF.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QIODevice>

#include "cli/command.h"
#include "cli/exit_status.h"
#include "cli/files.h"
#include "cli/json_writer.h"
#include "cli/standard_output.h"
#include "generated/version.h"
#include "plan/csv.h"
#include "plan/csv_reader.h"
#include "plan/plant.h"
#include "plan/plant_form.h"
#include "plan/write_file.h"

namespace cli {

namespace {

enum class Format { Text, Csv, Json };

// Where the answer goes: standard output, or a file written whole.
class Answer {
public:
    virtual ~Answer() = default;
    // judgeAll calls begin once with the column names, then segment once per row, then end once
    // with the plant's verdict.
    virtual void begin(const std::vector<std::string> &columns) = 0;
    virtual void segment(const plan::JudgedSegment &judged,
                         const std::vector<std::string> &cells) = 0;
    virtual void end(const plan::PlantVerdict &plant) = 0;
};

// Each row goes straight to the CSV writer; end only flushes, so the plant's verdict is not part
// of the CSV answer.
class CsvAnswer final : public Answer {
public:
    CsvAnswer(plan::Output &out, char separator) : m_csv(out, plan::csvDelimiter(separator)) {}
    void begin(const std::vector<std::string> &columns) override { row(columns); }
    void segment(const plan::JudgedSegment &, const std::vector<std::string> &cells) override
    {
        row(cells);
    }
    void end(const plan::PlantVerdict &) override { m_csv.flush(); }

private:
    void row(const std::vector<std::string> &cells)
    {
        for (const std::string &cell : cells)
            m_csv.cell(cell);
        m_csv.endRow();
    }
    plan::CsvWriter m_csv;
};

// JSON Lines: one object per segment, keyed by the column names that begin stored, then one last
// line with the plant's highest rate and failing segments.
class JsonAnswer final : public Answer {
public:
    explicit JsonAnswer(plan::Output &out) : m_out(out) {}
    void begin(const std::vector<std::string> &columns) override { m_columns = columns; }
    void segment(const plan::JudgedSegment &, const std::vector<std::string> &cells) override
    {
        JsonObjectWriter writer(m_buffer, &m_out);
        for (std::size_t i = 0; i < cells.size(); ++i)
            writer.member(m_columns[i], cells[i]);
        writer.close();
        m_buffer += '\n';
        // The buffer is written once it reaches 64 KiB (1 << 16 bytes), so a long plant costs few
        // writes and bounded memory.
        if (m_buffer.size() >= 1 << 16)
            flush();
    }
    void end(const plan::PlantVerdict &plant) override
    {
        m_buffer += R"({"plant":{"highest_rate":)";
        const bus::Rate *rate = plant.highestRate();
        // An empty string stands for no rate at which every segment works.
        appendJsonString(m_buffer, rate != nullptr ? plan::rateKey(*rate) : std::string_view());
        m_buffer += R"(,"failing":[)";
        bool first = true;
        for (const std::string &name : plant.failing()) {
            if (!first)
                m_buffer += ',';
            first = false;
            appendJsonString(m_buffer, name, &m_out);
        }
        // The plant line ends the stream and is flushed together with any rows still buffered.
        m_buffer += "]}}\n";
        flush();
    }

private:
    void flush()
    {
        m_out.write(m_buffer);
        m_buffer.clear();
    }
    plan::Output &m_out;
    std::vector<std::string> m_columns;
    std::string m_buffer;
};

// An aligned table for a terminal: the inputs, the verdict at each rate and the highest rate,
// then the plant's verdict. The widths need every row, so the table is written at the end.
class TextAnswer final : public Answer {
public:
    explicit TextAnswer(plan::Output &out) : m_out(out) {}
    // The input's column names are not used; the table has fixed German headings of its own.
    void begin(const std::vector<std::string> &) override
    {
        m_rows.push_back({"Segment", "Kabel", "R", "C", "N", "L", "300 Bits/s", "2400 Bits/s",
                          "9600 Bits/s", "Höchste Rate", "Meldung"});
    }
    void segment(const plan::JudgedSegment &judged, const std::vector<std::string> &) override
    {
        const plan::PlantSegment &s = judged.segment;
        std::vector<std::string> row{s.name,        s.cable,  s.resistance,
                                     s.capacitance, s.meters, s.length};
        for (const plan::RateVerdict &rate : judged.verdict.rates) {
            // A segment that could not be judged gets "-" in every rate column; a judged one says
            // that no segment is possible at that rate, or else whether it works, the limiting
            // factor and the margin in km.
            if (judged.status != bus::Status::Ok)
                row.emplace_back("-");
            else if (!rate.possible)
                row.emplace_back("nein, kein Segment möglich");
            else // "ja, Versorgung, 0,844 km" or "nein, Kapazität, -1 km"
                row.push_back((rate.works ? "ja, " : "nein, ") +
                              std::string(plan::limitName(rate.limit)) + ", " + rate.marginKm +
                              " km");
        }
        const bus::Rate *highest = judged.verdict.highestRate;
        row.emplace_back(highest != nullptr ? std::string(highest->label) : "keine");
        row.push_back(judged.message);
        m_rows.push_back(std::move(row));
    }
    void end(const plan::PlantVerdict &plant) override
    {
        // Widths come from every row, the header included, counted in characters so that umlauts
        // do not widen a column by their extra bytes.
        std::vector<std::size_t> widths(m_rows.front().size(), 0);
        for (const auto &row : m_rows)
            for (std::size_t i = 0; i < row.size(); ++i)
                widths[i] = std::max(widths[i], displayWidth(row[i]));
        std::string text;
        for (const auto &row : m_rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                if (i + 1 < row.size())
                    line.append(widths[i] - displayWidth(row[i]) + 2, ' ');
            }
            // Empty last cells would leave the padding before them at the end of the line; it is
            // trimmed.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            text += line + '\n';
            // As in JsonAnswer, text is written in chunks of at least 64 KiB rather than all at
            // the end.
            if (text.size() >= 1 << 16) {
                m_out.write(text);
                text.clear();
            }
        }
        const bus::Rate *rate = plant.highestRate();
        text += "\nAnlage: ";
        text += rate != nullptr ? "höchste Baudrate " + std::string(rate->label)
                                : std::string("keine Baudrate, bei der jedes Segment arbeitet");
        text += '\n';
        // The failing segments are listed only when there is a next rate above the plant's highest
        // to fail at.
        if (const bus::Rate *next = plant.nextRate()) {
            text += "Bei " + std::string(next->label) + " scheitern:";
            for (const std::string &name : plant.failing())
                text += ' ' + name;
            text += '\n';
        }
        m_out.write(text);
    }

private:
    // Characters, not bytes: each UTF-8 sequence counts once.
    static std::size_t displayWidth(std::string_view text)
    {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "ä" is the two bytes
        // 0xC3 0xA4 and counts once.
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }

    plan::Output &m_out;
    std::vector<std::vector<std::string>> m_rows;
};

// Text is the fallback: it is built both for Format::Text and, after the switch, for any other
// value.
std::unique_ptr<Answer> answerIn(Format format, plan::Output &out, char separator)
{
    switch (format) {
    case Format::Csv:
        return std::make_unique<CsvAnswer>(out, separator);
    case Format::Json:
        return std::make_unique<JsonAnswer>(out);
    case Format::Text:
        break;
    }
    return std::make_unique<TextAnswer>(out);
}

// The plant file's descriptor: standard input for "-".
class PlantFile {
public:
    // "-" means standard input; otherwise the file is opened read-only and close-on-exec, and
    // errno is kept right away before any later call can change it.
    explicit PlantFile(const std::string &name)
        : m_fd(name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC)),
          m_error(m_fd < 0 ? errno : 0)
    {
    }
    ~PlantFile()
    {
        // Only a descriptor above standard input's is closed, so standard input and a failed open
        // (-1) are left alone.
        if (m_fd > STDIN_FILENO)
            ::close(m_fd);
    }
    PlantFile(const PlantFile &) = delete;
    PlantFile &operator=(const PlantFile &) = delete;
    int fd() const { return m_fd; }
    int error() const { return m_error; }

private:
    int m_fd;
    int m_error;
};

int runPlan(const Arguments &arguments)
{
    const auto &texts = arguments.texts();
    // Exactly one positional text is accepted: the plant file's name, or "-".
    if (texts.size() != 1)
        return usageError("plan takes one plant file (CSV), or '-' for standard input");
    const std::string &fileName = texts[0];

    const std::string *formatName = arguments.value("format");
    const std::string *output = arguments.value("output");
    const std::string suffix = output != nullptr ? suffixOf(*output) : std::string();
    // The suffix of --output chooses between the PDF form and a file for the answer; any other
    // suffix is a usage error.
    if (output != nullptr && suffix != "pdf" && suffix != "csv" && suffix != "json" &&
        suffix != "txt")
        return usageError("plan writes --output FILE.pdf (the form), or the answer to "
                          "FILE.csv, FILE.json or FILE.txt");
    Format format = Format::Text;
    // --format wins; without it the suffix picks csv or json, and anything else, .txt, .pdf or no
    // --output at all, means text.
    const std::string wanted = formatName != nullptr ? *formatName
                               : suffix == "csv"     ? "csv"
                               : suffix == "json"    ? "json"
                                                     : "text";
    if (wanted == "csv")
        format = Format::Csv;
    else if (wanted == "json")
        format = Format::Json;
    else if (wanted != "text")
        return usageError("--format takes text, csv or json");
    const bool answerToFile = output != nullptr && suffix != "pdf";
    // An answer file must match the format: --format csv with --output plan.json fails here, while
    // .txt counts as text.
    if (answerToFile && (suffix == "txt" ? "text" : suffix) != wanted)
        return usageError("--format " + wanted + " does not go into --output " + *output);
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return kExitUsage;

    // The plant file is opened only after every option has been checked, so a usage error never
    // reads the input.
    const PlantFile file(fileName);
    if (file.error() != 0)
        return usageError("cannot read " + fileName + ": " + std::strerror(file.error()));
    plan::CsvReader reader(file.fd(), plan::csvDelimiter(*separator));
    std::vector<std::string> cells;
    std::optional<plan::PlantColumns> columns;
    // Blank lines before the header are skipped; the first other row must be the header, and its
    // error names the reader's line.
    while (reader.next(cells)) {
        if (reader.blank())
            continue;
        auto header = plan::readPlantHeader(cells);
        if (const auto *reason = std::get_if<std::string>(&header))
            return usageError(fileName + " line " + std::to_string(reader.line()) + ": " + *reason);
        columns = std::get<plan::PlantColumns>(std::move(header));
        break;
    }
    if (!columns) {
        if (reader.error() != 0)
            return failure("cannot read " + fileName + ": " + std::strerror(reader.error()));
        return usageError(fileName + " line " +
                          std::to_string(std::max<std::size_t>(reader.line(), 1)) + ": no header");
    }

    const bool form = output != nullptr && suffix == "pdf";
    // The form is titled with the file name, or "Standardeingabe" for standard input, and carries
    // the program's version and the separator; its last two members start empty.
    plan::PlantForm plant{fileName == "-" ? "Standardeingabe" : fileName,
                          "mbuscalc " + std::string(mbusplan::kVersion),
                          *separator,
                          {},
                          {}};
    // judgeAll reads the rows left after the header, so it can run only once; false means the
    // output or the reader failed.
    const auto judgeAll = [&](plan::Output &out) {
        const std::unique_ptr<Answer> answer = answerIn(format, out, *separator);
        answer->begin(plan::planColumns(*columns));
        while (reader.next(cells)) {
            if (reader.blank())
                continue;
            plan::JudgedSegment judged = plan::judgePlantSegment(
                plan::readPlantRow(*columns, std::move(cells), reader.line()), *separator);
            answer->segment(judged, plan::planCells(judged));
            plant.plant.add(judged);
            // Judged segments are kept only for the PDF form; otherwise memory does not grow with
            // the number of rows.
            if (form)
                plant.segments.push_back(std::move(judged));
            // The first write error stops the loop, so the remaining rows are not judged for an
            // output that has already failed.
            if (out.error() != 0)
                return false;
        }
        answer->end(plant.plant);
        return reader.error() == 0;
    };

    if (answerToFile) {
        // A failed write may follow judgeAll stopping on a read error, so the reader's error is
        // checked first to name the right file.
        if (const int error = plan::writeFile(*output, judgeAll); error != 0) {
            if (reader.error() != 0)
                return failure("cannot read " + fileName + ": " + std::strerror(reader.error()));
            return failure("cannot write " + *output + ": " + std::strerror(error));
        }
    } else {
        // judgeAll's result is not used here; only a read error is reported at this point.
        judgeAll(standardOutput());
        if (reader.error() != 0)
            return failure("cannot read " + fileName + ": " + std::strerror(reader.error()));
    }
    // The form comes after the answer because it needs every judged segment and the plant's
    // verdict.
    if (form) {
        const int status = writeDrawnFile(
            *output, [&](QIODevice &device) { return plan::writePlantForm(plant, device); });
        if (status != kExitDone)
            return answerToFile ? status : finishOutput(status);
    }
    // Exit status 1 unless every segment has a rate, as the command's help states.
    const int status = plant.plant.everySegmentHasARate() ? kExitDone : kExitFailure;
    return answerToFile ? status : finishOutput(status);
}

// The help texts of --format and --output are given in the command's long help.
constexpr Option kPlanOptions[] = {kSeparatorOption, {"format", "FORMAT"}, {"output", "FILE"}};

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
    "works at no rate or has a failure.\n"
    "\n"
    "Options:\n"
    "  --decimal-separator=C  the decimal separator (default: the locale's, or '.')\n"
    "  --format FORMAT        text (an aligned table, the default), csv or json\n"
    "  --output FILE.pdf      also write the plant's documentation form\n"
    "  --output FILE.csv|FILE.json|FILE.txt\n"
    "                         write the answer to the file instead of standard output\n",
    kPlanOptions,
    runPlan};

} // namespace cli
