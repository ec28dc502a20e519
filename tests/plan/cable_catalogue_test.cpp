// The cable catalogue: the shipped entries as data, the file's rules and their reasons, how
// designations match, and the user's file over the shipped one.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "bus/conversions.h"
#include "plan/cable_catalogue.h"

namespace {

namespace fs = std::filesystem;

// The seven columns a catalogue's header must name; the cases build whole files by appending rows
// to it, and the unknown-column case drops its final newline so that one more column can be added
// to the same header line.
const std::string kHeader =
    "designation;resistance_ohm_per_km;basis;loop_ohm_per_km;capacitance_nf_per_km;source;note\n";

// Loads with both paths empty. The test further down expects that to mean the compiled-in copy and
// nothing else.
plan::CableCatalogue shipped()
{
    auto loaded = plan::loadCatalogue({});
    // gtest evaluates the streamed message only when the check fails, so std::get of the error
    // text runs only when the load really returned a string.
    EXPECT_TRUE(std::holds_alternative<plan::CableCatalogue>(loaded))
        << std::get<std::string>(loaded);
    // After a failed load this std::get throws std::bad_variant_access, which ends the test as
    // well.
    return std::get<plan::CableCatalogue>(std::move(loaded));
}

// Every shipped entry with the figures the supply rule and the capacitance rule take, where the
// sources disagree the one that is not the best case.
TEST(CableCatalogue, ShippedEntries)
{
    // One row per shipped entry, in catalogue order: the resistance as printed, its basis, the
    // loop figure derived from it, and the capacitance, all as text with ',' as the decimal mark.
    struct Expected {
        const char *designation, *published;
        plan::ResistanceBasis basis;
        const char *loop, *capacitance;
    };
    constexpr auto kLoop = plan::ResistanceBasis::Loop;
    constexpr auto kConductor = plan::ResistanceBasis::Conductor;
    const Expected expected[] = {
        {"J-Y(St)Y 2x2x0,8", "71", kLoop, "71", "120"},
        {"J-Y(St)Y 2x0,8", "37", kConductor, "74", "100"},
        {"J-Y(St)Y 2x0,6", "65", kConductor, "130", "120"},
        {"LiYY 2x0,34", "56", kConductor, "112", "110"},
        {"LiYY 2x0,5", "39", kConductor, "78", "120"},
        {"LiYY 2x0,75", "26", kConductor, "52", "120"},
        {"LiYY 2x1,0", "20", kConductor, "40", "120"},
        {"LiYY 2x1,5", "13,3", kConductor, "26,6", "120"},
        {"A-2Y(L)2Y 0,8", "73,2", kLoop, "73,2", "55"},
    };
    const plan::CableCatalogue catalogue = shipped();
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the entries.
    ASSERT_EQ(catalogue.entries().size(), std::size(expected));
    // With no files given, exactly one file is listed, and it is the compiled-in copy.
    ASSERT_EQ(catalogue.files().size(), 1u);
    EXPECT_EQ(catalogue.files()[0].origin, plan::kCompiledIn);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected &e = expected[i];
        const plan::CableEntry &entry = catalogue.entries()[i];
        SCOPED_TRACE(e.designation);
        EXPECT_EQ(entry.designation, e.designation);
        EXPECT_EQ(entry.resistance, e.published);
        EXPECT_EQ(entry.basis, e.basis);
        EXPECT_EQ(entry.loopOhmPerKm, e.loop);
        EXPECT_EQ(entry.capacitanceNfPerKm, e.capacitance);
        // Every entry must name a source; the reader rejects a row without one.
        EXPECT_NE(entry.source, "");
        // The loop figure is the published one, or twice a conductor's.
        const auto published = bus::tryStrToFloat(entry.resistance, ',');
        const auto loop = bus::tryStrToFloat(entry.loopOhmPerKm, ',');
        ASSERT_TRUE(published && loop);
        EXPECT_EQ(*loop, e.basis == kLoop ? *published : *published + *published);
        // The capacitance text must parse too, with ',' as its mark.
        ASSERT_TRUE(bus::tryStrToFloat(entry.capacitanceNfPerKm, ','));
    }
    // Where the sources disagree, the entry says which figure it ships.
    EXPECT_NE(catalogue.find("J-Y(St)Y 2x2x0,8")->note.find("120 mitgeliefert"), std::string::npos);
    // The note of an entry whose sources disagree names the figure shipped, e.g. 13,3 for the LiYY
    // 2x1,5 resistance.
    EXPECT_NE(catalogue.find("LiYY 2x1,5")->note.find("13,3 mitgeliefert"), std::string::npos);
}

