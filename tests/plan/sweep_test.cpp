// Sweep rows against mbuscalc batch's answers for the same requests, and the CSV's form.

#include <cstdio>
#include <string>
#include <vector>

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "cli/batch.h"
#include "cli/fields.h"
#include "cli/sweep.h"

namespace {

std::string sweep(cli::Page page, const char *r, const char *c, const char *range, char separator)
{
    char *data = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&data, &size);
    const auto parsed =
        cli::DecimalRange::parse(range, separator, cli::kMaxSweepRows, page == cli::Page::Count);
    EXPECT_TRUE(parsed);
    EXPECT_TRUE(parsed && cli::writeSweep(page, r, c, *parsed, separator, out));
    std::fclose(out);
    std::string csv(data, size);
    std::free(data);
    return csv;
}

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

// Every row holds exactly what batch answers for the same texts: the same fields, the same
// status and message, and nothing where batch has no member.
void expectRowsMatchBatch(cli::Page page, const char *r, const char *c, const char *range,
                          char separator)
{
    const char delimiter = separator == ',' ? ';' : ',';
    const auto table = rows(sweep(page, r, c, range, separator), delimiter);
    ASSERT_GT(table.size(), 1u);
    const std::vector<std::string> &header = table.front();
    for (std::size_t i = 1; i < table.size(); ++i) {
        const auto &row = table[i];
        ASSERT_EQ(row.size(), header.size());
        QJsonObject request{{"page", page == cli::Page::Length ? "length" : "count"},
                            {"R", r},
                            {"C", c},
                            {page == cli::Page::Length ? "N" : "L", row[0].c_str()}};
        const std::string line =
            QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString();
        const QJsonObject answer =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(cli::answerBatchLine(line, separator)))
                .object();
        SCOPED_TRACE(line);
        for (std::size_t column = 1; column < header.size(); ++column) {
            const QString key = QString::fromStdString(header[column]);
            EXPECT_EQ(row[column], answer.value(key).toString().toStdString()) << header[column];
        }
    }
}

TEST(Sweep, RowsAreBatchAnswers)
{
    expectRowsMatchBatch(cli::Page::Length, "75", "50", "1..400:7", ',');
    expectRowsMatchBatch(cli::Page::Length, "75", "0", "-2..2", '.');
    expectRowsMatchBatch(cli::Page::Count, "75", "50", "0,05..20:0,05", ',');
    expectRowsMatchBatch(cli::Page::Count, "1E-20", "50", "0..0.002:0.001", '.');
}

TEST(Sweep, HeaderDelimiterAndFailedRows)
{
    EXPECT_EQ(sweep(cli::Page::Count, "75", "0", "0..0,5:0,5", ','),
              "length;max_meters;meters_300;meters_2400;meters_9600;length_km;baud;summary_meters;"
              "status;message\n"
              "0;;;;;;;;error;Division par zéro en virgule flottante.\n"
              "0,5;284;1000;300;100;0,5;2400;284;ok;\n");
    EXPECT_EQ(sweep(cli::Page::Length, "75", "0", "50..50", '.'),
              "meters,max_length_km,total_capacitance_nf,length_300_km,length_2400_km,"
              "length_9600_km,meters,baud,summary_length_km,status,message\n"
              "50,2.844,,,,,,,,error,Division par zéro en virgule flottante.\n");
}

TEST(Sweep, QuotesCellsHoldingTheDelimiter)
{
    // The message quotes the typed text, delimiter and quotes included.
    EXPECT_EQ(
        sweep(cli::Page::Length, "7;\"5", "50", "1..1", ','),
        "meters;max_length_km;total_capacitance_nf;length_300_km;length_2400_km;"
        "length_9600_km;meters;baud;summary_length_km;status;message\n"
        "1;;;;;;;;;error;\"'7;\"\"5' n'est pas une valeur en virgule flottante correcte.\"\n");
}

} // namespace
