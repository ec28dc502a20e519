/*
 * Holds the one table of segment columns, kColumns; each row gives a key, a heading, a kind, when
 * it stands, the answers it stands in, how it repeats, an index and a cell function that fills a
 * reused string from a JudgedSegment. placeColumns walks the table in order for one answer. It
 * keeps a row only where the row's answer bits share a bit with the answer and stands() accepts it
 * under the layout, and it expands each run of rate rows rate by rate and each page row result by
 * result. For answers other than the text table and the window it then appends the file's
 * passed-through columns. answerCells calls each placed column's cell function, or copies the
 * passed cell at its place, so planColumns and planCells, which both place for kCsv, line up
 * column for column.
 */
#include "plan/answer_columns.h"

#include <algorithm>

#include "bus/conversions.h"
#include "plan/reader_numbers.h"
#include "plan/verdict_words.h"

namespace plan {

namespace {

using Cell = void (*)(const JudgedSegment &, std::size_t, std::string &);

// True only for a segment judged with status Ok. The rate, master-figure and shown-rate cells stay
// empty for any other status.
bool judgedOk(const JudgedSegment &judged)
{
    return judged.status == bus::Status::Ok;
}

// A page's result, empty where the page stopped before it (a row that could not be read ran
// neither page).
template <bool length>
void pageResult(const JudgedSegment &judged, std::size_t at, std::string &out)
{
    // The template argument picks the page at compile time: true reads the length page and false
    // the count page, matching the LengthResults and CountResults rows of kColumns.
    const PageAnswer &answer = length ? judged.verdict.lengthPage : judged.verdict.countPage;
    // A row with a rowError counts as having written nothing, so every result cell stays empty
    // even where the page answer holds text.
    const std::size_t written = judged.segment.rowError.empty() ? answer.written() : 0;
    // `at` is the result's position from placeResults. With written() of 2, positions 0 and 1 get
    // their text and position 2 onward is cleared, because out still holds the row before's cell.
    if (at < written)
        out.assign(answer.text(at));
    else
        out.clear();
}

// A rate's cell of a judged segment, empty where it was not judged.
template <class Text>
void rateCell(const JudgedSegment &judged, std::size_t at, std::string &out, Text text)
{
    // The text callable maps the RateVerdict of rate `at` to its cell. The clear in the other
    // branch matters because out is reused from the previous row.
    if (judgedOk(judged))
        out.assign(text(judged.verdict.rates[at]));
    else
        out.clear();
}

// A function-local static, default-constructed CommissioningFigures stands in where the segment
// has no commissioning figures, so the figure cells read its default members instead of
// dereferencing an empty value.
const CommissioningFigures &figuresOf(const JudgedSegment &judged)
{
    static const CommissioningFigures kNone;
    return judged.commissioning ? *judged.commissioning : kNone;
}

// `at` is the column's index into segment.measured: the table's measured rows use 0 for the loop,
// 1 for idle current and 2 for voltage. A value not given leaves the cell empty.
void measuredText(const JudgedSegment &judged, std::size_t at, std::string &out)
{
    const auto &text = judged.segment.measured[at];
    out.assign(text ? std::string_view(*text) : std::string_view());
}

// Three states: an unset optional (not compared) gives an empty cell, otherwise "yes" or "no".
void deviates(const JudgedSegment &judged, std::size_t at, std::string &out)
{
    const std::optional<bool> deviation = judged.measured[at].deviates;
    out.assign(!deviation ? "" : *deviation ? "yes" : "no");
}

// The row's own text wins whenever it is not empty. Only an empty cell with unit loads in force
// from the rules shows that number, converted by bus::IntToStr; with both empty the empty given
// text is copied.
void masterUnitLoads(const JudgedSegment &judged, std::size_t, std::string &out)
{
    const auto &given = judged.segment.masterUnitLoads;
    const auto &inForce = judged.verdict.rules.masterUnitLoads;
    out.assign(!given.empty() || !inForce ? given : bus::IntToStr(*inForce));
}

// The master's designation: the row's cell, else the option's master (where the row was
// judged on one).
void masterName(const JudgedSegment &judged, std::size_t, std::string &out)
{
    // The address is taken only where the optional holds a verdict, so the nested master pointer
    // can be checked before its designation is read.
    const MasterVerdict *master = judged.master ? &*judged.master : nullptr;
    // The row's own designation wins. An empty one stays empty where there is no master verdict or
    // the verdict has no master.
    if (!judged.segment.master.empty() || master == nullptr || master->master == nullptr)
        out.assign(judged.segment.master);
    else
        out.assign(master->master->designation);
}

// A figure of the master's rules, empty where the row was not judged by them.
template <std::string (MasterVerdict::*figure)() const>
void masterFigure(const JudgedSegment &judged, std::size_t, std::string &out)
{
    // `figure` is a pointer to a const MasterVerdict member function returning std::string, bound
    // per row in kColumns to budgetV, masterCurrentMa or currentMarginMa. The call needs both an
    // Ok status and a master verdict.
    if (judgedOk(judged) && judged.master)
        out = ((*judged.master).*figure)();
    else
        out.clear();
}

// The cells, one function a column (`at`: the rate or result; unused where the column stands
// once).
void segmentName(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.name);
}

void cableName(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.cable);
}

