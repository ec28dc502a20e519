// The verdicts the window shows are the plan command's: one code path. A generated plant of a
// few thousand rows, with every column the plan reads (cables by name with R and C left to the
// catalogue, the master's capacity, the distribution, measured values), is opened in the
// window's model and judged by `mbuscalc plan` from the same file with the options the
// window's settings stand for, and every verdict cell and the plant's verdict are compared.
// Then the soak: thousands of random edits, pastes, row operations, changes of the settings,
// undos and redos on it (a fixed seed and a fixed count, so that it takes the same time every
// run), after which every verdict is compared with the plan command's again, and undoing
// everything gives back the plant as it was opened.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "files/csv_reader.h"
#include "planner/cell_block.h"
#include "planner/plan_settings.h"
#include "planner/plant_io.h"
#include "planner/plant_model.h"
#include "tests/cli/run_process.h"

namespace {

namespace fs = std::filesystem;
using Cells = std::vector<std::string>;
using planner::PlantModel;

constexpr int kInputs = int(planner::kInputColumnCount);

// Texts a planner types, and some that no field takes.
const std::vector<std::string> kTexts{
    "75",         "50",          "120", "20", "0,5",    "2",      "2,5",  "0",    "-5",
    "1e3",        "250",         "10",  "",   "abc",    "0,0001", "1.5",  "99",   "150",
    "60",         "3,7",         "$1F", " 7", "7 ",     "-0",     "1,25", "400",  "0x10",
    "1E-3",       "13,722",      "5",   "1",  "100000", "even",   "end",  "EVEN", "J-Y(St)Y 2x0,8",
    "LiYY 2x1,5", "Klingeldraht"};

// A cable by name: mostly catalogued, some the catalogue does not hold, some none.
const std::vector<std::string> kCables{"J-Y(St)Y 2x2x0,8",
                                       "J-Y(St)Y 2x0,8",
                                       "j-y(st)y 2X0.6",
                                       "LiYY 2x1,5",
                                       "A-2Y(L)2Y 0,8",
                                       "Klingeldraht",
                                       "",
                                       ""};

std::string randomText(std::mt19937 &random)
{
    if (random() % 200 == 0)
        return std::string(20000 + random() % 20000, "x7Zq"[random() % 4]);
    return kTexts[random() % kTexts.size()];
}

// A decimal with ',', the number scaled by a factor of 85 % to 115 %, so that a measured value
// lies on either side of the 10 % the comparison allows.
std::string near(std::mt19937 &random, double value)
{
    const double factor = 0.85 + 0.3 * double(random() % 1000) / 1000.0;
    std::string text = std::to_string(std::round(value * factor * 1000.0) / 1000.0);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A plant file's text with every column the plan reads, and one the window does not know.
std::string generatedPlant(std::mt19937 &random, int rows)
{
    std::string text = "segment;cable;R;C;N;L;floor;remarks;master_ul;distribution;"
                       "measured_loop_ohm;measured_idle_ma;measured_voltage_v\n";
    for (int r = 0; r < rows; ++r) {
        const std::string &cable = kCables[random() % kCables.size()];
        text += "S" + std::to_string(r + 1) + ";" + cable + ";";
        // Mostly numbers that plan well, with the texts above now and then; a catalogued
        // cable's R or C at times left to the catalogue.
        const bool odd = random() % 5 == 0;
        const int resistance = int(20 + random() % 140), meters = int(1 + random() % 250);
        const double length = double(random() % 40) / 10.0;
        const bool byName = !cable.empty() && random() % 3 == 0;
        text += (odd ? randomText(random) : byName ? "" : std::to_string(resistance)) + ";";
        text += (odd                           ? randomText(random)
                 : byName && random() % 2 == 0 ? ""
                                               : std::to_string(30 + random() % 90)) +
                ";";
        text += std::to_string(meters) + ";";
        std::string km = std::to_string(length).substr(0, 3);
        std::replace(km.begin(), km.end(), '.', ',');
        text += km + ";" + std::to_string(random() % 12) + ";Etage;";
        const auto now = [&](unsigned percent) { return random() % 100 < percent; };
        text += (now(25) ? std::to_string(random() % 300) : now(2) ? randomText(random) : "") + ";";
        text += std::string(now(30) ? "even" : now(20) ? "end" : now(3) ? "evenly" : "") + ";";
        // Measured near the figures where R is the row's own; anything at times.
        const double loop = resistance * length;
        text += (now(20) ? near(random, loop) : now(2) ? randomText(random) : "") + ";";
        text += (now(20) ? near(random, meters * 1.5) : "") + ";";
        text += (now(20) ? near(random, meters * 0.0015 * loop) : "") + "\n";
    }
    return text;
}

std::vector<Cells> readCsv(const std::string &path, char delimiter)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    files::CsvReader reader(fd, delimiter);
    std::vector<Cells> rows;
    Cells cells;
    while (reader.next(cells))
        if (!reader.blank())
            rows.push_back(cells);
    ::close(fd);
    return rows;
}

// km as the plan writes it ("-0,13"), read back.
double km(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
}

class PlantVerdicts : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/plant-verdicts-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Saves the model's plant and compares every verdict cell, and the plant's verdict, with
    // what `mbuscalc plan` answers for the saved file with the options of the model's settings.
    void expectThePlansVerdicts(const PlantModel &model)
    {
        const std::string path = (m_folder / "plant.csv").string();
        ASSERT_TRUE(planner::savePlant(path, model.document(), ',').saved);
        const std::string answer = (m_folder / "answer.csv").string();
        std::vector<std::string> arguments{"plan"};
        for (const std::string &option : planner::commandLineOptions(model.settings(), ','))
            arguments.push_back(option);
        const auto csv = testing_support::runProcess(
            MBUSCALC_PATH, concat(arguments, {"--format", "csv", "--output", answer, path}));
        ASSERT_TRUE(csv.err.empty()) << csv.err;
        const std::vector<Cells> rows = readCsv(answer, ';');
        ASSERT_EQ(rows.size(), std::size_t(model.rowCount()) + 1);
        const Cells &names = rows.front();
        const auto column = [&](const std::string &name) {
            const auto at = std::find(names.begin(), names.end(), name);
            EXPECT_NE(at, names.end()) << name;
            return std::size_t(at - names.begin());
        };
        for (int r = 0; r < model.rowCount(); ++r) {
            const Cells &plan = rows[std::size_t(r) + 1];
            const auto at = [&](const std::string &name) { return plan[column(name)]; };
            SCOPED_TRACE("row " + std::to_string(r + 1));
            const bool ok = at("status") == "ok";
            Cells expected;
            for (const planner::VerdictColumn &verdict : model.verdictColumns())
                expected.push_back(expectedCell(verdict, ok, at));
            Cells shown;
            for (int c = kInputs; c < model.columnCount(); ++c)
                shown.push_back(model.cellText(r, c));
            ASSERT_EQ(shown, expected);
        }

        const auto json = testing_support::runProcess(
            MBUSCALC_PATH, concat(arguments, {"--format", "json", path}));
        const std::string last = json.out.substr(json.out.rfind("{\"plant\""));
        const QJsonObject plant =
            QJsonDocument::fromJson(QByteArray::fromStdString(last)).object()["plant"].toObject();
        const bus::Rate *highest = model.tally().highestRate();
        EXPECT_EQ(plant["highest_rate"].toString().toStdString(),
                  highest != nullptr ? std::to_string(highest->baud) : "");
        Cells failing;
        for (const auto &name : plant["failing"].toArray())
            failing.push_back(name.toString().toStdString());
        // The answer names the first failing segments and counts the rest.
        EXPECT_EQ(model.failingNames(plan::PlantVerdict::kFailingNames), failing);
        EXPECT_EQ(model.tally().failingAtNext(),
                  failing.size() + std::size_t(plant["failing_more"].toInt()));
    }

