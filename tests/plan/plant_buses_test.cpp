// The buses of a plant as its rows give them: one master for every row of a bus, and each row
// judged once, its own pages kept beside its bus's verdict.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plan/answer_columns.h"
#include "plan/cable_catalogue.h"
#include "plan/master_catalogue.h"
#include "plan/plant.h"
#include "plan/plant_buses.h"
#include "plan/segment_report.h"
#include "tests/plan/shipped_catalogues.h"

namespace {

using shipped::cables;
using shipped::masters;

using Cells = std::vector<std::string>;

plan::PlantColumns columnsOf(const Cells &header)
{
    auto read = plan::readPlantHeader(header);
    EXPECT_TRUE(std::holds_alternative<plan::PlantColumns>(read));
    return std::get<plan::PlantColumns>(std::move(read));
}

// The rows under the header, the first at line 2.
std::deque<plan::PlantSegment> rowsOf(const plan::PlantColumns &columns,
                                      const std::vector<Cells> &rows)
{
    std::deque<plan::PlantSegment> segments;
    for (std::size_t i = 0; i < rows.size(); ++i)
        segments.push_back(plan::readPlantRow(columns, Cells(rows[i]), i + 2));
    return segments;
}

// A row of a bus says at each rate how its bus fares: the rule that limits the bus and the
// bus's margin there (the drop's in volts, the capacitance's in nF), not a lone segment's km.
TEST(PlantBuses, SentencesOfABusRow)
{
    const plan::PlantColumns columns = columnsOf({"bus", "segment", "parent", "R", "C", "N", "L"});
    const std::deque<plan::PlantSegment> rows =
        rowsOf(columns, {{"Nord", "Stamm", "", "71", "120", "0", "0,3"},
                         {"Nord", "Ast A", "Stamm", "71", "120", "125", "0,1"},
                         {"Nord", "Ast B", "Stamm", "71", "120", "125", "0,15"}});
    const plan::PlantBuses buses(rows, ',');
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const plan::JudgedSegment judged = buses.judge(row, rows[row]);
        Cells sentences;
        for (const plan::RateVerdict &rate : judged.verdict.rates)
            sentences.push_back(plan::verdictSentence(rate, plan::Numbers::ForReaders));
        EXPECT_EQ(sentences,
                  (Cells{"300 Bits/s: möglich – im Bus begrenzt durch die Versorgung; Reserve "
                         "6,015625 V.",
                         "2400 Bits/s: nicht möglich – im Bus begrenzt durch die Kapazität; 16 nF "
                         "über der Grenze.",
                         "9600 Bits/s: nicht möglich – im Bus begrenzt durch die Kapazität; 216 nF "
                         "über der Grenze."}));
    }
}

// A bus row's report gives, for each rate, the rule that limits its bus and where the bus
// stands by the other rule (or the master's loads), never the lone segment's limits or length.
TEST(PlantBuses, ReportOfABusRow)
{
    const plan::PlantColumns columns =
        columnsOf({"bus", "segment", "parent", "R", "C", "N", "L", "master_ul"});
    const auto notesOf = [&](const std::string &unitLoads) {
        const std::deque<plan::PlantSegment> rows =
            rowsOf(columns, {{"Nord", "Stamm", "", "71", "120", "0", "0,3", unitLoads},
                             {"Nord", "Ast A", "Stamm", "71", "120", "125", "0,1", unitLoads},
                             {"Nord", "Ast B", "Stamm", "71", "120", "125", "0,15", unitLoads}});
        const plan::PlantBuses buses(rows, ',');
        const plan::SegmentReport report = plan::reportBusRow(buses.judge(2, rows[2]), ',');
        EXPECT_EQ(report.bus, "Nord");
        EXPECT_EQ(report.busMeters, "250");
        // The chart's label gives the bus's verdict too, and no length of the segment's own.
        EXPECT_EQ(report.chart.markerText,
                  unitLoads.empty()
                      ? "125 Zähler, 0,15 km: bis 300 Bits/s möglich, im Bus begrenzt durch die "
                        "Versorgung"
                      : "125 Zähler, 0,15 km: bei keiner Baudrate möglich: der Master speist "
                        "nur 200 Lasteinheiten");
        std::vector<std::pair<plan::Limit, std::string>> notes;
        for (const plan::RateNote &note : report.notes) {
            EXPECT_EQ(note.kind, plan::RateNote::Kind::Bus);
            notes.emplace_back(note.limit, note.text);
        }
        return notes;
    };
    using plan::Limit;
    const std::string drop = "Spannungsabfall bis Ast B: 9,984375 V, Reserve 6,015625 V";
    EXPECT_EQ(notesOf(""), (std::vector<std::pair<Limit, std::string>>{
                               {Limit::Supply, "Kapazität des Busses: 316 nF, Reserve 684 nF"},
                               {Limit::Capacitance, drop},
                               {Limit::Capacitance, drop}}));
    EXPECT_EQ(notesOf("200"), (std::vector<std::pair<Limit, std::string>>{
                                  {Limit::Master, "250 Zähler, 200 Lasteinheiten"},
                                  {Limit::Capacitance, drop},
                                  {Limit::Capacitance, drop}}));
}