void resistance(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.resistance);
}

void capacitance(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.capacitance);
}

void meters(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.meters);
}

// The raw length text as given, for the machine and text answers. The form's L row uses
// lengthForReaders instead.
void length(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.length);
}

// The form's, for readers: the planned length to the metre, rounded up (toward less room).
void lengthForReaders(const JudgedSegment &j, std::size_t, std::string &out)
{
    // Takes the separator from the first rate's verdict, rates[0], so the length is written with
    // the same decimal separator as the rate cells. readerPlannedKm does the formatting and
    // rounding.
    out = readerPlannedKm(j.segment.length, j.verdict.rates[0].separator);
}

void busName(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.bus);
}

void parentName(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.parent);
}

// A figure of a row of a bus of two or more segments, empty for any other row (and for a bus
// that could not be judged, whose figures are empty).
template <std::string BusCells::*figure>
void busFigure(const JudgedSegment &j, std::size_t, std::string &out)
{
    // `figure` is a pointer to a std::string member of BusCells, one per bus row of the table. A
    // segment without bus cells gets an empty cell.
    out.assign(j.bus ? std::string_view((*j.bus).*figure) : std::string_view());
}

void busMarginNf(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // `at` is the rate's position, so marginNf is indexed like bus::kRates. This is the cell of
    // the margin_nf_ rate columns, which stand only with a bus layout.
    out.assign(j.bus ? std::string_view(j.bus->marginNf[at]) : std::string_view());
}

void distribution(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.segment.distribution);
}

void distributionInWords(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(distributionWords(j.segment.distribution));
}

void spreadLength(const JudgedSegment &j, std::size_t, std::string &out)
{
    const auto &spread = j.verdict.spreadLength;
    // An unset spread length leaves the cell empty. Otherwise its text is copied as written.
    out.assign(spread ? std::string_view(spread->text) : std::string_view());
}

void spreadCount(const JudgedSegment &j, std::size_t, std::string &out)
{
    const auto &spread = j.verdict.spreadCount;
    // Same rule as spreadLength, for the spread supply's meter count.
    out.assign(spread ? std::string_view(spread->text) : std::string_view());
}

void works(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // The machine answers get "yes" or "no" for rate `at`, and only for a segment with status Ok.
    // The window's row uses worksInWords instead.
    rateCell(j, at, out, [](const RateVerdict &r) { return r.works ? "yes" : "no"; });
}

void worksInWords(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // Here worksWord receives the whole segment and the rate position, so it decides for itself
    // what an unjudged segment shows. rateCell's Ok check does not apply here.
    out.assign(worksWord(j, at));
}

void limit(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // limitName gives the machine answers' name of the limiting rule. The form's one-line summary
    // uses shortLimitName instead.
    rateCell(j, at, out, [](const RateVerdict &r) { return limitName(r.limit); });
}

void marginKm(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // The explicit const std::string & return type makes the lambda return a reference to
    // marginKm; without it the lambda would return a copy before assign.
    rateCell(j, at, out, [](const RateVerdict &r) -> const std::string & { return r.marginKm; });
}