    // What the window's cell says for the plan's answer, in the window's words.
    template <typename At>
    static std::string expectedCell(const planner::VerdictColumn &verdict, bool ok, const At &at)
    {
        using Kind = planner::VerdictColumn::Kind;
        const std::string rate = verdict.index < bus::kRates.size()
                                     ? std::to_string(bus::kRates[verdict.index].baud)
                                     : std::string();
        switch (verdict.kind) {
        case Kind::Works:
            return !ok ? "-" : at("works_" + rate) == "yes" ? "ja" : "nein";
        case Kind::Limit:
            return at("limit_" + rate);
        case Kind::Margin: {
            if (!ok)
                return "";
            if (at("limit_" + rate) == "Master")
                return at("margin_meters_" + rate) + " Zähler";
            // The spread supply stands in for the far end's where the meters are spread.
            const std::string supply =
                at("distribution") == "even" ? "even_max_length_km" : "max_length_km";
            const bool possible = std::min(km(at(supply)), km(at("length_" + rate + "_km"))) >= 0;
            return possible
                       ? at("margin_km_" + rate) + " km, " + at("margin_meters_" + rate) + " Zähler"
                       : "kein Segment möglich";
        }
        case Kind::HighestRate:
            return at("highest_rate").empty() ? "keine" : at("highest_rate") + " Bits/s";
        case Kind::Figure: {
            static const char *const kKeys[] = {"loop_ohm", "planned_capacitance_nf",
                                                "idle_current_ma", "drop_v", "even_drop_v"};
            return at(kKeys[verdict.index]);
        }
        case Kind::Deviation: {
            const std::string key(plan::measuredKey(plan::kMeasured[verdict.index]));
            static const char *const kDeviates[] = {"deviates_loop_ohm", "deviates_idle_ma",
                                                    "deviates_voltage_v"};
            const std::string deviates = at(kDeviates[verdict.index]);
            if (!deviates.empty())
                return deviates == "yes" ? "über 10 %" : "im Rahmen";
            // Compared with nothing where the measured text is no number: the message says so.
            return ok && at("message").find(key + ": ") != std::string::npos ? "nicht lesbar" : "";
        }
        case Kind::Message:
            break;
        }
        return inGerman(at("message"));
    }

