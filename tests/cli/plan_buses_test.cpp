// mbuscalc plan and mbuscalc diagram for plants whose rows form buses: the worked example by
// its figures, a branch spread evenly, the reasons a bus cannot be judged beside a bus that
// stands, a bus that fails where its segments alone pass, and a bus of one row as a lone row;
// the buses' table of the text and workbook answers, measured values and commissioning figures
// on a bus's rows, and the form's pages of a bus.

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "files/sheet.h"
#include "files/zip_archive.h"

#include "tests/cli/mbuscalc_fixture.h"
#include "tests/cli/run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runProcess;

const std::string kProgram = MBUSCALC_PATH;

// A trunk of 0,3 km from the master, two branches at its far end, 125 meters at the end of
// each, on 71 Ohm/km and 120 nF/km.
const std::string kHeader = "bus;segment;parent;R;C;N;L;distribution\n";
const std::string kNord = "Nord;Stamm;;71;120;0;0,3;\n"
                          "Nord;Ast A;Stamm;71;120;125;0,1;\n"
                          "Nord;Ast B;Stamm;71;120;125;0,15;\n";

class PlanBuses : public testing_support::MbuscalcTest {};

std::vector<std::string> split(const std::string &text, char by)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(by, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The CSV answer's rows, each a map from the header's keys to the row's cells.
std::vector<std::map<std::string, std::string>> answerRows(const std::string &csv)
{
    std::vector<std::string> lines = split(csv, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::vector<std::map<std::string, std::string>> rows;
    if (lines.empty())
        return rows;
    const std::vector<std::string> keys = split(lines[0], ';');
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> cells = split(lines[l], ';');
        std::map<std::string, std::string> row;
        for (std::size_t k = 0; k < keys.size() && k < cells.size(); ++k)
            row[keys[k]] = cells[k];
        rows.push_back(std::move(row));
    }
    return rows;
}

struct Expected {
    std::string segment, currentMa, pathDropV;
};

TEST_F(PlanBuses, WorkedExample)
{
    struct Case {
        const char *name;
        std::string plant;
        std::vector<Expected> rows;
        std::string farthest, busDropV;
    };
    const Case cases[] = {
        {"meters at the far ends",
         kHeader + kNord,
         {{"Stamm", "375", "7,9875"},
          {"Ast A", "187,5", "9,31875"},
          {"Ast B", "187,5", "9,984375"}},
         "Ast B",
         "9,984375"},
        // 71 × 0,15 × (0,0015 × 126 ÷ 2) along Ast B: Ast A is then the farthest.
        {"one branch spread evenly",
         kHeader + "Nord;Stamm;;71;120;0;0,3;\nNord;Ast A;Stamm;71;120;125;0,1;\n"
                   "Nord;Ast B;Stamm;71;120;125;0,15;even\n",
         {{"Stamm", "375", "7,9875"},
          {"Ast A", "187,5", "9,31875"},
          {"Ast B", "187,5", "8,993925"}},
         "Ast A",
         "9,31875"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                                               write("nord.csv", c.plant)});
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exitStatus, 0);
        const auto rows = answerRows(run.out);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto row = rows[i];
            SCOPED_TRACE(row["segment"]);
            EXPECT_EQ(row["segment"], c.rows[i].segment);
            EXPECT_EQ(row["bus"], "Nord");
            EXPECT_EQ(row["parent"], i == 0 ? "" : "Stamm");
            EXPECT_EQ(row["current_ma"], c.rows[i].currentMa);
            EXPECT_EQ(row["path_drop_v"], c.rows[i].pathDropV);
            EXPECT_EQ(row["bus_meters"], "250");
            EXPECT_EQ(row["bus_farthest"], c.farthest);
            EXPECT_EQ(row["bus_drop_v"], c.busDropV);
            EXPECT_EQ(row["bus_capacitance_nf"], "316");
            EXPECT_EQ(row["margin_nf_300"], "684");
            EXPECT_EQ(row["margin_nf_2400"], "-16");
            EXPECT_EQ(row["margin_nf_9600"], "-216");
            EXPECT_EQ(row["works_300"], "yes");
            EXPECT_EQ(row["limit_300"], "Versorgung");
            EXPECT_EQ(row["works_2400"], "no");
            EXPECT_EQ(row["limit_2400"], "Kapazität");
            EXPECT_EQ(row["margin_km_300"], "");
            EXPECT_EQ(row["margin_meters_300"], ""); // no master, no meters' margin
            EXPECT_EQ(row["highest_rate"], "300");
            // The trunk's own length page divides by its 0 meters: the row is its bus's.
            EXPECT_EQ(row["status"], "ok");
            EXPECT_EQ(row["message"], "");
        }
    }
    const auto margin =
        answerRows(runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                                         write("nord.csv", kHeader + kNord)})
                       .out);
    EXPECT_EQ(margin[0].at("margin_v"), "6,015625");
}