void marginMeters(const JudgedSegment &j, std::size_t at, std::string &out)
{
    rateCell(j, at, out,
             [](const RateVerdict &r) -> const std::string & { return r.marginMeters; });
}

void marginInWords(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // marginWords gets the segment and rate position and decides on its own what an unjudged
    // segment shows.
    out = marginWords(j, at);
}

// The text table's, for readers: its numbers rounded.
void rateInWords(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // Numbers::ForReaders makes rateWords round its figures, as the text table wants.
    out = rateWords(j, at, Numbers::ForReaders);
}

void highestRate(const JudgedSegment &j, std::size_t, std::string &out)
{
    // highestRate is a pointer; null gives an empty cell. rateKey gives the same suffix that the
    // works_ and limit_ keys end with.
    const bus::Rate *rate = j.verdict.highestRate;
    out.assign(rate != nullptr ? rateKey(*rate) : std::string());
}

void highestRateInWords(const JudgedSegment &j, std::size_t, std::string &out)
{
    // The pointer is passed to rateWords as it stands, null included.
    out.assign(rateWords(j.verdict.highestRate));
}

void status(const JudgedSegment &j, std::size_t, std::string &out)
{
    // The machine answers' status word, from bus::statusName.
    out.assign(bus::statusName(j.status));
}

void message(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(j.message);
}

void messageInGerman(const JudgedSegment &j, std::size_t, std::string &out)
{
    // The window's message, worded in German by judgedMessage rather than copied as stored.
    out = judgedMessage(j, Wording::German);
}

void loopOhm(const JudgedSegment &j, std::size_t, std::string &out)
{
    // Where the segment has no commissioning figures, this and the three figure cells after it
    // read the default figures from figuresOf.
    out.assign(figuresOf(j).loopOhm);
}

void plannedCapacitance(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(figuresOf(j).capacitanceNf);
}

void idleCurrent(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(figuresOf(j).idleMa);
}

void drop(const JudgedSegment &j, std::size_t, std::string &out)
{
    out.assign(figuresOf(j).dropV);
}

void evenDrop(const JudgedSegment &j, std::size_t, std::string &out)
{
    // The spread drop is shown only where the rules in force use an even distribution. Any other
    // distribution gives an empty cell, even where the figures hold a spread drop.
    out.assign(j.verdict.rules.distribution == Distribution::Even
                   ? std::string_view(figuresOf(j).spreadDropV)
                   : std::string_view());
}

void measurementInWords(const JudgedSegment &j, std::size_t, std::string &out)
{
    out = measurementWords(j);
}

// The form's: the rate a one-line summary shows (its highest, else its lowest), empty where
// the segment was not judged.
void shownLimit(const JudgedSegment &j, std::size_t, std::string &out)
{
    // shownRate() picks the rate of the one-line summary. It is called only after the Ok check,
    // and shortLimitName gives the form's shorter naming.
    out.assign(judgedOk(j) ? shortLimitName(j.verdict.shownRate().limit) : std::string_view());
}

void shownMarginKm(const JudgedSegment &j, std::size_t, std::string &out)
{
    if (!judgedOk(j)) {
        out.clear();
        return;
    }
    // The master limits the meters alone: no length is a margin there.
    const RateVerdict &shown = j.verdict.shownRate();
    // A master limit (Master or MasterCurrent) shows a dash. Otherwise a possible rate shows its
    // km margin formatted for readers, and an impossible one shows "kein Segment".
    if (shown.limit == Limit::Master || shown.limit == Limit::MasterCurrent)
        out.assign("–");
    else if (shown.possible)
        out = readerKm(shown.marginKm, shown.separator);
    else
        out.assign("kein Segment");
}

void shownMarginMeters(const JudgedSegment &j, std::size_t, std::string &out)
{
    if (!judgedOk(j)) {
        out.clear();
        return;
    }
    const RateVerdict &shown = j.verdict.shownRate();
    // Unlike the km cell, the meter margin is formatted for every limit, the master's included.
    out = readerCount(shown.marginMeters, shown.separator);
}

// The window's: a figure whatever the distribution, a deviation in words.
void figure(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // `at` selects the figure in kFigures, from 0 to 4 by the window's rows. Without commissioning
    // figures the cell is empty.
    if (j.commissioning)
        out.assign(figureText(*j.commissioning, kFigures[at]));
    else
        out.clear();
}

