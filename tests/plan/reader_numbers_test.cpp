// Numbers rounded for readers: decided on the decimal text, toward less room, the text's own
// separator kept; and the verdict's words and sentences that round with it.

#include <string>

#include <gtest/gtest.h>

#include "plan/answer_columns.h"
#include "plan/plant.h"
#include "plan/reader_numbers.h"
#include "plan/verdict.h"
#include "plan/verdict_words.h"

namespace {

using plan::Toward;

// Less rounds toward less room: a positive reserve goes down ("7,8333..." to "7,833") and a
// negative shortfall moves further from zero ("-1,6666" to "-1,667"). More rounds the other way,
// so "-1,9009" becomes "-1,900". Texts the rounding does not read as a number come back unchanged,
// such as a message, an empty text, two separators, a trailing separator or a leading plus.
TEST(ReaderNumbers, RoundsTheDecimalTextTowardLessRoom)
{
    // decimals is the number of places kept. A text with fewer places is not padded, and trailing
    // zeros past them are dropped without moving the value.
    const struct {
        const char *name;
        const char *text;
        int decimals;
        Toward toward;
        const char *expected;
    } cases[] = {
        {"a reserve down", "7,83333333333333", 3, Toward::Less, "7,833"},
        {"a shortfall up in magnitude", "-1,6666", 3, Toward::Less, "-1,667"},
        {"less than a metre is none", "0,0005", 3, Toward::Less, "0,000"},
        {"less than a metre short is a metre", "-0,0001", 3, Toward::Less, "-0,001"},
        {"a whole count as it stands", "12", 0, Toward::Less, "12"},
        {"a count down", "21,99", 0, Toward::Less, "21"},
        {"a count short up", "-0,5", 0, Toward::Less, "-1"},
        // A binary round trip would see 0.8439999...: the text has three places and stays.
        {"no more places than a metre's: every byte", "0,844", 3, Toward::Less, "0,844"},
        {"fewer places are not padded", "2,8", 3, Toward::Less, "2,8"},
        {"a whole km", "-1", 3, Toward::Less, "-1"},
        {"the carry into a new digit", "-9,9999", 3, Toward::Less, "-10,000"},
        {"the carry through the whole part", "-99,9991", 3, Toward::Less, "-100,000"},
        {"dropped zeros move nothing", "-1,2340000", 3, Toward::Less, "-1,234"},
        {"the point's own separator", "7.83333333333333", 3, Toward::Less, "7.833"},
        {"up where asked", "1,9001", 3, Toward::More, "1,901"},
        {"up for a negative is toward zero", "-1,9009", 3, Toward::More, "-1,900"},
        {"up into a new digit", "9,9991", 3, Toward::More, "10,000"},
        {"scientific, small", "1E-5", 3, Toward::Less, "0,000"},
        {"scientific, small and short", "-1E-5", 3, Toward::Less, "-0,001"},
        {"scientific with a mantissa", "1,5E-3", 2, Toward::More, "0,01"},
        {"scientific, a whole number", "1,5E300", 3, Toward::Less, "1,5E300"},
        {"an exponent beyond every place", "-1E-99999999999", 3, Toward::Less, "-0,001"},
        {"a message", "Manque paramètres", 3, Toward::Less, "Manque paramètres"},
        {"empty", "", 3, Toward::Less, ""},
        {"a separator alone", ",", 3, Toward::Less, ","},
        {"a trailing separator", "1,", 3, Toward::Less, "1,"},
        {"two separators", "1,2,3456", 3, Toward::Less, "1,2,3456"},
        {"an exponent without digits", "1,23456E", 3, Toward::Less, "1,23456E"},
        {"a plus sign", "+1,23456", 3, Toward::Less, "+1,23456"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument shows only where the text has no separator of its own: "1E-5" comes
        // back as "0,000", while "7.833..." keeps its point.
        EXPECT_EQ(plan::roundedText(c.text, c.decimals, c.toward, ','), c.expected);
    }
}

// A segment whose rate length is a long decimal: 60 meters on 20 Ohm/km, 120 nF/km over 2 km.
// At 300 Bits/s the capacitance allows (1000 - 60) / 120 = 7,8333... km.
plan::JudgedSegment longDecimals()
{
    // std::get throws if the header is not read as plant columns. The five names tie the row's
    // cells to segment, R, C, N and L.
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    return plan::judgePlantSegment(plan::readPlantRow(columns, {"S1", "20", "120", "60", "2"}, 2),
                                   ',');
}

TEST(ReaderNumbers, TheVerdictsWordsRoundForReadersAndKeepTheExactText)
{
    const plan::JudgedSegment judged = longDecimals();
    // The exact margin is the 7,8333... km allowed less the 2 km planned. Checking it first shows
    // that the cases below round a text that really has more than three places.
    ASSERT_EQ(judged.verdict.rates[0].marginKm, "5,83333333333333");
    // Each case holds the default words and the ForReaders words for the same rate. Only kilometre
    // values round: the meter count 206 stays as it is, and "7,83333333333333" in the sentence
    // rounds down to "7,833" just as the margin does.
    const struct {
        const char *name;
        std::string exact, forReaders;
        std::string expectedExact, expectedForReaders;
    } cases[] = {
        {"the margin", plan::marginWords(judged, 0),
         plan::marginWords(judged, 0, plan::Numbers::ForReaders), "5,83333333333333 km, 206 Zähler",
         "5,833 km, 206 Zähler"},
        {"the text table's cell", plan::rateWords(judged, 0),
         plan::rateWords(judged, 0, plan::Numbers::ForReaders),
         "ja, Kapazität, 5,83333333333333 km", "ja, Kapazität, 5,833 km"},
        {"the sentence", plan::verdictSentence(judged.verdict.rates[0]),
         plan::verdictSentence(judged.verdict.rates[0], plan::Numbers::ForReaders),
         "300 Bits/s: möglich – die Kapazität erlaubt 7,83333333333333 km; Reserve "
         "5,83333333333333 km, 206 Zähler frei.",
         "300 Bits/s: möglich – die Kapazität erlaubt 7,833 km; Reserve 5,833 km, 206 Zähler "
         "frei."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.exact, c.expectedExact);
        EXPECT_EQ(c.forReaders, c.expectedForReaders);
    }
}

// Each answer takes its cells from the one table: the text table and the form round, the
// machine answers keep every digit.
TEST(ReaderNumbers, TheAnswersForReadersRoundAndTheMachineAnswersDoNot)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    // 60 meters on 1,0004 km: the form's planned length up, to the metre.
    const plan::JudgedSegment judged = plan::judgePlantSegment(
        plan::readPlantRow(columns, {"S1", "20", "120", "60", "1,0004"}, 2), ',');
    // Places the columns of one answer, fills its cells and returns the cell under key, or
    // "(none)" when that answer has no such column, so a missing column shows in the failure
    // message.
    const auto cell = [&](unsigned answer, std::string_view key) {
        const std::vector<plan::PlacedColumn> placed = plan::placeColumns(answer, {}, columns);
        std::vector<std::string> cells;
        // The lookup below reads cells[i] for placed[i], so it relies on one cell per placed
        // column, in the same order.
        plan::answerCells(judged, placed, cells);
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (placed[i].key == key)
                return cells[i];
        return std::string("(none)");
    };
    // With 60 meters at 120 nF/km the capacitance allows 7,8333... km at 300 Bit/s; less 1,0004
    // km, that is the CSV's 6,83293333333333, which the text table rounds down to 6,832. At 9600
    // the exact shortfall of about -0,6671 rounds away from zero to -0,668. The form rounds L up
    // to 1,001 because a longer planned length leaves less room, while the text table and the CSV
    // keep it as typed.
    const struct {
        const char *name;
        unsigned answer;
        std::string_view key;
        const char *expected;
    } cases[] = {
        {"the text table's verdict at 300", plan::kText, "rate_300", "ja, Kapazität, 6,832 km"},
        {"the text table's shortfall at 9600", plan::kText, "rate_9600",
         "nein, Kapazität, -0,668 km"},
        {"the text table's L as typed", plan::kText, "L", "1,0004"},
        {"the form's L up", plan::kForm, "L", "1,001"},
        {"the form's reserve at its highest rate, 2400", plan::kForm, "shown_margin_km", "0,999"},
        {"the CSV's margin exact", plan::kCsv, "margin_km_300", "6,83293333333333"},
        {"the CSV's L exact", plan::kCsv, "L", "1,0004"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cell(c.answer, c.key), c.expected);
    }
}

} // namespace