// find folds the typed text and the designations the same way and then matches them exactly. So
// "LiYY 2x1" misses "2x1,0", "0,80" misses "0,8", and a dropped hyphen misses too.
TEST(CableCatalogue, DesignationsMatchAfterFolding)
{
    const plan::CableCatalogue catalogue = shipped();
    const struct {
        const char *typed;
        const char *found; // nullptr: no entry
    } cases[] = {
        {"J-Y(St)Y 2x0,8", "J-Y(St)Y 2x0,8"},
        {"j-y(st)y 2X0.8", "J-Y(St)Y 2x0,8"},
        {"  J-Y(St)Y2x0,8 ", "J-Y(St)Y 2x0,8"},
        {"J-Y(St)Y\t2x2x0.8", "J-Y(St)Y 2x2x0,8"},
        {"LIYY 2X1,0", "LiYY 2x1,0"},
        {"LiYY 2x1", nullptr}, // exactly, after folding: 1 is not 1,0
        {"J-Y(St)Y 2x0,80", nullptr},
        {"JY(St)Y 2x0,8", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const plan::CableEntry *entry = catalogue.find(c.typed);
        if (c.found == nullptr) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->designation, c.found);
        }
    }
    // Folding lowercases, drops whitespace (spaces and tabs, inside and around) and turns ',' into
    // '.', so "J-Y(St)Y 2x0,8" becomes "j-y(st)y2x0.8".
    EXPECT_EQ(plan::foldDesignation("J-Y(St)Y 2x0,8"), "j-y(st)y2x0.8");
    // inSeparator rewrites a figure's ',' into the given mark; a figure without a mark passes
    // unchanged.
    EXPECT_EQ(plan::inSeparator("13,3", '.'), "13.3");
    EXPECT_EQ(plan::inSeparator("74", '.'), "74");
}

TEST(CableCatalogue, UnusableFilesSayWhy)
{
    const struct {
        const char *name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"empty", "", "line 1: no header"},
        {"a column missing", "designation;basis;loop_ohm_per_km\n",
         "line 1: no column "
         "'resistance_ohm_per_km'"},
        {"an unknown column", kHeader.substr(0, kHeader.size() - 1) + ";price\n",
         "line 1: unknown column 'price'"},
        {"a row of the wrong width", kHeader + "\nX;1;loop;1;1\n",
         "line 3: the row has 5 cells where the header has 7"},
        {"no designation", kHeader + " ;71;loop;71;120;a source;\n", "line 2: no designation"},
        {"the other decimal mark", kHeader + "X;13.3;conductor;26.6;120;a source;\n",
         "line 2: resistance_ohm_per_km '13.3' of X is no number above 0 with the decimal mark "
         "','"},
        {"a figure of zero", kHeader + "X;1;loop;1;0;a source;\n",
         "line 2: capacitance_nf_per_km '0' of X is no number above 0 with the decimal mark ','"},
        {"an unknown basis", kHeader + "X;1;both;1;1;a source;\n",
         "line 2: the basis 'both' of X is neither conductor nor loop"},
        {"a conductor's figure not doubled", kHeader + "X;37;conductor;37;100;a source;\n",
         "line 2: loop_ohm_per_km 37 of X is not twice the published 37"},
        {"a loop figure that differs", kHeader + "X;71;loop;74;120;a source;\n",
         "line 2: loop_ohm_per_km 74 of X is not the published 71"},
        {"no source", kHeader + "X;71;loop;71;120;;\n", "line 2: no source of X"},
        {"a designation twice, folded",
         kHeader + "LiYY 2x0,5;39;conductor;78;120;a;\nliyy 2x0.5;39;conductor;78;120;b;\n",
         "line 3: 'liyy 2x0.5' stands on line 2 already"},
        {"an unclosed quote", kHeader + "X;71;loop;71;120;\"a source\n",
         "line 2: a quote "
         "opens that is never "
         "closed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The error text begins with the line and does not carry the file name passed here;
        // loadCatalogue puts the path in front, as shown further down.
        const auto read = plan::readCatalogue(c.text, "cables.csv");
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), c.reason);
    }
    // The note may be left out, columns may stand in any order.
    const auto read = plan::readCatalogue(
        "source;designation;loop_ohm_per_km;basis;resistance_ohm_per_km;capacitance_nf_per_km\n"
        "own;X;74;conductor;37;100\n",
        "cables.csv");
    // Columns are found by their header names, not their positions, and the note column may be
    // absent.
    ASSERT_TRUE(std::holds_alternative<std::vector<plan::CableEntry>>(read));
    EXPECT_EQ(std::get<std::vector<plan::CableEntry>>(read).at(0).loopOhmPerKm, "74");
}

