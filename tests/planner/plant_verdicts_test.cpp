// The verdicts the window shows are the plan command's: one code path. A generated plant of a
// few thousand rows is opened in the window's model and judged by `mbuscalc plan` from the same
// file, and every verdict cell and the plant's verdict are compared. Then the soak: thousands
// of random edits, pastes, row operations, undos and redos on it (a fixed seed and a fixed
// count, so that it takes the same time every run), after which every verdict is compared with
// the plan command's again, and undoing everything gives back the plant as it was opened.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "files/csv_reader.h"
#include "planner/cell_block.h"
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
    "75", "50", "120",  "20",     "0,5",  "2",    "2,5",    "0",  "-5",  "1e3",   "250",
    "10", "",   "abc",  "0,0001", "1.5",  "99",   "150",    "60", "3,7", "$1F",   " 7",
    "7 ", "-0", "1,25", "400",    "0x10", "1E-3", "13,722", "5",  "1",   "100000"};

std::string randomText(std::mt19937 &random)
{
    if (random() % 200 == 0)
        return std::string(20000 + random() % 20000, "x7Zq"[random() % 4]);
    return kTexts[random() % kTexts.size()];
}

// A plant file's text: segment;cable;R;C;N;L;remarks with a column the window does not show.
std::string generatedPlant(std::mt19937 &random, int rows)
{
    std::string text = "segment;cable;R;C;N;L;floor;remarks\n";
    for (int r = 0; r < rows; ++r) {
        text += "S" + std::to_string(r + 1) + ";J-Y(St)Y 2x2x0,8;";
        // Mostly numbers that plan well, with the texts above now and then.
        const bool odd = random() % 5 == 0;
        text += (odd ? randomText(random) : std::to_string(20 + random() % 140)) + ";";
        text += (odd ? randomText(random) : std::to_string(30 + random() % 90)) + ";";
        text += std::to_string(1 + random() % 250) + ";";
        text += std::to_string(random() % 4) + "," + std::to_string(random() % 10) + ";";
        text += std::to_string(random() % 12) + ";Etage\n";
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
    // what `mbuscalc plan` answers for the saved file.
    void expectThePlansVerdicts(const PlantModel &model)
    {
        const std::string path = (m_folder / "plant.csv").string();
        ASSERT_EQ(planner::savePlant(path, model.document(), ','), 0);
        const std::string answer = (m_folder / "answer.csv").string();
        const auto csv =
            testing_support::runProcess(MBUSCALC_PATH, {"plan", "--decimal-separator=,", "--format",
                                                        "csv", "--output", answer, path});
        ASSERT_TRUE(csv.err.empty()) << csv.err;
        const std::vector<Cells> rows = readCsv(answer, ';');
        ASSERT_EQ(rows.size(), std::size_t(model.rowCount()) + 1);
        const Cells &names = rows.front();
        const auto column = [&](const std::string &name) {
            return std::size_t(std::find(names.begin(), names.end(), name) - names.begin());
        };
        for (int r = 0; r < model.rowCount(); ++r) {
            const Cells &plan = rows[std::size_t(r) + 1];
            const auto at = [&](const std::string &name) { return plan[column(name)]; };
            SCOPED_TRACE("row " + std::to_string(r + 1));
            const bool ok = at("status") == "ok";
            Cells expected;
            for (const bus::Rate &rate : bus::kRates) {
                const std::string key = std::to_string(rate.baud);
                expected.push_back(!ok ? "-" : at("works_" + key) == "yes" ? "ja" : "nein");
                expected.push_back(at("limit_" + key));
                const bool possible =
                    ok && std::min(km(at("max_length_km")), km(at("length_" + key + "_km"))) >= 0;
                expected.push_back(!ok        ? ""
                                   : possible ? at("margin_km_" + key) + " km, " +
                                                    at("margin_meters_" + key) + " Zähler"
                                              : "kein Segment möglich");
            }
            expected.push_back(at("highest_rate").empty() ? "keine"
                                                          : at("highest_rate") + " Bits/s");
            expected.push_back(at("message"));
            Cells shown;
            for (int c = kInputs; c < model.columnCount(); ++c)
                shown.push_back(model.cellText(r, c));
            ASSERT_EQ(shown, expected);
        }

        const auto json = testing_support::runProcess(
            MBUSCALC_PATH, {"plan", "--decimal-separator=,", "--format", "json", path});
        const std::string last = json.out.substr(json.out.rfind("{\"plant\""));
        const QJsonObject plant =
            QJsonDocument::fromJson(QByteArray::fromStdString(last)).object()["plant"].toObject();
        const bus::Rate *highest = model.tally().highestRate();
        EXPECT_EQ(plant["highest_rate"].toString().toStdString(),
                  highest != nullptr ? std::to_string(highest->baud) : "");
        Cells failing;
        for (const auto &name : plant["failing"].toArray())
            failing.push_back(name.toString().toStdString());
        EXPECT_EQ(model.failingNames(std::size_t(model.rowCount())), failing);
        EXPECT_EQ(model.tally().failingAtNext(), failing.size());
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
    expectThePlansVerdicts(model);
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

    const auto row = [&](int slack = 0) {
        return int(random() % std::uint32_t(std::max(1, model.rowCount() + slack)));
    };
    for (int step = 0; step < 20000; ++step) {
        switch (random() % 12) {
        case 0:
        case 1:
        case 2: // a cell typed, in any column: the verdicts refuse it
            model.setData(model.index(row(), int(random() % 18)),
                          QString::fromStdString(randomText(random)));
            break;
        case 3: { // a block pasted, at times wider or longer than the plant
            planner::CellBlock block(1 + random() % 6);
            for (auto &cells : block)
                for (auto c = random() % 10; c > 0; --c)
                    cells.push_back(randomText(random));
            model.paste(row(3), int(random() % 9), block);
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
        default:
            model.undoStack()->redo();
            break;
        }
    }
    // The soak went somewhere: rows came and went, and every kind of verdict stands.
    EXPECT_NE(model.rowCount(), 1500);
    EXPECT_GT(model.undoStack()->count(), 5000);
    EXPECT_GT(model.tally().judged(), 100u);
    EXPECT_GT(model.tally().failing(), 100u);
    expectThePlansVerdicts(model);

    const planner::PlantDocument edited = model.document();
    model.undoStack()->setIndex(0);
    EXPECT_EQ(model.document().rows, original.rows);
    model.undoStack()->setIndex(model.undoStack()->count());
    EXPECT_EQ(model.document().rows, edited.rows);
}

} // namespace