    // The plan command's message as the window words it: each phrase of a note in German, the
    // computations' French and the reader's reasons as they stand.
    static std::string inGerman(std::string message)
    {
        // A bus's reason names its rows by the table's numbers, one less than the file's lines
        // of these plants (one header line, no line breaks in cells).
        if (message.rfind("bus ", 0) == 0) {
            static const std::pair<std::regex, std::string> kBusPhrases[] = {
                {std::regex("^bus "), "Bus "},
                {std::regex(" cannot be read: "), " kann nicht gelesen werden: "},
                {std::regex(" is below zero$"), " ist kleiner als null"},
                {std::regex("the segment '(.*)' stands twice"), "das Segment '$1' steht zweimal"},
                {std::regex("master_ul differs from (line [0-9]+)$"), "master_ul weicht von $1 ab"},
                {std::regex("no segment '(.*)' in the bus$"), "kein Segment '$1' im Bus"},
                {std::regex("its parents lead back to it$"), "ihre Abzweige führen zu ihr zurück"},
            };
            for (const auto &[english, german] : kBusPhrases)
                message = std::regex_replace(message, english, german,
                                             std::regex_constants::format_first_only);
            const std::regex line("line ([0-9]+)");
            std::string numbered;
            auto from = message.cbegin();
            for (std::sregex_iterator it(message.begin(), message.end(), line), end; it != end;
                 ++it) {
                numbered.append(from, (*it)[0].first);
                numbered += "Zeile " + std::to_string(std::stoul((*it)[1].str()) - 1);
                from = (*it)[0].second;
            }
            numbered.append(from, message.cend());
            message = std::move(numbered);
        }
        static const std::pair<std::string_view, std::string_view> kPhrases[] = {
            {"cable '", "Kabel '"},
            {"master '", "Master '"},
            {"' is not in the master catalogue", "' steht nicht im Masterkatalog"},
            {"' is not in the catalogue and ", "' steht nicht im Katalog, und "},
            {" are empty", " sind leer"},
            {" is empty", " ist leer"},
            {"' is not in the catalogue", "' steht nicht im Katalog"},
            {" is not the catalogue's ", " ist nicht der Katalogwert "},
            {" for ", " für "},
            {"' is no number of unit loads (a whole number from 0)",
             "' ist keine Zahl von Lasteinheiten (eine ganze Zahl ab 0)"},
            {"' is neither end nor even", "' ist weder end noch even"},
            {"commissioning figures: ", "Inbetriebnahmewerte: "},
            {"measured_loop_ohm: ", "Schleife gemessen (Ohm): "},
            {"measured_idle_ma: ", "Ruhestrom gemessen (mA): "},
            {"measured_voltage_v: ", "Spannungsabfall gemessen (V): "},
        };
        for (const auto &[english, german] : kPhrases)
            for (std::size_t at = 0; (at = message.find(english, at)) != std::string::npos;
                 at += german.size())
                message.replace(at, english.size(), german);
        return message;
    }

