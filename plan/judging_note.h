#pragma once
// A problem that judging a plant's row finds, as a value: what it is, where, and the figures;
// worded by whoever shows it. The command line says it in English, as its answers always
// have; the plant window and the documentation form, German documents, in German. A
// computation's own message (French, as the window's error box shows it) stands inside either.
//
//   {NotInCatalogue, "NYM 3x1,5"}   English  "cable 'NYM 3x1,5' is not in the catalogue"
//                                   German   "Kabel 'NYM 3x1,5' steht nicht im Katalog"

#include <string>

namespace plan {

enum class Wording { English, German };

struct JudgingNote {
    enum class Kind {
        NotInCatalogue,       // subject: the cable; given: "R, C", "R" or "C" where empty
        NotCataloguesFigure,  // subject "R" or "C", given, figure (the catalogue's), designation
        MasterUnitLoads,      // given: the master_ul cell that is no number of unit loads
        Distribution,         // given: the distribution cell that is neither end nor even
        CommissioningFigures, // given: the computation's message
        Measured,             // subject: the measured column's key, given: why it is no number
        UnknownMaster,        // subject: the master cell's designation
        MasterCurrent,        // given: the sentence in English, figure: in German (empty where
                              // plan::judgedMessage makes it from the row's master verdict)
    };
    Kind kind;
    std::string subject;
    std::string given;
    std::string figure;
    std::string designation;

    bool operator==(const JudgingNote &) const = default;
};

// The note in words:
//   NotCataloguesFigure  "R 75 is not the catalogue's 74 for J-Y(St)Y 2x0,8"
//                        "R 75 ist nicht der Katalogwert 74 für J-Y(St)Y 2x0,8"
//   MasterUnitLoads      "master_ul '-1' is no number of unit loads (a whole number from 0)"
//                        "master_ul '-1' ist keine Zahl von Lasteinheiten (eine ganze Zahl ab 0)"
//   Distribution         "distribution 'evenly' is neither end nor even"
//                        "distribution 'evenly' ist weder end noch even"
//   CommissioningFigures "commissioning figures: <message>"  "Inbetriebnahmewerte: <message>"
//   Measured             "measured_idle_ma: <why>"  "Ruhestrom gemessen (mA): <why>"
//   UnknownMaster        "master 'W 60' is not in the master catalogue"
//                        "Master 'W 60' steht nicht im Masterkatalog"
//   MasterCurrent        the sentences of plan::masterCurrentNote, without their final period
std::string noteText(const JudgingNote &note, Wording wording);

} // namespace plan
