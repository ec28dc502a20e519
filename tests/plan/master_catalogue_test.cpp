// The master catalogue: the shipped entries as data, the checks each entry passes when read and
// their reasons, and the user's file over the shipped one.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "plan/master_catalogue.h"

namespace {

namespace fs = std::filesystem;

// The fifteen columns of a master catalogue's header; the row cases below follow this order.
const std::string kHeader =
    "designation;unit_loads;space_v;ri_ohm;rated_ma;cutoff_ma;warning_ma;reply_ma;master_nf;"
    "slave_nf;budget_300_nf;budget_2400_nf;budget_9600_nf;source;note\n";

// Loads with no paths, like the cable test's helper, and fails with the error text when loading
// does not yield a catalogue.
plan::MasterCatalogue shipped()
{
    auto loaded = plan::loadMasterCatalogue({});
    EXPECT_TRUE(std::holds_alternative<plan::MasterCatalogue>(loaded))
        << std::get<std::string>(loaded);
    return std::get<plan::MasterCatalogue>(std::move(loaded));
}

// Every shipped entry with the figures its rules take: the space level at no load, Ri, the
// currents in mA (0: none published), and whether it has its own capacitance rule.
TEST(MasterCatalogue, ShippedEntries)
{
    // Zero stands for an optional figure that is absent, compared through value_or(0). The space
    // level, Ri and the reply current are compared as plain values.
    struct Expected {
        const char *designation;
        int unitLoads; // 0: no limit
        long double space, ri, rated, cutoff, warning, reply;
        bool ownCapacitance;
    };
    const Expected expected[] = {
        {"Standard", 0, 28, 0, 0, 0, 0, 0, true},
        {"Siemens WZC-P250", 250, 28, 0, 375, 470, 0, 20, true},
        {"Siemens WZC-R250", 250, 28, 0, 375, 470, 0, 20, true},
        {"Siemens WZC-P60", 60, 28, 0, 90, 130, 0, 20, true},
        {"Siemens WTX631", 250, 18, 0, 375, 0, 0, 20, true},
        {"Siemens WTV531", 60, 18, 0, 90, 0, 0, 20, true},
        {"Relay W60", 60, 25.5L, 15, 90, 130, 90, 20, false},
        {"Kamstrup MultiPort 250L", 250, 28, 0, 375, 500, 377, 20, false},
        {"PiiGAB 900S", 120, 27, 100, 180, 280, 0, 20, false},
        {"Wieland MBUSD", 30, 24, 0, 45, 100, 0, 20, false},
        {"Siemens PN/M-Bus LINK", 40, 20.4L, 0, 60, 0, 0, 20, false},
    };
    const plan::MasterCatalogue catalogue = shipped();
    ASSERT_EQ(catalogue.entries().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected &e = expected[i];
        const plan::MasterEntry &entry = catalogue.entries()[i];
        SCOPED_TRACE(e.designation);
        const plan::MasterFigures &f = entry.figures;
        EXPECT_EQ(entry.designation, e.designation);
        // The first entry, "Standard", has no unit-load limit, so its optional is empty.
        EXPECT_EQ(f.unitLoads.value_or(0), e.unitLoads);
        EXPECT_EQ(f.spaceV, e.space);
        EXPECT_EQ(f.riOhm, e.ri);
        EXPECT_EQ(f.ratedMa.value_or(0), e.rated);
        EXPECT_EQ(f.cutoffMa.value_or(0), e.cutoff);
        EXPECT_EQ(f.warningMa.value_or(0), e.warning);
        EXPECT_EQ(f.replyMa, e.reply);
        // Only entries with master_nf, slave_nf and budgets of their own hold a capacitance rule.
        EXPECT_EQ(f.capacitance.has_value(), e.ownCapacitance);
        // Each entry says where its figures come from and how they were read.
        EXPECT_FALSE(entry.source.empty());
        EXPECT_FALSE(entry.note.empty());
        // The rated current is never above what the unit loads draw.
        if (f.ratedMa) {
            // The unit loads at 1,5 mA each bound the rated current, e.g. 250 × 1,5 = 375 and 60 ×
            // 1,5 = 90. Every shipped entry with a rated current has unit loads.
            EXPECT_LE(*f.ratedMa, *f.unitLoads * 1.5L);
        }
        // Only the default is the window's rules.
        EXPECT_EQ(plan::isWindowRules(f), i == 0);
    }
    EXPECT_EQ(catalogue.defaultMaster(), &catalogue.entries()[0]);
    // The Siemens rule of p.53, in the order of the rates.
    const plan::MasterCapacitance &siemens =
        *catalogue.find("siemens wzc-p60")->figures.capacitance;
    EXPECT_EQ(siemens.masterNf, 200);
    EXPECT_EQ(siemens.slaveNf, 0.5L);
    // The budgets are ordered 300, 2400 and 9600 Bit/s.
    EXPECT_EQ(siemens.budgetNf, (std::array<long double, 3>{12222, 1528, 382}));
}

TEST(MasterCatalogue, EachEntryIsChecked)
{
    const std::string good = ";1;2;3;4;s;\n";
    struct Case {
        const char *name;
        std::string row;
        std::string reason;
    };
    const Case cases[] = {
        {"no designation", ";60;25;0;90;130;;20;;;;;;s;", "line 2: no designation"},
        {"no source", "X;60;25;0;90;130;;20;;;;;;;", "line 2: no source of X"},
        {"the space level of the slave only", "X;60;12;0;90;130;;20;;;;;;s;",
         "line 2: space_v '12' of X is not above 12 V"},
        {"a space level above the mark's limit", "X;60;42,5;0;90;130;;20;;;;;;s;",
         "line 2: space_v '42,5' of X is above 42 V"},
        {"a point for the decimal mark", "X;60;25.5;0;90;130;;20;;;;;;s;",
         "line 2: space_v '25.5' of X is no number with the decimal mark ','"},
        {"no internal resistance", "X;60;25;;90;130;;20;;;;;;s;",
         "line 2: ri_ohm '' of X is not a number of 0 to 1000 with the decimal mark ','"},
        {"negative internal resistance", "X;60;25;-1;90;130;;20;;;;;;s;",
         "line 2: ri_ohm '-1' of X is not a number of 0 to 1000 with the decimal mark ','"},
        {"no unit loads", "X;0;25;0;90;130;;20;;;;;;s;",
         "line 2: unit_loads '0' of X is no whole number of 1 to 10000"},
        {"unit loads with a fraction", "X;60,5;25;0;90;130;;20;;;;;;s;",
         "line 2: unit_loads '60,5' of X is no whole number of 1 to 10000"},
        {"a rated current of 0", "X;60;25;0;0;130;;20;;;;;;s;",
         "line 2: rated_ma '0' of X is not a number above 0 and at most 10000 with the decimal "
         "mark ','"},
        {"a cut-off below the rated current", "X;60;25;0;90;80;;20;;;;;;s;",
         "line 2: cutoff_ma '80' of X is below rated_ma 90"},
        {"a cut-off below the warning", "X;60;25;0;90;130;140;20;;;;;;s;",
         "line 2: cutoff_ma '130' of X is below warning_ma 140"},
        {"currents without a reply current", "X;60;25;0;90;130;;;;;;;;s;",
         "line 2: reply_ma '' of X is needed where a rated or cut-off current is given"},
        {"half a capacitance rule", "X;60;25;0;90;130;;20;200;0,5;;;;s;",
         "line 2: budget_300_nf '' of X is not a number above 0 and at most 1E9 with the decimal "
         "mark ','"},
        {"a negative share of a slave", "X;60;25;0;90;130;;20;200;-0,5;1;2;3;s;",
         "line 2: slave_nf '-0,5' of X is not a number of 0 to 1E9 with the decimal mark ','"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = plan::readMasterCatalogue(kHeader + c.row + "\n", "masters.csv");
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), c.reason);
    }
    // These texts are whole files. The duplicate is caught after folding "Own A" and "own a", and
    // a row with blank currents and unit loads is accepted.
    const Case files[] = {
        {"a column missing", "designation;space_v\n", "line 1: no column 'unit_loads'"},
        {"an unknown column", kHeader.substr(0, kHeader.size() - 1) + ";colour\n",
         "line 1: unknown column 'colour'"},
        {"a designation twice", kHeader + "Own A;;20;0;;;;;;;;;;s;\nown a;;20;0;;;;;;;;;;s;\n",
         "line 3: 'own a' stands on line 2 already"},
        {"nothing", "", "line 1: no header"},
    };
    for (const Case &c : files) {
        SCOPED_TRACE(c.name);
        const auto read = plan::readMasterCatalogue(c.row, "masters.csv");
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), c.reason);
    }
    // A master with no current figures, columns in any order, and no note.
    const auto read = plan::readMasterCatalogue(
        "source;space_v;designation;ri_ohm;unit_loads;rated_ma;cutoff_ma;warning_ma;reply_ma;"
        "master_nf;slave_nf;budget_300_nf;budget_2400_nf;budget_9600_nf\n"
        "own;30;Own;2,5;;;;;;;;;;\n",
        "masters.csv");
    ASSERT_TRUE(std::holds_alternative<std::vector<plan::MasterEntry>>(read))
        << std::get<std::string>(read);
    // Blank current and capacitance cells are accepted and leave their optionals empty.
    const plan::MasterEntry &own = std::get<std::vector<plan::MasterEntry>>(read).at(0);
    EXPECT_EQ(own.figures.riOhm, 2.5L);
    // figureTexts keeps each cell as written and is indexed by kHeader's order after the
    // designation (unit_loads 0, space_v 1, ri_ohm 2), not by this file's order.
    EXPECT_EQ(own.figureTexts[2], "2,5");
    EXPECT_FALSE(own.figures.ratedMa);
}