void deviationInWords(const JudgedSegment &j, std::size_t at, std::string &out)
{
    // `at` is the measured quantity, from 0 to 2 by the window's deviation rows. deviationWords
    // gets that quantity's comparison as it stands.
    out.assign(deviationWords(j.measured[at]));
}

using Kind = AnswerKind;
using When = Presence;
// Covers the CSV, JSON, workbook and text answers, but neither the window nor the form; rows of
// those two add their own bits.
constexpr unsigned kEvery = kMachine | kText;
constexpr Repeat kOnce = Repeat::Once, kRates = Repeat::Rates;

// clang-format off
const SegmentColumn kColumns[] = {
    // key, heading, kind, when it stands, answers, repeat, index, cell
    {"segment",                "Segment",              Kind::Text,        When::Always,                       kEvery | kForm,          kOnce,                 0, segmentName},
    {"cable",                  "Kabel",                Kind::Text,        When::Always,                       kEvery | kForm,          kOnce,                 0, cableName},
    {"R",                      "R",                    Kind::Number,      When::Always,                       kEvery | kForm,          kOnce,                 0, resistance},
    {"C",                      "C",                    Kind::Number,      When::Always,                       kEvery | kForm,          kOnce,                 0, capacitance},
    {"N",                      "N",                    Kind::Number,      When::Always,                       kEvery | kForm,          kOnce,                 0, meters},
    {"L",                      "L",                    Kind::Number,      When::Always,                       kEvery,                  kOnce,                 0, length},
    {"L",                      "L",                    Kind::Number,      When::Always,                       kForm,                   kOnce,                 0, lengthForReaders},
    // The machine answers have them as passed-through columns, in their place in the file.
    {"bus",                    "Bus",                  Kind::Text,        When::Bus,                          kText,                   kOnce,                 0, busName},
    {"parent",                 "Abzweig von",          Kind::Text,        When::Bus,                          kText,                   kOnce,                 0, parentName},
    {"master_ul",              "Master",               Kind::Number,      When::Master,                       kEvery,                  kOnce,                 0, masterUnitLoads},
    {"master",                 "Mastertyp",            Kind::Text,        When::NamedMaster,                  kEvery,                  kOnce,                 0, masterName},
    {"budget_v",               "Budget (V)",           Kind::Number,      When::NamedMaster,                  kEvery,                  kOnce,                 0, masterFigure<&MasterVerdict::budgetV>},
    {"master_current_ma",      "Masterstrom (mA)",     Kind::Number,      When::NamedMaster,                  kEvery,                  kOnce,                 0, masterFigure<&MasterVerdict::masterCurrentMa>},
    {"current_margin_ma",      "Stromreserve (mA)",    Kind::Margin,      When::NamedMaster,                  kEvery,                  kOnce,                 0, masterFigure<&MasterVerdict::currentMarginMa>},
    {"distribution",           "Verteilung",           Kind::Choice,      When::Distribution,                 kMachine,                kOnce,                 0, distribution},
    {"distribution",           "Verteilung",           Kind::Words,       When::Distribution,                 kText,                   kOnce,                 0, distributionInWords},
    {"",                       "",                     Kind::Number,      When::Always,                       kMachine,                Repeat::LengthResults, 0, pageResult<true>},
    {"",                       "",                     Kind::Number,      When::Always,                       kMachine,                Repeat::CountResults,  0, pageResult<false>},
    {"even_max_length_km",     "",                     Kind::Number,      When::Distribution,                 kMachine,                kOnce,                 0, spreadLength},
    {"even_max_meters",        "",                     Kind::Number,      When::Distribution,                 kMachine,                kOnce,                 0, spreadCount},
    {"current_ma",             "",                     Kind::Number,      When::Bus,                          kMachine,                kOnce,                 0, busFigure<&BusCells::currentMa>},
    {"path_drop_v",            "",                     Kind::Number,      When::Bus,                          kMachine,                kOnce,                 0, busFigure<&BusCells::pathDropV>},
    {"bus_meters",             "",                     Kind::Number,      When::Bus,                          kMachine,                kOnce,                 0, busFigure<&BusCells::meters>},
    {"bus_drop_v",             "",                     Kind::Number,      When::Bus,                          kMachine,                kOnce,                 0, busFigure<&BusCells::dropV>},
    {"bus_farthest",           "",                     Kind::Text,        When::Bus,                          kMachine,                kOnce,                 0, busFigure<&BusCells::farthest>},
    {"bus_capacitance_nf",     "",                     Kind::Number,      When::Bus,                          kMachine,                kOnce,                 0, busFigure<&BusCells::capacitanceNf>},
    {"margin_v",               "",                     Kind::Margin,      When::Bus,                          kMachine,                kOnce,                 0, busFigure<&BusCells::marginV>},
    // One group a rate, its columns rate by rate.
    {"works_",                 "",                     Kind::Works,       When::Always,                       kMachine,                kRates,                0, works},
    {"works_",                 "",                     Kind::Works,       When::Always,                       kWindow,                 kRates,                0, worksInWords},
    {"limit_",                 "Grenze bei",           Kind::Limit,       When::Always,                       kMachine | kWindow,      kRates,                0, limit},
    {"margin_km_",             "",                     Kind::Margin,      When::Always,                       kMachine,                kRates,                0, marginKm},
    {"margin_meters_",         "",                     Kind::Margin,      When::Always,                       kMachine,                kRates,                0, marginMeters},
    {"margin_nf_",             "",                     Kind::Margin,      When::Bus,                          kMachine,                kRates,                0, busMarginNf},
    {"margin_",                "Reserve bei",          Kind::Margin,      When::Always,                       kWindow,                 kRates,                0, marginInWords},
    {"rate_",                  "",                     Kind::Words,       When::Always,                       kText,                   kRates,                0, rateInWords},
    {"highest_rate",           "",                     Kind::HighestRate, When::Always,                       kMachine,                kOnce,                 0, highestRate},
    {"highest_rate",           "Höchste Rate",         Kind::HighestRate, When::Always,                       kText | kWindow | kForm, kOnce,                 0, highestRateInWords},
    {"shown_limit",            "Grenze",               Kind::Limit,       When::Always,                       kForm,                   kOnce,                 0, shownLimit},
    {"shown_margin_km",        "Reserve km",           Kind::Margin,      When::Always,                       kForm,                   kOnce,                 0, shownMarginKm},
    {"shown_margin_meters",    "Zähler",               Kind::Margin,      When::Always,                       kForm,                   kOnce,                 0, shownMarginMeters},
    {"status",                 "",                     Kind::Status,      When::Always,                       kMachine,                kOnce,                 0, status},
    {"message",                "Meldung",              Kind::Message,     When::Always,                       kEvery,                  kOnce,                 0, message},
    {"loop_ohm",               "",                     Kind::Figure,      When::Commissioning,                kMachine,                kOnce,                 0, loopOhm},
    {"measured_loop_ohm",      "",                     Kind::Measured,    When::Measured,                     kMachine,                kOnce,                 0, measuredText},
    {"deviates_loop_ohm",      "",                     Kind::Deviation,   When::Measured,                     kMachine,                kOnce,                 0, deviates},
    {"planned_capacitance_nf", "",                     Kind::Figure,      When::Commissioning,                kMachine,                kOnce,                 0, plannedCapacitance},
    {"idle_current_ma",        "",                     Kind::Figure,      When::Commissioning,                kMachine,                kOnce,                 0, idleCurrent},
    {"measured_idle_ma",       "",                     Kind::Measured,    When::Measured,                     kMachine,                kOnce,                 1, measuredText},
    {"deviates_idle_ma",       "",                     Kind::Deviation,   When::Measured,                     kMachine,                kOnce,                 1, deviates},
    {"drop_v",                 "",                     Kind::Figure,      When::Commissioning,                kMachine,                kOnce,                 0, drop},
    {"even_drop_v",            "",                     Kind::Figure,      When::CommissioningAndDistribution, kMachine,                kOnce,                 0, evenDrop},
    {"measured_voltage_v",     "",                     Kind::Measured,    When::Measured,                     kMachine,                kOnce,                 2, measuredText},
    {"deviates_voltage_v",     "",                     Kind::Deviation,   When::Measured,                     kMachine,                kOnce,                 2, deviates},
    {"measurement",            "Messung",              Kind::Words,       When::AnyMeasured,                  kText,                   kOnce,                 0, measurementInWords},
    // The window's own: the figures one a column, a deviation a quantity, the message last.
    {"loop_ohm",               "Schleife (Ohm)",       Kind::Figure,      When::Commissioning,                kWindow,                 kOnce,                 0, figure},
    {"planned_capacitance_nf", "Kapazität bei L (nF)", Kind::Figure,      When::Commissioning,                kWindow,                 kOnce,                 1, figure},
    {"idle_current_ma",        "Ruhestrom (mA)",       Kind::Figure,      When::Commissioning,                kWindow,                 kOnce,                 2, figure},
    {"drop_v",                 "Abfall (V)",           Kind::Figure,      When::Commissioning,                kWindow,                 kOnce,                 3, figure},
    {"even_drop_v",            "Abfall verteilt (V)",  Kind::Figure,      When::Commissioning,                kWindow,                 kOnce,                 4, figure},
    {"deviates_loop_ohm",      "Abweichung Schleife",  Kind::Deviation,   When::Always,                       kWindow,                 kOnce,                 0, deviationInWords},
    {"deviates_idle_ma",       "Abweichung Ruhestrom", Kind::Deviation,   When::Always,                       kWindow,                 kOnce,                 1, deviationInWords},
    {"deviates_voltage_v",     "Abweichung Abfall",    Kind::Deviation,   When::Always,                       kWindow,                 kOnce,                 2, deviationInWords},
    {"message",                "Meldung",              Kind::Message,     When::Always,                       kWindow,                 kOnce,                 0, messageInGerman},
};
// clang-format on

