// The plan's answer in one vocabulary: the failing lists that tell every name apart and stay
// bounded, the options read and written once, and the answers' columns from the one table.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plan/answer_columns.h"
#include "plan/plan_options.h"
#include "plan/plant.h"
#include "plan/verdict_words.h"

namespace {

using Cells = std::vector<std::string>;

TEST(VerdictWords, FailingNamesCanBeToldApart)
{
    const struct {
        const char *name;
        Cells names;
        std::size_t failing;
        std::string expected;
    } cases[] = {
        {"one", {"Haus C"}, 1, "„Haus C“"},
        // Joined by spaces these read as one name, or three.
        {"names with spaces",
         {"Gebäude B – Süd", "Sporthalle Übungsraum"},
         2,
         "„Gebäude B – Süd“, „Sporthalle Übungsraum“"},
        {"a comma in a name", {"A, B", "C"}, 2, "„A, B“, „C“"},
        {"a line break stays on the line",
         {"Keller\nNord", "Hof\r\nSüd\t1"},
         2,
         "„Keller Nord“, „Hof Süd 1“"},
        {"an empty name", {"", "S2"}, 2, "„“, „S2“"},
        {"more fail than are named", {"S1"}, 4, "„S1“ und 3 weitere"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plan::failingList(c.names, c.failing), c.expected);
    }
}

// A plant of any length keeps the first names and counts the rest.
TEST(VerdictWords, ThePlantsFailingListIsBounded)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    plan::PlantVerdict plant;
    EXPECT_EQ(plan::failingWords(plant), "");
    // 75, 50, 50 on 2 km works at 2400 Bit/s and fails at 9600.
    for (int i = 1; i <= 150; ++i)
        plant.add(plan::judgePlantSegment(
            plan::readPlantRow(columns, {"S" + std::to_string(i), "75", "50", "50", "2"}, 2), ','));
    EXPECT_EQ(plant.tally().failingAtNext(), 150u);
    ASSERT_EQ(plant.failing().size(), plan::PlantVerdict::kFailingNames);
    EXPECT_EQ(plant.failing().back(), "S100");
    const std::string words = plan::failingWords(plant);
    EXPECT_TRUE(words.starts_with("Bei 9600 Bits/s scheitern: „S1“, „S2“, ")) << words;
    EXPECT_TRUE(words.ends_with(", „S100“ und 50 weitere")) << words;

    plan::PlantVerdict fast;
    fast.add(plan::judgePlantSegment(
        plan::readPlantRow(columns, {"fast", "75", "50", "10", "0,5"}, 2), ','));
    EXPECT_EQ(plan::failingWords(fast), "Jedes Segment arbeitet bei 9600 Bits/s.");
    EXPECT_EQ(plan::plantRateWords(fast.tally()), "höchste Baudrate 9600 Bits/s");
}

// Why a plant has no rate, in the number of the segments that have none; a segment that
// cannot be judged counts among them but is not named among those that fail.
TEST(VerdictWords, APlantWithoutARateSaysHowMany)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    const auto segment = [&](const std::string &name, const std::string &length) {
        return plan::judgePlantSegment(
            plan::readPlantRow(columns, {name, "75", "50", "50", length}, 2), ',');
    };
    struct Case {
        const char *name;
        std::vector<std::string> lengths; // "x" cannot be judged, 30 km works at no rate
        std::string expected;
    };
    const Case cases[] = {
        {"no segments", {}, "Die Anlage hat keine Segmente."},
        {"one",
         {"2", "30"},
         "Ein Segment arbeitet bei keiner Baudrate, oder seine Zeile ist "
         "nicht lesbar."},
        {"two",
         {"30", "2", "x"},
         "2 Segmente arbeiten bei keiner Baudrate, oder ihre Zeilen "
         "sind nicht lesbar."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plan::PlantVerdict plant;
        for (std::size_t i = 0; i < c.lengths.size(); ++i)
            plant.add(segment("S" + std::to_string(i + 1), c.lengths[i]));
        EXPECT_EQ(plan::noRateWords(plant.tally()), c.expected);
    }

    plan::PlantVerdict plant;
    for (const char *length : {"30", "x", "2", "x"})
        plant.add(segment(std::string("L") + length, length));
    EXPECT_EQ(plant.failing(), (std::vector<std::string>{"L30", "Lx", "Lx"}));
    EXPECT_EQ(plant.failingJudged(), (std::vector<std::string>{"L30"}));
    EXPECT_EQ(plant.unjudged(), (std::vector<std::string>{"Lx", "Lx"}));
}