// Every row of a bus names the same master, or none and takes the option's (none at all: the
// window's entry, Standard); otherwise the bus cannot be judged and each of its rows says why,
// while the other buses stand.
TEST(PlantBuses, OneMasterABus)
{
    const plan::PlantColumns columns =
        columnsOf({"bus", "segment", "parent", "R", "C", "N", "L", "master"});
    struct Case {
        const char *name;
        std::array<const char *, 3> masters; // of Stamm, Ast A, Ast B
        const char *option;                  // --master
        const char *english, *german;        // the rows' message, empty where judged
    };
    const Case cases[] = {
        {"one master named on every row", {"Relay W60", "Relay W60", "Relay W60"}, nullptr, "", ""},
        {"named as the catalogue folds it",
         {"Relay W60", "relay  w60", "RELAY W60"},
         nullptr,
         "",
         ""},
        {"none named", {"", "", ""}, nullptr, "", ""},
        {"the rows without one take the option's", {"", "Relay W60", ""}, "Relay W60", "", ""},
        {"the window's entry named and not", {"Standard", "", ""}, nullptr, "", ""},
        {"two masters",
         {"Relay W60", "Relay W60", "Wieland MBUSD"},
         nullptr,
         "bus Nord: line 4: master 'Wieland MBUSD' differs from 'Relay W60' of line 2",
         "Bus Nord: Zeile 4: Master 'Wieland MBUSD' weicht von 'Relay W60' in Zeile 2 ab"},
        {"a row without one where the others name one",
         {"Relay W60", "", "Relay W60"},
         nullptr,
         "bus Nord: line 3: master 'Standard' differs from 'Relay W60' of line 2",
         "Bus Nord: Zeile 3: Master 'Standard' weicht von 'Relay W60' in Zeile 2 ab"},
        {"the option against the rows' own",
         {"Relay W60", "", ""},
         "Wieland MBUSD",
         "bus Nord: line 3: master 'Wieland MBUSD' differs from 'Relay W60' of line 2",
         "Bus Nord: Zeile 3: Master 'Wieland MBUSD' weicht von 'Relay W60' in Zeile 2 ab"},
        {"a master the catalogue does not hold",
         {"", "W 60", ""},
         nullptr,
         "bus Nord: line 3 cannot be read: master 'W 60' is not in the master catalogue",
         "Bus Nord: Zeile 3 kann nicht gelesen werden: Master 'W 60' steht nicht im "
         "Masterkatalog"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::deque<plan::PlantSegment> rows =
            rowsOf(columns, {{"Nord", "Stamm", "", "71", "120", "0", "0,3", c.masters[0]},
                             {"Nord", "Ast A", "Stamm", "71", "120", "10", "0,1", c.masters[1]},
                             {"Nord", "Ast B", "Stamm", "71", "120", "10", "0,15", c.masters[2]},
                             {"Süd", "Stamm", "", "71", "120", "10", "0,3", "Standard"},
                             {"Süd", "Ast", "Stamm", "71", "120", "10", "0,1", "Standard"}});
        plan::PlantOptions options;
        options.masters = &masters();
        options.master = c.option != nullptr ? masters().find(c.option) : nullptr;
        const plan::PlantBuses buses(rows, ',', options);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            SCOPED_TRACE(row);
            const plan::JudgedSegment judged = buses.judge(row, rows[row]);
            ASSERT_TRUE(judged.bus.has_value());
            const bool nord = row < 3;
            const bool fails = nord && *c.english != '\0';
            EXPECT_EQ(judged.status, fails ? bus::Status::Error : bus::Status::Ok);
            EXPECT_EQ(judged.message, fails ? c.english : "");
            EXPECT_EQ(plan::judgedMessage(judged, plan::Wording::German), fails ? c.german : "");
        }
    }
}