bool stands(const SegmentColumn &column, const PlanLayout &layout)
{
    // Decides from the layout alone whether a row stands; the callers check the answer bits before
    // calling.
    switch (column.presence) {
    case Presence::Always:
        return true;
    case Presence::Master:
        return layout.master;
    case Presence::NamedMaster:
        return layout.namedMaster;
    case Presence::Distribution:
        return layout.distribution;
    case Presence::Commissioning:
        return layout.commissioning;
    case Presence::CommissioningAndDistribution:
        return layout.commissioning && layout.distribution;
    case Presence::Measured:
        // A Measured row needs commissioning as well as the file's measured column at the row's
        // own index.
        return layout.commissioning && layout.measured[column.index];
    case Presence::Bus:
        return layout.bus;
    case Presence::AnyMeasured:
        // AnyMeasured falls through to the check after the switch. That check is true where any
        // measured flag is set, and unlike Measured it does not require commissioning.
        break;
    }
    return std::any_of(layout.measured.begin(), layout.measured.end(),
                       [](bool has) { return has; });
}

// Pushes one placed column per result of the page, with `at` set to the result's position, so
// pageResult reads answer.text(at).
void placeResults(const SegmentColumn &column, const bus::PageDescription &page,
                  std::vector<PlacedColumn> &placed)
{
    for (std::size_t i = 0; i < page.results.size(); ++i) {
        const std::string_view key = page.results[i].key;
        // A result keyed "baud" gets the page's name before it, so the two pages' baud columns get
        // distinct keys, as length_baud and count_baud. Other keys and every label are copied
        // unchanged.
        placed.push_back({&column, i,
                          key == "baud" ? std::string(page.name) + "_baud" : std::string(key),
                          std::string(page.results[i].label)});
    }
}

} // namespace