    static std::vector<std::string> concat(std::vector<std::string> first,
                                           const std::vector<std::string> &second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    fs::path m_folder;
};

TEST_F(PlantVerdicts, TheWindowShowsThePlansVerdicts)
{
    std::mt19937 random(1818);
    const std::string path = (m_folder / "generated.csv").string();
    std::ofstream(path, std::ios::binary) << generatedPlant(random, 3000);
    planner::OpenedPlant opened = planner::openPlant(path, ',');
    ASSERT_TRUE(opened.opened);
    PlantModel model;
    model.setDocument(std::move(opened.document), ',');
    // Every kind of answer stands among the rows.
    std::set<std::string> limits, deviations;
    for (int r = 0; r < model.rowCount(); ++r) {
        limits.insert(model.cellText(r, kInputs + 3)); // at 300 Bits/s
        for (int c = kInputs + 11; c < kInputs + 14; ++c)
            deviations.insert(model.cellText(r, c));
    }
    EXPECT_EQ(limits, (std::set<std::string>{"", "Versorgung", "Kapazität", "Master",
                                             "Versorgung (verteilt)"}));
    EXPECT_EQ(deviations, (std::set<std::string>{"", "im Rahmen", "über 10 %", "nicht lesbar"}));
    for (const planner::PlanSettings &settings :
         {planner::PlanSettings{}, planner::PlanSettings{40, true, true}}) {
        SCOPED_TRACE(planner::commandLineOptions(settings, ',').size());
        model.setSettings(settings);
        expectThePlansVerdicts(model);
    }
}

// Random edits, pastes, row operations, undo and redo and changes of the settings, as a planner
// at a keyboard would make them, only far more.
void editAtRandom(PlantModel &model, std::mt19937 &random, int steps)
{
    const auto row = [&](int slack = 0) {
        return int(random() % std::uint32_t(std::max(1, model.rowCount() + slack)));
    };
    for (int step = 0; step < steps; ++step) {
        switch (random() % 13) {
        case 0:
        case 1:
        case 2: // a cell typed, in any column: the verdicts refuse it
            model.setData(model.index(row(), int(random() % std::uint32_t(model.columnCount()))),
                          QString::fromStdString(randomText(random)));
            break;
        case 3: { // a block pasted, at times wider or longer than the plant
            planner::CellBlock block(1 + random() % 6);
            for (auto &cells : block)
                for (auto c = random() % 10; c > 0; --c)
                    cells.push_back(randomText(random));
            model.paste(row(3), int(random() % std::uint32_t(kInputs + 2)), block);
            break;
        }
        case 4:
            model.insertRow(row(1));
            break;
        case 5:
            model.appendRow();
            break;
        case 6: {
            std::vector<int> rows;
            for (auto n = 1 + random() % 4; n > 0; --n)
                rows.push_back(row());
            if (model.rowCount() > 10)
                model.removeRows(rows);
            break;
        }
        case 7: {
            const int first = row();
            model.duplicateRows(first, std::min(model.rowCount() - 1, first + int(random() % 3)));
            break;
        }
        case 8: {
            const int first = row();
            model.moveRows(first, std::min(model.rowCount() - 1, first + int(random() % 3)),
                           random() % 2 == 0 ? -1 : 1);
            break;
        }
        case 9:
        case 10:
            for (auto n = 1 + random() % 3; n > 0; --n)
                model.undoStack()->undo();
            break;
        case 11:
            model.undoStack()->redo();
            break;
        default: // now and then other settings, the figures' columns coming and going
            if (random() % 50 == 0)
                model.setSettings(
                    {random() % 2 == 0 ? std::nullopt : std::optional<std::int32_t>(random() % 120),
                     random() % 2 == 0, random() % 2 == 0});
            break;
        }
    }
}

TEST_F(PlantVerdicts, Soak)
{
    std::mt19937 random(18);
    const std::string path = (m_folder / "generated.csv").string();
    std::ofstream(path, std::ios::binary) << generatedPlant(random, 1500);
    planner::OpenedPlant opened = planner::openPlant(path, ',');
    ASSERT_TRUE(opened.opened);
    const planner::PlantDocument original = opened.document;
    PlantModel model;
    model.setDocument(std::move(opened.document), ',');
    model.undoStack()->setUndoLimit(0);
    editAtRandom(model, random, 20000);
    // The soak went somewhere: rows came and went, and every kind of verdict stands.
    EXPECT_NE(model.rowCount(), 1500);
    EXPECT_GT(model.undoStack()->count(), 5000);
    EXPECT_GT(model.tally().judged(), 100u);
    EXPECT_GT(model.tally().withoutRate(), 100u);
    expectThePlansVerdicts(model);

    const planner::PlantDocument edited = model.document();
    model.undoStack()->setIndex(0);
    EXPECT_EQ(model.document().rows, original.rows);
    model.undoStack()->setIndex(model.undoStack()->count());
    EXPECT_EQ(model.document().rows, edited.rows);
}

// The same on a smaller plant, under Qt's checks of a model after every change (each check
// walks the whole model): every row move, insert and removal, every column that comes or goes
// with the settings, every reset, as Qt's views rely on them.
TEST_F(PlantVerdicts, SoakWatched)
{
    std::mt19937 random(24);
    const std::string path = (m_folder / "generated.csv").string();
    std::ofstream(path, std::ios::binary) << generatedPlant(random, 40);
    planner::OpenedPlant opened = planner::openPlant(path, ',');
    ASSERT_TRUE(opened.opened);
    PlantModel model;
    const QAbstractItemModelTester watcher(&model,
                                           QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDocument(std::move(opened.document), ',');
    editAtRandom(model, random, 3000);
    EXPECT_NE(model.rowCount(), 40);
    model.setDocument(planner::newPlant(), '.');
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
