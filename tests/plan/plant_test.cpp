// Reading a plant file (its CSV dialect, its header, rows of the wrong width), the plant's
// verdict, and the answer's columns and cells against both pages' own results.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "files/csv_reader.h"
#include "plan/page_answer.h"
#include "plan/plant.h"
#include "plan/plant_file.h"

namespace {

using Cells = std::vector<std::string>;

// Every record of a text, read through a pipe as the command reads its file.
std::vector<Cells> records(const std::string &text, char delimiter)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    files::CsvReader reader(fds[0], delimiter);
    std::vector<Cells> all;
    Cells cells;
    while (reader.next(cells))
        all.push_back(reader.blank() ? Cells{"<blank>"} : cells);
    ::close(fds[0]);
    return all;
}

TEST(CsvReader, Records)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<Cells> expected;
    };
    const Case cases[] = {
        {"plain", "a;b\nc;d\n", {{"a", "b"}, {"c", "d"}}},
        {"no newline at the end", "a;b", {{"a", "b"}}},
        {"CRLF", "a;b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"a lone CR is a character", "a\rb;c\n", {{"a\rb", "c"}}},
        {"quoted delimiter, line break and doubled quotes",
         "\"a;b\";\"x\ny\";\"say \"\"hi\"\"\"\n",
         {{"a;b", "x\ny", "say \"hi\""}}},
        {"empty cells", ";;\n", {{"", "", ""}}},
        {"a quote inside an unquoted cell stands", "a\"b;c\n", {{"a\"b", "c"}}},
        {"spaces are kept", " 75 ; 50\n", {{" 75 ", " 50"}}},
        {"blank lines", "a\n\n\r\nb\n", {{"a"}, {"<blank>"}, {"<blank>"}, {"b"}}},
        {"an unclosed quote runs to the end", "a;\"b\nc", {{"a", "b\nc"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(records(c.text, ';'), c.expected);
    }
    EXPECT_EQ(records("1.5,\"a,b\"\n", ','), (std::vector<Cells>{{"1.5", "a,b"}}));
}

TEST(PlantHeader, ColumnsInAnyOrder)
{
    const auto header =
        plan::readPlantHeader({"\xEF\xBB\xBF L", "floor", "N ", "segment", "remarks", "C", "R"});
    ASSERT_TRUE(std::holds_alternative<plan::PlantColumns>(header));
    const auto &columns = std::get<plan::PlantColumns>(header);
    EXPECT_EQ(columns.length, 0u);
    EXPECT_EQ(columns.meters, 2u);
    EXPECT_EQ(columns.segment, 3u);
    EXPECT_EQ(columns.capacitance, 5u);
    EXPECT_EQ(columns.resistance, 6u);
    EXPECT_FALSE(columns.cable);
    EXPECT_EQ(columns.passedNames, (Cells{"remarks", "floor"}));

    const auto errors = {
        std::pair<Cells, std::string>{{"segment", "R", "C", "N"}, "no column 'L'"},
        {{"segment", "R", "C", "N", "L", "R"}, "the column 'R' stands twice"},
        {{"segment", "r", "C", "N", "L"}, "no column 'R'"},
    };
    for (const auto &[cells, reason] : errors)
        EXPECT_EQ(std::get<std::string>(plan::readPlantHeader(cells)), reason);
}

// What a writer needs to put a plant file back as it stands: the header's cells exactly as
// read, spaces and names of passed-through columns included, after blank lines before it.
TEST(PlantFile, HeaderCellsAsRead)
{
    char path[] = "/tmp/plant_test.XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "\n segment ;R;C;floor;N;L \nS1;75;50;2;50;2\n";
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    plan::PlantFile file(path, ',');
    ASSERT_TRUE(file.readHeader());
    EXPECT_EQ(file.headerCells(), (Cells{" segment ", "R", "C", "floor", "N", "L "}));
    plan::PlantSegment segment;
    ASSERT_TRUE(file.next(segment));
    EXPECT_EQ(segment.passed, Cells{"2"});
    ::unlink(path);
}

TEST(PlantRows, WrongWidthsAreAnsweredWithTheirReason)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    const plan::PlantSegment shorter = plan::readPlantRow(columns, {"S1", "75", "50"}, 4);
    EXPECT_EQ(shorter.name, "S1");
    EXPECT_EQ(shorter.rowError, "line 4 has 3 cells where the header has 5");
    const plan::PlantSegment longer =
        plan::readPlantRow(columns, {"S2", "75", "50", "50", "2", "x"}, 5);
    EXPECT_EQ(longer.rowError, "line 5 has 6 cells where the header has 5");
    const plan::JudgedSegment judged = plan::judgePlantSegment(longer, ',');
    EXPECT_EQ(judged.status, bus::Status::Error);
    EXPECT_EQ(judged.message, longer.rowError);
    EXPECT_EQ(judged.verdict.highestRate, nullptr);
}

// The answer's cells hold both pages' own results for the row's texts, under the keys the
// columns name, and the passed-through cells at the end.
TEST(PlantAnswer, CellsAreThePagesResults)
{
    const auto columns = std::get<plan::PlantColumns>(
        plan::readPlantHeader({"segment", "cable", "R", "C", "N", "L", "remarks", "floor"}));
    const Cells names = plan::planColumns(columns);
    ASSERT_EQ(names.size(), 6u + 8 + 7 + 12 + 3 + 2);
    EXPECT_EQ((Cells(names.begin(), names.begin() + 7)),
              (Cells{"segment", "cable", "R", "C", "N", "L", "max_length_km"}));
    EXPECT_EQ(names[12], "length_baud");
    EXPECT_EQ(names[19], "count_baud");
    EXPECT_EQ((Cells(names.begin() + 21, names.begin() + 25)),
              (Cells{"works_300", "limit_300", "margin_km_300", "margin_meters_300"}));
    EXPECT_EQ((Cells(names.end() - 5, names.end())),
              (Cells{"highest_rate", "status", "message", "remarks", "floor"}));

    for (const Cells &row : {Cells{"S1", "J-Y(St)Y", "75", "50", "50", "2", "Keller", "EG"},
                             Cells{"S2", "", "75", "0", "50", "2", "", "1"},
                             Cells{"S3", "", "0,5", "120", "250", "0,3", "", ""}}) {
        SCOPED_TRACE(row[0]);
        const plan::JudgedSegment judged =
            plan::judgePlantSegment(plan::readPlantRow(columns, Cells(row), 2), ',');
        const Cells cells = plan::planCells(judged);
        ASSERT_EQ(cells.size(), names.size());
        EXPECT_EQ((Cells(cells.begin(), cells.begin() + 6)), (Cells(row.begin(), row.begin() + 6)));
        std::size_t at = 6;
        for (const auto &[page, third] :
             {std::pair{&bus::kLengthPage, row[4]}, std::pair{&bus::kCountPage, row[5]}}) {
            const plan::PageAnswer answer = plan::answerPage(*page, {row[2], row[3], third}, ',');
            for (std::size_t i = 0; i < page->results.size(); ++i, ++at)
                EXPECT_EQ(cells[at], i < answer.written() ? answer.text(i) : "") << names[at];
        }
        EXPECT_EQ((Cells(cells.end() - 2, cells.end())), (Cells(row.end() - 2, row.end())));
    }
}

TEST(PlantVerdict, TheWeakestSegmentGoverns)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    const auto judged = [&](Cells row) {
        return plan::judgePlantSegment(plan::readPlantRow(columns, std::move(row), 2), ',');
    };
    plan::PlantVerdict plant;
    EXPECT_EQ(plant.highestRate(), nullptr);              // no segment, no rate
    plant.add(judged({"fast", "75", "50", "10", "0,5"})); // 9600
    EXPECT_EQ(plant.highestRate()->baud, 9600);
    EXPECT_EQ(plant.nextRate(), nullptr);
    plant.add(judged({"a", "75", "50", "50", "2"}));    // 2400
    plant.add(judged({"b", "75", "50", "150", "0,5"})); // 2400
    EXPECT_EQ(plant.highestRate()->baud, 2400);
    EXPECT_EQ(plant.nextRate()->baud, 9600);
    EXPECT_EQ(plant.failing(), (Cells{"a", "b"}));
    plant.add(judged({"broken", "75", "0", "50", "2"}));
    EXPECT_EQ(plant.highestRate(), nullptr);
    EXPECT_EQ(plant.nextRate()->baud, 300);
    EXPECT_EQ(plant.failing(), (Cells{"broken"}));
    EXPECT_EQ(plant.segments(), 4u);
    EXPECT_FALSE(plant.everySegmentHasARate());
}

// With a negative capacitance the higher rates allow the longer cables: this segment fails at
// 300 Bit/s (4 km) but works at 2400 and 9600 (18 and 22 km; the supply allows 8,888 km).
TEST(PlantVerdict, EachRateIsAskedOnItsOwn)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    plan::PlantVerdict plant;
    const plan::JudgedSegment inverted = plan::judgePlantSegment(
        plan::readPlantRow(columns, {"inverted", "1", "-50", "1200", "5"}, 2), ',');
    ASSERT_EQ(inverted.verdict.highestRate->baud, 9600);
    EXPECT_FALSE(inverted.verdict.rates[0].works);
    plant.add(inverted);
    EXPECT_EQ(plant.highestRate()->baud, 9600);
    EXPECT_EQ(plant.nextRate(), nullptr);
    EXPECT_TRUE(plant.everySegmentHasARate());
    plant.add(plan::judgePlantSegment(
        plan::readPlantRow(columns, {"plain", "75", "50", "50", "2"}, 3), ','));
    // Both work at 2400 Bit/s, though not at 300: the plant runs at 2400, held back by the
    // segment that fails at 9600.
    EXPECT_EQ(plant.highestRate()->baud, 2400);
    EXPECT_EQ(plant.nextRate()->baud, 9600);
    EXPECT_EQ(plant.failing(), (Cells{"plain"}));
    EXPECT_TRUE(plant.everySegmentHasARate());
}

} // namespace