std::span<const SegmentColumn> segmentColumns()
{
    return kColumns;
}

// A column that is not a rate column returns its heading for any `at`. For a rate column, `at`
// indexes bus::kRates.
std::string columnHeading(const SegmentColumn &column, std::size_t at)
{
    if (column.repeat != Repeat::Rates)
        return std::string(column.heading);
    const bus::Rate &rate = bus::kRates[at];
    // An empty heading takes the rate's label. Otherwise the result is heading, a space and the
    // baud number, so "Grenze bei" at a 300 baud rate gives "Grenze bei 300".
    return column.heading.empty() ? std::string(rate.label)
                                  : std::string(column.heading) + " " + std::to_string(rate.baud);
}

std::vector<PlacedColumn> placeColumns(unsigned answer, const PlanLayout &layout,
                                       const PlantColumns &columns)
{
    std::vector<PlacedColumn> placed;
    const std::span<const SegmentColumn> table = segmentColumns();
    for (std::size_t c = 0; c < table.size(); ++c) {
        const SegmentColumn &column = table[c];
        // A Rates row starts a run of adjacent Rates rows. The run is placed rate-major, all its
        // columns for the first rate, then all for the next, so each rate's group stays together.
        if (column.repeat == Repeat::Rates) {
            // The run of rate columns, rate by rate.
            std::size_t end = c;
            while (end < table.size() && table[end].repeat == Repeat::Rates)
                ++end;
            for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
                const bus::Rate &rate = bus::kRates[r];
                // Each column of the run passes the same answer and layout filter as a single
                // column. Its key is the prefix plus rateKey, so "works_" becomes "works_300".
                for (std::size_t k = c; k < end; ++k)
                    if ((table[k].answers & answer) != 0 && stands(table[k], layout))
                        placed.push_back({&table[k], r, std::string(table[k].key) + rateKey(rate),
                                          columnHeading(table[k], r)});
            }
            // Moves the loop past the run. end is at least c + 1 because table[c] is itself a
            // Rates row, so end - 1 never falls below c.
            c = end - 1;
            continue;
        }
        if ((column.answers & answer) == 0 || !stands(column, layout))
            continue;
        // Page rows expand into one column per result. Any other row is placed once, with `at`
        // taken from the row's index, which is the measured quantity or figure position.
        if (column.repeat == Repeat::LengthResults)
            placeResults(column, bus::kLengthPage, placed);
        else if (column.repeat == Repeat::CountResults)
            placeResults(column, bus::kCountPage, placed);
        else
            placed.push_back(
                {&column, column.index, std::string(column.key), std::string(column.heading)});
    }
    // Any answer with the text or window bit stops here, so passed-through columns stand only in
    // the other answers, the form included.
    if ((answer & (kText | kWindow)) != 0)
        return placed;
    // Passed columns keep the file's order, and `at` is their place in segment.passed. The heading
    // stays the plain name.
    for (std::size_t p = 0; p < columns.passedNames.size(); ++p) {
        const std::string &name = columns.passedNames[p];
        // The check runs over every column placed so far, earlier passed ones included. A file
        // column named "status" therefore becomes "input_status", and a repeated passed name gets
        // the prefix the second time.
        const bool taken = std::any_of(placed.begin(), placed.end(),
                                       [&](const PlacedColumn &at) { return at.key == name; });
        placed.push_back({nullptr, p, taken ? "input_" + name : name, name});
    }
    return placed;
}