// The plant's verdict counts each bus once, by its name, and rows of other buses stand.
TEST_F(PlanBuses, VerdictOverBuses)
{
    const std::string plant = write("p.csv", kHeader + kNord + ";S1;;75;50;50;2;\n");
    const auto json =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=json", plant});
    const auto objects = split(json.out, '\n');
    ASSERT_EQ(objects.size(), 6u); // four rows, the plant, the last newline
    EXPECT_EQ(objects[4], R"({"plant":{"highest_rate":"300","failing":["Nord"]}})");
    EXPECT_NE(objects[3].find(R"("highest_rate":"2400")"), std::string::npos) << objects[3];
}

// The rows of a bus may stand anywhere: each is answered in its place in the file.
TEST_F(PlanBuses, RowsInTheFilesOrder)
{
    const auto rows = answerRows(
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                              write("p.csv", kHeader + "Nord;Ast B;Stamm;71;120;125;0,15;\n"
                                                       ";S1;;75;50;50;2;\n"
                                                       "Nord;Stamm;;71;120;0;0,3;\n"
                                                       "Nord;Ast A;Stamm;71;120;125;0,1;\n")})
            .out);
    ASSERT_EQ(rows.size(), 4u);
    const char *order[] = {"Ast B", "S1", "Stamm", "Ast A"};
    const char *drops[] = {"9,984375", "", "7,9875", "9,31875"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("segment"), order[i]);
        EXPECT_EQ(rows[i].at("path_drop_v"), drops[i]);
    }
}

// The master's unit loads against the bus's 250 meters: with 300 the master has the least
// share left at 300 Bit/s, with 200 the bus works at no rate.
TEST_F(PlanBuses, MasterOfTheBus)
{
    struct Case {
        const char *unitLoads;
        const char *works, *limit, *marginMeters, *highest;
        int exitStatus;
    };
    const Case cases[] = {
        {"300", "yes", "Master", "50", "300", 0},
        {"200", "no", "Master", "-50", "", 1},
    };
    const std::string plant = write("nord.csv", kHeader + kNord);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unitLoads);
        const auto run = runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                                               "--master-ul", c.unitLoads, plant});
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        const auto rows = answerRows(run.out);
        ASSERT_EQ(rows.size(), 3u);
        for (const auto &row : rows) {
            EXPECT_EQ(row.at("works_300"), c.works);
            EXPECT_EQ(row.at("limit_300"), c.limit);
            EXPECT_EQ(row.at("margin_meters_300"), c.marginMeters);
            EXPECT_EQ(row.at("highest_rate"), c.highest);
            EXPECT_EQ(row.at("master_ul"), c.unitLoads);
        }
    }
}