// A row of a bus is judged once, for what it keeps of its own: every cell of every answer is
// the same as where the row is judged whole and then made its bus's. The plant has what a row
// may keep: a cable from the catalogue, a master, measured values, a page that stops (a feeder
// of no meters), a row the rules refuse, a bus that cannot be judged, a bus of one row and a
// row of no bus.
TEST(PlantBuses, ABusRowIsJudgedOnceAndKeepsItsOwnPages)
{
    const Cells header{"bus",    "segment",      "parent",           "cable",    "R", "C", "N", "L",
                       "master", "distribution", "measured_idle_ma", "master_ul"};
    const plan::PlantColumns columns = columnsOf(header);
    const std::deque<plan::PlantSegment> rows =
        rowsOf(columns,
               {{"Nord", "Stamm", "", "J-Y(St)Y 2x2x0,8", "", "", "0", "0,3", "", "", "", ""},
                {"Nord", "Ast A", "Stamm", "", "71", "120", "125", "0,1", "", "even", "190", ""},
                {"Nord", "Ast B", "Stamm", "Fremd", "71", "120", "125", "0,15", "", "", "x", "250"},
                {"West", "Stamm", "", "", "71", "120", "20", "0,3", "Relay W60", "", "", ""},
                {"West", "Ast", "Stamm", "", "71", "120", "20", "0,4", "Relay W60", "", "", ""},
                {"Ost", "Stamm", "", "", "71", "120", "20", "0,3", "", "", "", ""},
                {"Ost", "Ast", "Stamm", "", "71", "120", "20", "0,4", "", "evenly", "", ""},
                {"Süd", "Stamm", "", "", "71", "120", "20", "0,3", "", "", "", ""},
                {"", "Keller", "", "", "75", "50", "50", "2", "", "", "70", ""}});
    for (const bool withMaster : {false, true}) {
        SCOPED_TRACE(withMaster ? "--master Relay W60 --fault-ma 10" : "the window's rules");
        plan::PlantOptions options;
        options.catalogue = &cables();
        options.checkCables = true;
        options.commissioning = true;
        options.masters = &masters();
        options.master = withMaster ? masters().find("Relay W60") : nullptr;
        options.faultMa = withMaster ? 10 : 0;
        const plan::PlanLayout layout = plan::planLayout(columns, options);
        const plan::PlantBuses buses(rows, ',', options);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            SCOPED_TRACE(row);
            plan::JudgedSegment whole = plan::judgePlantSegment(rows[row], ',', options);
            buses.apply(row, whole);
            const plan::JudgedSegment once = buses.judge(row, rows[row]);
            EXPECT_EQ(plan::planCells(once, layout), plan::planCells(whole, layout));
            EXPECT_EQ(plan::judgedMessage(once, plan::Wording::German),
                      plan::judgedMessage(whole, plan::Wording::German));
            EXPECT_EQ(plan::standingOf(once), plan::standingOf(whole));
        }
    }
}

} // namespace