TEST(CableCatalogue, TheUsersFileWins)
{
    char folder[] = "/tmp/mbus-cables-XXXXXX";
    // mkdtemp rewrites the XXXXXX of the array in place, so folder then holds the unique
    // directory's path.
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const fs::path config = fs::path(folder) / "mbusplan";
    fs::create_directories(config);
    const std::string user = (config / "cables.csv").string();
    // One row folds to the shipped "J-Y(St)Y 2x0,8" and replaces it; the other is new.
    std::ofstream(user) << kHeader << "j-y(st)y 2X0.8;36;conductor;72;98;own measurement;\n"
                        << "Own 4x1,5;24;loop;24;60;own measurement;\n";

    // An absolute first argument gives <it>/mbusplan/cables.csv. A null, empty or relative one
    // falls back to <home>/.config/mbusplan/cables.csv, and with neither given the path is empty.
    EXPECT_EQ(plan::userCataloguePath(folder, "/home/u"), user);
    EXPECT_EQ(plan::userCataloguePath(nullptr, "/home/u"), "/home/u/.config/mbusplan/cables.csv");
    EXPECT_EQ(plan::userCataloguePath("", "/home/u"), "/home/u/.config/mbusplan/cables.csv");
    EXPECT_EQ(plan::userCataloguePath("relative", "/home/u"),
              "/home/u/.config/mbusplan/cables.csv");
    EXPECT_EQ(plan::userCataloguePath(nullptr, nullptr), "");

    // The pair is {shipped file, user's file}; the empty first path keeps the compiled-in copy.
    auto loaded = plan::loadCatalogue({"", user});
    ASSERT_TRUE(std::holds_alternative<plan::CableCatalogue>(loaded))
        << std::get<std::string>(loaded);
    const auto &catalogue = std::get<plan::CableCatalogue>(loaded);
    // In the shipped one's place, under the user's spelling; the new one at the end.
    ASSERT_EQ(catalogue.entries().size(), 10u);
    EXPECT_EQ(catalogue.entries()[1].designation, "j-y(st)y 2X0.8");
    EXPECT_EQ(catalogue.find("J-Y(St)Y 2x0,8")->loopOhmPerKm, "72");
    EXPECT_EQ(catalogue.find("J-Y(St)Y 2x0,8")->origin, user);
    EXPECT_EQ(catalogue.entries().back().designation, "Own 4x1,5");
    // Entries the user's file does not touch keep kCompiledIn as their origin.
    EXPECT_EQ(catalogue.find("LiYY 2x0,5")->origin, plan::kCompiledIn);
    ASSERT_EQ(catalogue.files().size(), 2u);
    EXPECT_EQ(catalogue.files()[1].origin, user);
    // The count covers both of the file's rows, the replacing one included.
    EXPECT_EQ(catalogue.files()[1].entries, 2u);

    // A user's file that is not there is none; one that cannot be used says why.
    const auto without = plan::loadCatalogue({"", (config / "none.csv").string()});
    // A user's file that does not exist is no error; the shipped entries load alone.
    EXPECT_TRUE(std::holds_alternative<plan::CableCatalogue>(without));
    // A path that exists but cannot be read fails the whole load, and the message carries the
    // system's reason.
    const auto folderAsFile = plan::loadCatalogue({"", config.string()});
    EXPECT_EQ(std::get<std::string>(folderAsFile),
              "cannot read " + config.string() + ": Is a directory");
    // An input without end (a device named in its place) is read to a limit, not forever.
    EXPECT_EQ(std::get<std::string>(plan::loadCatalogue({"", "/dev/zero"})),
              "cannot read /dev/zero: it is larger than 16 MiB, the most a catalogue may be");
    // The ofstream truncates the file. Now one bad row makes the whole load fail, with the path in
    // front of the reader's message.
    std::ofstream(user) << kHeader << "X;1;loop;2;1;s;\n";
    EXPECT_EQ(std::get<std::string>(plan::loadCatalogue({"", user})),
              user + " line 2: loop_ohm_per_km 2 of X is not the published 1");
    // The installed shipped file, where it is there, stands in for the compiled-in copy.
    const std::string installed = (fs::path(folder) / "shipped.csv").string();
    // When an installed shipped file is given, it replaces the compiled-in copy entirely: one
    // entry, with that file's path as origin.
    std::ofstream(installed) << kHeader << "Only;1;loop;1;1;s;\n";
    const auto fromFile = plan::loadCatalogue({installed, ""});
    ASSERT_TRUE(std::holds_alternative<plan::CableCatalogue>(fromFile));
    EXPECT_EQ(std::get<plan::CableCatalogue>(fromFile).entries().size(), 1u);
    EXPECT_EQ(std::get<plan::CableCatalogue>(fromFile).files()[0].origin, installed);
    fs::remove_all(folder);
}

} // namespace