TEST_F(PlanBuses, BusThatCannotBeJudged)
{
    struct Case {
        const char *name;
        std::string nord; // the rows of bus Nord, from line 2 (bus Süd follows)
        std::string message;
    };
    const Case cases[] = {
        {"a parent that names no row",
         "Nord;Stamm;;71;120;0;0,3;\nNord;Ast A;Stam;71;120;125;0,1;\n",
         "bus Nord: line 3: no segment 'Stam' in the bus"},
        {"a parent of another bus", "Nord;Stamm;;71;120;0;0,3;\nNord;Ast A;Trunk;71;120;125;0,1;\n",
         "bus Nord: line 3: no segment 'Trunk' in the bus"},
        {"a circle of parents",
         "Nord;Stamm;;71;120;0;0,3;\nNord;A;B;71;120;1;0,1;\nNord;B;A;71;120;1;0,1;\n",
         "bus Nord: line 3: its parents lead back to it"},
        {"two rows of one name", "Nord;Stamm;;71;120;0;0,3;\nNord;Stamm;;71;120;125;0,1;\n",
         "bus Nord: line 3: the segment 'Stamm' stands twice (line 2)"},
        {"a text that does not read",
         "Nord;Stamm;;71;120;0;0,3;\nNord;Ast A;Stamm;x;120;125;0,1;\n",
         "bus Nord: line 3 cannot be read: 'x' n'est pas une valeur en virgule flottante "
         "correcte (R)"},
        {"a row of too few cells", "Nord;Stamm;;71;120;0;0,3;\nNord;Ast A;Stamm;71\n",
         "bus Nord: line 3 cannot be read: line 3 has 4 cells where the header has 8"},
        {"a length below zero", "Nord;Stamm;;71;120;0;0,3;\nNord;Ast A;Stamm;71;120;125;-0,1;\n",
         "bus Nord: line 3: L is below zero"},
        {"a distribution that does not read",
         "Nord;Stamm;;71;120;0;0,3;\nNord;Ast A;Stamm;71;120;125;0,1;evenly\n",
         "bus Nord: line 3 cannot be read: distribution 'evenly' is neither end nor even"},
    };
    const std::string sued = "Süd;Trunk;;75;50;0;0,2;\nSüd;Ast;Trunk;75;50;20;0,3;\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                                               write("p.csv", kHeader + c.nord + sued)});
        EXPECT_EQ(run.exitStatus, 1);
        const auto rows = answerRows(run.out);
        ASSERT_GE(rows.size(), 3u);
        for (const auto &row : rows) {
            SCOPED_TRACE(row.at("segment"));
            if (row.at("bus") == "Nord") {
                EXPECT_EQ(row.at("status"), "error");
                EXPECT_EQ(row.at("message"), c.message);
                EXPECT_EQ(row.at("highest_rate"), "");
                EXPECT_EQ(row.at("works_300"), "");
                EXPECT_EQ(row.at("bus_drop_v"), "");
            } else {
                EXPECT_EQ(row.at("status"), "ok");
                EXPECT_EQ(row.at("highest_rate"), "9600");
                EXPECT_EQ(row.at("bus_farthest"), "Ast");
            }
        }
    }
}

TEST_F(PlanBuses, DifferentMastersOfOneBus)
{
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                              write("p.csv", "bus;segment;parent;R;C;N;L;master_ul\n"
                                             "Nord;Stamm;;71;120;0;0,3;250\n"
                                             "Nord;Ast A;Stamm;71;120;125;0,1;\n"
                                             "Nord;Ast B;Stamm;71;120;125;0,15;60\n")});
    const auto rows = answerRows(run.out);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto &row : rows)
        EXPECT_EQ(row.at("message"), "bus Nord: line 4: master_ul differs from line 2");
}