TEST(MasterCatalogue, TheUsersFileWins)
{
    char folder[] = "/tmp/mbus-masters-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const fs::path config = fs::path(folder) / "mbusplan";
    fs::create_directories(config);
    const std::string user = (config / "masters.csv").string();
    // "relay w60" folds to the shipped "Relay W60" and replaces it with an Ri of 12; "Own 20" is
    // new.
    std::ofstream(user) << kHeader << "relay w60;60;25,5;12;90;130;90;20;;;;;;own measurement;\n"
                        << "Own 20;20;30;0;30;60;;20;;;;;;own;\n";

    EXPECT_EQ(plan::userMasterCataloguePath(folder, "/home/u"), user);
    EXPECT_EQ(plan::userMasterCataloguePath(nullptr, "/home/u"),
              "/home/u/.config/mbusplan/masters.csv");
    EXPECT_EQ(plan::userMasterCataloguePath(nullptr, nullptr), "");

    auto loaded = plan::loadMasterCatalogue({"", user});
    ASSERT_TRUE(std::holds_alternative<plan::MasterCatalogue>(loaded))
        << std::get<std::string>(loaded);
    const auto &catalogue = std::get<plan::MasterCatalogue>(loaded);
    // The 11 shipped entries plus 1 new one make 12; the replacing row keeps index 6 and the
    // user's spelling.
    ASSERT_EQ(catalogue.entries().size(), 12u);
    EXPECT_EQ(catalogue.entries()[6].designation, "relay w60");
    EXPECT_EQ(catalogue.find("Relay W60")->figures.riOhm, 12);
    EXPECT_EQ(catalogue.find("Relay W60")->origin, user);
    EXPECT_EQ(catalogue.entries().back().designation, "Own 20");
    ASSERT_EQ(catalogue.files().size(), 2u);
    EXPECT_EQ(catalogue.files()[1].entries, 2u);

    // The rewrite truncates the file. A space level of 11 V fails the whole load, with the path in
    // front of the reader's message.
    std::ofstream(user) << kHeader << "X;60;11;0;90;130;;20;;;;;;s;\n";
    EXPECT_EQ(std::get<std::string>(plan::loadMasterCatalogue({"", user})),
              user + " line 2: space_v '11' of X is not above 12 V");
    // An input without end (a device named in its place) is read to a limit, not forever.
    EXPECT_EQ(std::get<std::string>(plan::loadMasterCatalogue({"", "/dev/zero"})),
              "cannot read /dev/zero: it is larger than 16 MiB, the most a catalogue may be");
    fs::remove_all(folder);
}

} // namespace
