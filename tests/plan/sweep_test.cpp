// Sweep rows against the core's results for the same texts, and the CSV's form.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bus/pages.h"
#include "plan/sweep.h"
#include "tests/support/recording_sink.h"
#include "tests/support/string_output.h"

namespace {

// Parses range with the decimal separator, the row cap kMaxSweepRows and a flag that is set only
// when page is kCountPage by address, then writes the sweep into a string. A range that fails to
// parse records a test failure and skips the writing.
std::string sweep(const bus::PageDescription &page, const char *r, const char *c, const char *range,
                  char separator)
{
    testing_support::StringOutput out;
    const auto parsed =
        plan::DecimalRange::parse(range, separator, plan::kMaxSweepRows, &page == &bus::kCountPage);
    EXPECT_TRUE(parsed);
    // The parsed && guard keeps writeSweep from running on a range that did not parse.
    EXPECT_TRUE(parsed && plan::writeSweep(page, r, c, *parsed, separator, out));
    return out.text;
}

// Splits on newlines and on delimiter with no handling of quotes, so it suits only output without
// quoted cells. A final newline adds no empty row, because start then equals the size.
std::vector<std::vector<std::string>> rows(const std::string &csv, char delimiter)
{
    std::vector<std::vector<std::string>> table;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find('\n', start);
        std::vector<std::string> cells;
        std::string cell;
        for (std::size_t i = start; i < end; ++i) {
            if (csv[i] == delimiter) {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += csv[i];
            }
        }
        cells.push_back(cell);
        table.push_back(cells);
        start = end + 1;
    }
    return table;
}

// Every row holds the value's text, then exactly what the page writes for it (empty cells
// after a failure), its status and its message.
void expectRowsMatchTheCore(const bus::PageDescription &page, const char *r, const char *c,
                            const char *range, char separator)
{
    // The cells are split on ';' when decimals use ',' and on ',' otherwise, matching the sweep's
    // own delimiter choice that the header test shows.
    const auto table = rows(sweep(page, r, c, range, separator), separator == ',' ? ';' : ',');
    ASSERT_GT(table.size(), 1u);
    ASSERT_EQ(table.front().size(), page.results.size() + 3);
    for (std::size_t i = 1; i < table.size(); ++i) {
        const auto &row = table[i];
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(row.size(), page.results.size() + 3);
        testing_support::RecordingSink sink;
        const bus::Outcome outcome = bus::runPage(page, {r, c, row[0]}, separator, sink);
        // A failing run writes fewer results than the page has, so the cells past the last write
        // must be empty.
        for (std::size_t f = 0; f < page.results.size(); ++f)
            EXPECT_EQ(row[1 + f], f < sink.writes.size() ? sink.writes[f].second : "");
        EXPECT_EQ(row[page.results.size() + 1], bus::statusName(outcome.status));
        EXPECT_EQ(row[page.results.size() + 2], outcome.message);
    }
}

TEST(Sweep, RowsAreTheCoresResults)
{
    expectRowsMatchTheCore(bus::kLengthPage, "75", "50", "1..400:7", ',');
    expectRowsMatchTheCore(bus::kLengthPage, "75", "0", "-2..2", '.');
    expectRowsMatchTheCore(bus::kCountPage, "75", "50", "0,05..20:0,05", ',');
    expectRowsMatchTheCore(bus::kCountPage, "1E-20", "50", "0..0.002:0.001", '.');
}

// At L 0 the count page fails and every result cell stays empty. The length page with C 0 writes
// max_length_km 2.844 before failing, and that cell keeps its text.
TEST(Sweep, HeaderDelimiterAndFailedRows)
{
    EXPECT_EQ(sweep(bus::kCountPage, "75", "0", "0..0,5:0,5", ','),
              "L;max_meters;meters_300;meters_2400;meters_9600;length_km;baud;summary_meters;"
              "status;message\n"
              "0;;;;;;;;error;Division par zéro en virgule flottante.\n"
              "0,5;284;1000;300;100;0,5;2400;284;ok;\n");
    EXPECT_EQ(sweep(bus::kLengthPage, "75", "0", "50..50", '.'),
              "N,max_length_km,total_capacitance_nf,length_300_km,length_2400_km,"
              "length_9600_km,meters,baud,summary_length_km,status,message\n"
              "50,2.844,,,,,,,,error,Division par zéro en virgule flottante.\n");
}

// The cell holding ';' and a quote is wrapped in quotes, with the inner quote doubled.
TEST(Sweep, QuotesCellsHoldingTheDelimiter)
{
    // The message quotes the typed text, delimiter and quotes included.
    EXPECT_EQ(
        sweep(bus::kLengthPage, "7;\"5", "50", "1..1", ','),
        "N;max_length_km;total_capacitance_nf;length_300_km;length_2400_km;"
        "length_9600_km;meters;baud;summary_length_km;status;message\n"
        "1;;;;;;;;;error;\"'7;\"\"5' n'est pas une valeur en virgule flottante correcte.\"\n");
}

} // namespace