// Two branches of 0,5 km with 10 meters each: alone each holds 70 nF and works at 9600 Bit/s;
// together the bus holds 140 nF, above the 100 nF of 9600 Bit/s.
TEST_F(PlanBuses, PassesAloneFailsTogether)
{
    const std::string rows = "Ost;A;;71;120;10;0,5;\nOst;B;;71;120;10;0,5;\n";
    const auto together =
        answerRows(runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                                         write("together.csv", kHeader + rows)})
                       .out);
    const auto alone = answerRows(
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                              write("alone.csv", "segment;parent;R;C;N;L;distribution\n"
                                                 "A;;71;120;10;0,5;\nB;;71;120;10;0,5;\n")})
            .out);
    ASSERT_EQ(together.size(), 2u);
    ASSERT_EQ(alone.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(alone[i].at("highest_rate"), "9600");
        EXPECT_EQ(together[i].at("highest_rate"), "2400");
        EXPECT_EQ(together[i].at("limit_9600"), "Kapazität");
        EXPECT_EQ(together[i].at("bus_capacitance_nf"), "140");
    }
}

// A bus of one row is judged as the same row without a bus; only its bus cell tells them apart.
TEST_F(PlanBuses, BusOfOneRowIsALoneRow)
{
    const auto withBus = answerRows(
        runProcess(kProgram,
                   {"plan", "--decimal-separator=,", "--format=csv",
                    write("one.csv", kHeader + "West;S1;;75;50;50;2;\n;S2;;75;50;0;1;\n")})
            .out);
    const auto without = answerRows(
        runProcess(
            kProgram,
            {"plan", "--decimal-separator=,", "--format=csv",
             write("none.csv", "segment;R;C;N;L;distribution\nS1;75;50;50;2;\nS2;75;50;0;1;\n")})
            .out);
    ASSERT_EQ(withBus.size(), 2u);
    ASSERT_EQ(without.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        for (const auto &[key, cell] : without[i]) {
            SCOPED_TRACE(key);
            EXPECT_EQ(withBus[i].at(key), cell);
        }
    EXPECT_EQ(withBus[0].at("bus_drop_v"), "");
    EXPECT_EQ(withBus[1].at("status"), "error"); // a lone segment of no meters, as before
}

TEST_F(PlanBuses, Diagram)
{
    const std::string plant = write("nord.csv", kHeader + kNord);
    const std::string svg = (m_folder / "nord.svg").string();
    const auto run = runProcess(
        kProgram, {"diagram", "--decimal-separator=,", "--bus", "Nord", "--output", svg, plant});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    std::ifstream in(svg);
    const std::string drawn((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(drawn.find("<svg"), std::string::npos);
    EXPECT_NE(drawn.find("Ast B"), std::string::npos);
    EXPECT_NE(drawn.find("9,984375 V"), std::string::npos);

    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        int exitStatus;
        std::string err;
    };
    const std::string broken =
        write("broken.csv", kHeader + "Nord;Stamm;;71;120;0;0,3;\nNord;Ast;Stam;71;120;1;0,1;\n");
    const std::string lone = write("lone.csv", kHeader + kNord + "Süd;S1;;71;120;10;0,2;\n");
    const Case cases[] = {
        {"no such bus",
         {"--bus", "Süd", "--output", svg, plant},
         1,
         "mbuscalc: " + plant + " has no bus 'Süd'\n"},
        {"a bus that cannot be judged",
         {"--bus", "Nord", "--output", svg, broken},
         1,
         "mbuscalc: bus Nord: line 3: no segment 'Stam' in the bus\n"},
        {"a bus of one row",
         {"--bus", "Süd", "--output", svg, lone},
         2,
         "mbuscalc: bus Süd has one segment: it is judged on its own, as a segment without a "
         "bus; diagram draws a bus of two or more\n"
         "Try 'mbuscalc --help' for more information.\n"},
        {"no bus named",
         {"--output", svg, plant},
         2,
         "mbuscalc: diagram takes the bus to draw: --bus NAME\n"
         "Try 'mbuscalc --help' for more information.\n"},
        {"no picture",
         {"--bus", "Nord", "--output", (m_folder / "n.txt").string(), plant},
         2,
         "mbuscalc: diagram writes --output FILE.svg, FILE.png or FILE.pdf\n"
         "Try 'mbuscalc --help' for more information.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"diagram", "--decimal-separator=,"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto failed = runProcess(kProgram, arguments);
        EXPECT_EQ(failed.exitStatus, c.exitStatus);
        EXPECT_EQ(failed.err, c.err);
    }
}

// The buses' table after the text table's rows: a bus of two or more segments a line, a bus
// that cannot be judged with its reason; a lone segment, with a bus cell or without, is none.
TEST_F(PlanBuses, TextTableOfBuses)
{
    struct Case {
        const char *name;
        std::string plant;
        std::vector<std::string> buses; // the table's lines; none: no table
    };
    const std::string heading = "Bus   Segmente  Zähler  Fernstes Segment  Abfall dort (V)  "
                                "Kapazität (nF)  Höchste Rate  Grenze      Meldung";
    const std::string ost = "Ost   2";
    const Case cases[] = {
        {"the worked example beside a lone segment",
         kHeader + kNord + "Süd;S1;;71;120;10;0,2;\n;S2;;75;50;10;0,5;\n",
         {heading,
          "Nord  3         250     Ast B             9,984375         316             300 Bits/s"
          "    Versorgung"}},
        {"a bus that cannot be judged",
         kHeader + kNord + "Ost;O1;;71;120;10;0,2;\nOst;O2;O9;71;120;10;0,2;\n",
         {heading,
          "Nord  3         250     Ast B             9,984375         316             300 Bits/s"
          "    Versorgung",
          // The reason under Meldung, the figures empty: the columns are aligned by
          // characters, and the heading's ä, ä and ö take two bytes each.
          ost + std::string(heading.find("Meldung") - 3 - ost.size(), ' ') +
              "bus Ost: line 6: no segment 'O9' in the bus"}},
        {"lone segments only", kHeader + "Süd;S1;;71;120;10;0,2;\n;S2;;75;50;10;0,5;\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run =
            runProcess(kProgram, {"plan", "--decimal-separator=,", write("buses.csv", c.plant)});
        EXPECT_EQ(run.err, "");
        // The rows' table, a blank line, the buses' table, a blank line, the plant's verdict.
        const std::vector<std::string> parts = split(run.out, '\n');
        const auto blank = std::find(parts.begin(), parts.end(), std::string());
        ASSERT_NE(blank, parts.end());
        const auto verdict = std::find_if(blank, parts.end(), [](const std::string &line) {
            return line.starts_with("Anlage: ");
        });
        std::vector<std::string> table(blank + 1, verdict);
        if (!table.empty())
            table.pop_back(); // the blank line before the verdict
        for (std::string &line : table)
            line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(table, c.buses);
    }
}

// The workbook: the plant's sheet as before, its verdict row last, and the buses on a sheet of
// their own, numbers as number cells.
TEST_F(PlanBuses, WorkbookSheetOfBuses)
{
    const std::string book = (m_folder / "Antwort.xlsx").string();
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--output", book,
                              write("nord.csv", kHeader + kNord + "Süd;S1;;71;120;10;0,2;\n")});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    const auto sheet = [&](const std::string &name) {
        std::vector<std::vector<std::string>> rows;
        const int fd = ::open(book.c_str(), O_RDONLY);
        files::SheetReader reader(std::make_unique<files::ZipArchive>(fd), {name, ','});
        files::SheetRow row;
        while (reader.next(row)) {
            std::vector<std::string> texts;
            for (const files::SheetCell &cell : row.cells)
                texts.push_back(cell.text);
            rows.push_back(std::move(texts));
        }
        EXPECT_EQ(reader.problem(), "");
        ::close(fd);
        return rows;
    };
    const auto plant = sheet("Anlage");
    ASSERT_EQ(plant.size(), 6u); // the header, four rows, the verdict
    EXPECT_EQ(plant.back()[0], "Anlage");
    const std::vector<std::vector<std::string>> buses{
        {"bus", "segments", "meters", "farthest", "farthest_drop_v", "capacitance_nf",
         "highest_rate", "limit", "message"},
        {"Nord", "3", "250", "Ast B", "9,984375", "316", "300", "Versorgung"}};
    EXPECT_EQ(sheet("Busse"), buses);
}

// Measured values on a bus's rows held against the bus's figures: the loop from the master
// (Ast B: 71 × 0,3 + 71 × 0,15 = 31,95 Ohm), the current through the segment and the drop at
// its far end; the capacitance is the bus's.
TEST_F(PlanBuses, MeasuredOnBusRows)
{
    const std::string plant =
        "bus;segment;parent;R;C;N;L;measured_loop_ohm;measured_idle_ma;measured_voltage_v\n"
        "Nord;Stamm;;71;120;0;0,3;21;380;9\n"
        "Nord;Ast A;Stamm;71;120;125;0,1;;170;x\n"
        "Nord;Ast B;Stamm;71;120;125;0,15;36;;9,984375\n";
    const auto run = runProcess(
        kProgram, {"plan", "--decimal-separator=,", "--format=csv", write("measured.csv", plant)});
    EXPECT_EQ(run.err, "");
    const auto rows = answerRows(run.out);
    ASSERT_EQ(rows.size(), 3u);
    struct Case {
        std::size_t row;
        std::string key, expected;
    };
    const Case cases[] = {
        {0, "loop_ohm", "21,3"},
        {0, "deviates_loop_ohm", "no"},
        {0, "planned_capacitance_nf", "316"},
        {0, "idle_current_ma", "375"},
        {0, "deviates_idle_ma", "no"}, // 380 against 375
        {0, "drop_v", "7,9875"},
        {0, "deviates_voltage_v", "yes"}, // 9 against 7,9875: more than 10 %
        {1, "loop_ohm", "28,4"},
        {1, "idle_current_ma", "187,5"},
        {1, "deviates_idle_ma", "no"}, // 170 against 187,5: 9,3 %
        {1, "deviates_voltage_v", ""},
        {1, "message",
         "measured_voltage_v: 'x' n'est pas une valeur en virgule flottante "
         "correcte."},
        {2, "loop_ohm", "31,95"},
        {2, "deviates_loop_ohm", "yes"}, // 36 against 31,95
        {2, "drop_v", "9,984375"},
        {2, "deviates_voltage_v", "no"},
        {2, "status", "ok"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(rows[c.row].at("segment") + " " + c.key);
        EXPECT_EQ(rows[c.row].at(c.key), c.expected);
    }
    // Asked for without measured values, the figures are the same.
    const auto asked =
        answerRows(runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv",
                                         "--commissioning", write("nord.csv", kHeader + kNord)})
                       .out);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].at("loop_ohm"), "31,95");
    EXPECT_EQ(asked[2].at("idle_current_ma"), "187,5");
    EXPECT_EQ(asked[1].at("drop_v"), "9,31875");
}