void answerCells(const JudgedSegment &judged, const std::vector<PlacedColumn> &columns,
                 std::vector<std::string> &cells)
{
    // Resizing first keeps the strings from the row before, so each cell function assigns into
    // already allocated storage.
    cells.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const PlacedColumn &placed = columns[i];
        // A table column calls its cell function with its placed position, the rate, result,
        // measured or figure index.
        if (placed.column != nullptr)
            placed.column->cell(judged, placed.at, cells[i]);
        else if (placed.at < judged.segment.passed.size())
            cells[i].assign(judged.segment.passed[placed.at]);
        else // a row of too few cells ends where its cells end
            return cells.resize(i);
    }
}

// The range-for binds the temporary vector that placeColumns returns, which lives until the loop
// ends, so each key can be moved out rather than copied.
std::vector<std::string> planColumns(const PlantColumns &columns, const PlanLayout &layout)
{
    std::vector<std::string> keys;
    for (PlacedColumn &placed : placeColumns(kCsv, layout, columns))
        keys.push_back(std::move(placed.key));
    return keys;
}

// planCells builds PlantColumns whose passed-name list has as many default names as the row has
// passed cells. That places exactly as many passed columns as the row holds; only the columns'
// positions matter for the cells.
std::vector<std::string> planCells(const JudgedSegment &judged, const PlanLayout &layout)
{
    PlantColumns columns;
    columns.passedNames.resize(judged.segment.passed.size());
    std::vector<std::string> cells;
    answerCells(judged, placeColumns(kCsv, layout, columns), cells);
    return cells;
}

} // namespace plan
