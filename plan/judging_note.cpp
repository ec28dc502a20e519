/*
 * Words a JudgingNote as one sentence in English or German, each kind from the note's own fields.
 * Only the Measured kind looks further: in German it heads the sentence with the heading of the
 * plant column whose key is in subject, found with findPlantColumn.
 */
#include "plan/judging_note.h"

#include "plan/plant.h"

namespace plan {

std::string noteText(const JudgingNote &note, Wording wording)
{
    const bool german = wording == Wording::German;
    switch (note.kind) {
    case JudgingNote::Kind::NotInCatalogue:
        // Where the row counted on the catalogue for its figures, say so beside the page's
        // "Manque paramètres".
        if (!note.given.empty()) {
            // The plural rests on the text's length: "R, C" is plural, "R" or "C" singular.
            const bool both = note.given.size() > 1;
            return german ? "Kabel '" + note.subject + "' steht nicht im Katalog, und " +
                                note.given + (both ? " sind leer" : " ist leer")
                          : "cable '" + note.subject + "' is not in the catalogue and " +
                                note.given + (both ? " are empty" : " is empty");
        }
        return german ? "Kabel '" + note.subject + "' steht nicht im Katalog"
                      : "cable '" + note.subject + "' is not in the catalogue";
    case JudgingNote::Kind::NotCataloguesFigure:
        return note.subject + " " + note.given +
               (german ? " ist nicht der Katalogwert " : " is not the catalogue's ") + note.figure +
               (german ? " für " : " for ") + note.designation;
    case JudgingNote::Kind::MasterUnitLoads:
        return "master_ul '" + note.given +
               (german ? "' ist keine Zahl von Lasteinheiten (eine ganze Zahl ab 0)"
                       : "' is no number of unit loads (a whole number from 0)");
    case JudgingNote::Kind::Distribution:
        return "distribution '" + note.given +
               (german ? "' ist weder end noch even" : "' is neither end nor even");
    case JudgingNote::Kind::CommissioningFigures:
        return (german ? "Inbetriebnahmewerte: " : "commissioning figures: ") + note.given;
    case JudgingNote::Kind::UnknownMaster:
        return german ? "Master '" + note.subject + "' steht nicht im Masterkatalog"
                      : "master '" + note.subject + "' is not in the master catalogue";
    case JudgingNote::Kind::MasterCurrent:
        // Both sentences come ready in the note; the wording only picks one.
        return german ? note.figure : note.given;
    case JudgingNote::Kind::Measured:
        // Measured, and any value outside the enum, goes on below.
        break;
    }
    // In English, or where no column has that key, the key itself stands before the reason.
    const PlantColumn *column = german ? findPlantColumn(note.subject) : nullptr;
    return std::string(column != nullptr ? column->heading : note.subject) + ": " + note.given;
}

} // namespace plan