// A problem judging finds is a value; the command line words it in English as before, the
// window and the form in German.
TEST(JudgingNotes, EachFrontEndWordsThem)
{
    using Kind = plan::JudgingNote::Kind;
    const struct {
        plan::JudgingNote note;
        const char *english;
        const char *german;
    } cases[] = {
        {{Kind::NotInCatalogue, "NYM 3x1,5", {}, {}, {}},
         "cable 'NYM 3x1,5' is not in the catalogue",
         "Kabel 'NYM 3x1,5' steht nicht im Katalog"},
        {{Kind::NotCataloguesFigure, "R", "75", "74", "J-Y(St)Y 2x0,8"},
         "R 75 is not the catalogue's 74 for J-Y(St)Y 2x0,8",
         "R 75 ist nicht der Katalogwert 74 für J-Y(St)Y 2x0,8"},
        {{Kind::MasterUnitLoads, {}, "-1", {}, {}},
         "master_ul '-1' is no number of unit loads (a whole number from 0)",
         "master_ul '-1' ist keine Zahl von Lasteinheiten (eine ganze Zahl ab 0)"},
        {{Kind::Distribution, {}, "evenly", {}, {}},
         "distribution 'evenly' is neither end nor even",
         "distribution 'evenly' ist weder end noch even"},
        {{Kind::UnknownMaster, "W 60", {}, {}, {}},
         "master 'W 60' is not in the master catalogue",
         "Master 'W 60' steht nicht im Masterkatalog"},
        // The computation's own message stays French in both.
        {{Kind::CommissioningFigures, {}, "Division par zéro.", {}, {}},
         "commissioning figures: Division par zéro.",
         "Inbetriebnahmewerte: Division par zéro."},
        {{Kind::Measured, "measured_idle_ma", "'x' n'est pas un nombre.", {}, {}},
         "measured_idle_ma: 'x' n'est pas un nombre.",
         "Ruhestrom gemessen (mA): 'x' n'est pas un nombre."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(plan::noteText(c.note, plan::Wording::English), c.english);
        EXPECT_EQ(plan::noteText(c.note, plan::Wording::German), c.german);
    }
}

TEST(PlanOptions, TheMastersCapacityIsReadOnce)
{
    const struct {
        const char *text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"40", 40}, {"040", 40}, {"0x28", 40}, {" 7", 7},     {"0", 0},
        {"-1", {}}, {"", {}},    {"40 ", {}},  {"viele", {}}, {"2147483648", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plan::masterUnitLoadsOf(c.text), c.expected);
    }
}

// Both programs name the options on the form one way: the capacity as its number.
TEST(PlanOptions, TheOptionsAreWrittenOnce)
{
    EXPECT_EQ(
        plan::commandLine({nullptr, true, plan::masterUnitLoadsOf("040"), true}, ','),
        (Cells{"--decimal-separator=,", "--master-ul=40", "--check-cables", "--commissioning"}));
    EXPECT_EQ(plan::commandLine({}, '.'), (Cells{"--decimal-separator=."}));
    // A named master by its designation, the fault current in the separator.
    plan::MasterEntry w60;
    w60.designation = "Relay W60";
    plan::PlantOptions named;
    named.master = &w60;
    named.faultMa = 2.5L;
    EXPECT_EQ(plan::commandLine(named, ','),
              (Cells{"--decimal-separator=,", "--master=Relay W60", "--fault-ma=2,5"}));
}

TEST(PlanOptions, FaultCurrents)
{
    const struct {
        const char *text;
        std::optional<bus::Extended> expected;
    } cases[] = {
        {"100", 100}, {"2,5", 2.5L}, {"0", 0},    {"-0", 0}, {"2.5", {}},
        {"-1", {}},   {"INF", {}},   {"NAN", {}}, {"", {}},  {"1e5000", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = plan::faultMaOf(c.text, ',');
        EXPECT_EQ(value, c.expected);
        if (value) {
            EXPECT_FALSE(std::signbit(*value)); // -0 is no fault
        }
    }
}

// The text table's, the form's and the window's headings come from the same table as the
// machine answers' keys.
TEST(AnswerColumns, EachAnswerTakesItsColumnsFromTheTable)
{
    const auto columns = std::get<plan::PlantColumns>(plan::readPlantHeader(
        {"segment", "R", "C", "N", "L", "master_ul", "distribution", "measured_loop_ohm", "x"}));
    const plan::PlanLayout layout = plan::planLayout(columns, {});
    Cells headings;
    for (const plan::PlacedColumn &column : plan::placeColumns(plan::kText, layout, columns))
        headings.push_back(column.heading);
    EXPECT_EQ(headings,
              (Cells{"Segment", "Kabel", "R", "C", "N", "L", "Master", "Verteilung", "300 Bits/s",
                     "2400 Bits/s", "9600 Bits/s", "Höchste Rate", "Meldung", "Messung"}));
    const auto headingsOf = [](unsigned answer, const plan::PlanLayout &in) {
        Cells all;
        for (const plan::PlacedColumn &column : plan::placeColumns(answer, in, {}))
            all.push_back(column.heading);
        return all;
    };
    EXPECT_EQ(headingsOf(plan::kForm, {}),
              (Cells{"Segment", "Kabel", "R", "C", "N", "L", "Höchste Rate", "Grenze", "Reserve km",
                     "Zähler"}));
    plan::PlanLayout commissioning;
    commissioning.commissioning = true;
    EXPECT_EQ(headingsOf(plan::kWindow, commissioning),
              (Cells{"300 Bits/s", "Grenze bei 300", "Reserve bei 300", "2400 Bits/s",
                     "Grenze bei 2400", "Reserve bei 2400", "9600 Bits/s", "Grenze bei 9600",
                     "Reserve bei 9600", "Höchste Rate", "Schleife (Ohm)", "Kapazität bei L (nF)",
                     "Ruhestrom (mA)", "Abfall (V)", "Abfall verteilt (V)", "Abweichung Schleife",
                     "Abweichung Ruhestrom", "Abweichung Abfall", "Meldung"}));
    const Cells keys = plan::planColumns(columns, layout);
    EXPECT_EQ(keys.back(), "x");
    for (const plan::PlacedColumn &column : plan::placeColumns(plan::kJson, layout, columns))
        EXPECT_NE(std::find(keys.begin(), keys.end(), column.key), keys.end()) << column.key;
    // A key stands once in an answer.
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(std::count(keys.begin(), keys.end(), keys[i]), 1) << keys[i];
}

} // namespace