std::string pdfText(const fs::path &file, int page)
{
    return runProcess("/usr/bin/pdftotext", {"-f", std::to_string(page), "-l", std::to_string(page),
                                             "-layout", file.string(), "-"})
        .out;
}

// The form of a plant with a bus: the summary counts buses, a page a bus with its diagram and
// figures, and the bus's commissioning sheet; with a named master, its figures, source and
// budget, and the voltage to measure at the farthest meters, step by step.
TEST_F(PlanBuses, FormPagesOfABus)
{
    const std::string plant = write("nord.csv", kHeader + kNord + ";Solo;;75;50;10;0,5;\n");
    struct Case {
        const char *name;
        std::vector<std::string> options;
        std::vector<std::pair<int, std::string>> expected; // page, text
        std::vector<std::pair<int, std::string>> absent;
    };
    const Case cases[] = {
        {"the window's rules",
         {},
         {{1, "4 Segmente in 2 Bussen"},
          {1, "Bei 2400 Bits/s scheitert 1 von 2 Bussen (markiert): „Nord“"},
          {1, "Seite 1 von 11"},
          {2, "Bus Nord"},
          {2, "Am weitesten: Ast B, 9,984375 V"},
          {2, "187,5"},
          {3, "Bus Nord, am Master; Urteil des Busses"},
          {7, "Inbetriebnahme Bus Nord"},
          {7, "31,95 Ohm"},
          {7, "316 nF"},
          {7, "375 mA"},
          {7, "9,984375 V"},
          {10, "Schleifenwiderstand vom Master bis zum fernen Ende"},
          {10, "31,95 Ohm"}},
         {{2, "Master:"}, {7, "Spannung an den fernsten Zählern"}}},
        {"Relay W60 named",
         {"--master", "Relay W60"},
         {{2, "Master: Relay W60 (60 Lasteinheiten)"},
          {2, "Ruhespannung (Space, ohne Last) 25,5 V; Innenwiderstand 15 Ohm"},
          {2, "Quelle: Relay, Handbuch MR004, S. 6"},
          {2, "Budget bei 250 Zählern: U = 25,5 V − 12 V − 15 Ohm · 0,375 A = 7,875 V"},
          {3, "Budget bei 250 Zählern"},
          {6, "Budget bei 10 Zählern: U = 25,5 V − 12 V − 15 Ohm · 0,015 A = 13,275 V"},
          {7, "− Innenwiderstand × Ruhestrom (15 Ohm · 0,375 A)"},
          {7, "19,875 V"},
          {7, "9,890625 V"}},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path form = m_folder / "form.pdf";
        std::vector<std::string> arguments{"plan", "--decimal-separator=,", "--output",
                                           form.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(plant);
        const auto run = runProcess(
            kProgram, arguments,
            testing_support::ProcessOptions{{}, {"DISPLAY=", "QT_QPA_PLATFORM="}, {}, -1});
        EXPECT_EQ(run.err, "");
        for (const auto &[page, text] : c.expected)
            EXPECT_NE(pdfText(form, page).find(text), std::string::npos)
                << "page " << page << ": " << text;
        for (const auto &[page, text] : c.absent)
            EXPECT_EQ(pdfText(form, page).find(text), std::string::npos)
                << "page " << page << ": " << text;
    }
}

// A bus that cannot be judged: its page, its sheet and its rows in the summary say why, in the
// form's German; the other bus stands.
TEST_F(PlanBuses, FormOfABusThatCannotBeJudged)
{
    const fs::path form = m_folder / "broken.pdf";
    const auto run =
        runProcess(kProgram,
                   {"plan", "--decimal-separator=,", "--output", form.string(),
                    write("broken.csv",
                          kHeader + kNord + "Ost;O1;;71;120;10;0,2;\nOst;O2;O9;71;120;10;0,2;\n")},
                   testing_support::ProcessOptions{{}, {"DISPLAY=", "QT_QPA_PLATFORM="}, {}, -1});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 1);
    const std::string why = "Bus Ost: Zeile 6: kein Segment 'O9' im Bus";
    // The summary, the buses' pages (Nord, Ost), five reports, the buses' sheets, five sheets.
    EXPECT_NE(pdfText(form, 1).find("Seite 1 von 15"), std::string::npos);
    EXPECT_NE(pdfText(form, 1).find(why), std::string::npos);
    EXPECT_NE(pdfText(form, 2).find("Am weitesten: Ast B"), std::string::npos);
    EXPECT_NE(pdfText(form, 3).find("Kein Urteil: " + why), std::string::npos);
    EXPECT_NE(pdfText(form, 10).find("Kein Urteil, keine Sollwerte: " + why), std::string::npos);
}

} // namespace
