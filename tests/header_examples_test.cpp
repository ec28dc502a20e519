// Every example that a public header gives, checked as the header writes it, so that the
// comments a reader trusts stay true. Grouped by header, in the order the headers give them.

#include <string>

#include <QLocale>
#include <gtest/gtest.h>
#include <unistd.h>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "bus/pages.h"
#include "bus/powers_of_ten.h"
#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/files.h"
#include "cli/json_writer.h"
#include "cli/request.h"
#include "cli/text_output.h"
#include "files/csv_reader.h"
#include "files/csv_writer.h"
#include "files/sheet.h"
#include "files/text_encoding.h"
#include "files/utf8.h"
#include "plan/cable_catalogue.h"
#include "plan/catalogue_file.h"
#include "plan/chart_data.h"
#include "plan/commissioning.h"
#include "plan/decimal_range.h"
#include "plan/master_catalogue.h"
#include "plan/master_rules.h"
#include "plan/page_answer.h"
#include "plan/reader_numbers.h"
#include "plan/spread.h"
#include "plan/sweep.h"
#include "plan/verdict.h"
#include "platform/decimal_separator.h"
#include "platform/title.h"
#include "tests/support/recording_sink.h"
#include "tests/support/string_output.h"

namespace {

// Runs one page computation with ',' as the decimal separator into a recording sink and returns
// only the written texts, in the order they were written. The field of each write is dropped, so
// these checks compare the sequence of values and cannot tell which field received which text.
std::vector<std::string> written(bus::Computation compute, const bus::Inputs &in)
{
    testing_support::RecordingSink sink;
    compute(in, ',', sink);
    std::vector<std::string> texts;
    for (const auto &[field, text] : sink.writes)
        texts.push_back(text);
    return texts;
}

TEST(HeaderExamples, BusConversions)
{
    // The separator is passed in, not taken from the locale. Surrounding spaces are allowed, and a
    // lone "," reads as 0. A '.' is rejected when ',' is the separator, and so is a sign with no
    // digits.
    EXPECT_EQ(bus::tryStrToFloat("  1,5E2 ", ','), 150);
    EXPECT_EQ(bus::tryStrToFloat(",", ','), 0);
    EXPECT_EQ(bus::tryStrToFloat("1.5", ','), std::nullopt);
    EXPECT_EQ(bus::tryStrToFloat("+", ','), std::nullopt);
    // Leading spaces are accepted but trailing ones are not. "$FFFFFFFF" reads as a 32-bit
    // pattern, so it gives -1 rather than overflowing. "2147483648" is one past INT32_MAX and is
    // rejected.
    EXPECT_EQ(bus::tryStrToInt(" -12"), -12);
    EXPECT_EQ(bus::tryStrToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(bus::tryStrToInt("0x32"), 50);
    EXPECT_EQ(bus::tryStrToInt("50 "), std::nullopt);
    EXPECT_EQ(bus::tryStrToInt("2147483648"), std::nullopt);
    // FloatToStr keeps 15 significant digits: 1/3 prints as fifteen threes. 999999999999999.5
    // rounds up to a 16-digit value, and it comes out as "1E15".
    EXPECT_EQ(bus::FloatToStr(192.2L, ','), "192,2");
    EXPECT_EQ(bus::FloatToStr(1.0L / 3, ','), "0,333333333333333");
    EXPECT_EQ(bus::FloatToStr(999999999999999.5L, ','), "1E15");
    EXPECT_EQ(bus::FloatToStr(-2.5L, '.'), "-2.5");
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so
    // "-2147483648" would not be an int expression.
    EXPECT_EQ(bus::IntToStr(-2147483647 - 1), "-2147483648");
    // -1 marks a character that is not a hex digit. Lower-case and upper-case letters are both
    // accepted.
    EXPECT_EQ(bus::hexDigitValue('7'), 7);
    EXPECT_EQ(bus::hexDigitValue('f'), 15);
    EXPECT_EQ(bus::hexDigitValue('G'), -1);
    // A negative power divides: 1 scaled by 10^-1 gives 0.1.
    EXPECT_EQ(bus::scaleByPowerOfTen(3, 2), 300);
    EXPECT_EQ(bus::scaleByPowerOfTen(1, -1), 0.1L);
}

TEST(HeaderExamples, BusComputationsAndPages)
{
    // R, C and N are 75, 50 and 50, given in that order. The page writes eight texts, and its
    // summary value 2,844 appears first and last. meterCount also writes its summary (71) first
    // and last.
    EXPECT_EQ(written(bus::cableLength, {"75", "50", "50"}),
              (std::vector<std::string>{"2,844", "192,2", "19", "5", "1", "50", "2400", "2,844"}));
    EXPECT_EQ(written(bus::meterCount, {"75", "50", "2"}),
              (std::vector<std::string>{"71", "900", "200", "0", "2", "2400", "71"}));

    // With C = 0, only the first write (Edit4, "2,844") reaches the sink before the page stops.
    // The page does not throw: the error comes back in the Outcome, and its message ends with a
    // period.
    testing_support::RecordingSink sink;
    const bus::Outcome outcome = bus::runPage(bus::kLengthPage, {"75", "0", "50"}, ',', sink);
    ASSERT_EQ(sink.writes.size(), 1u);
    EXPECT_EQ(sink.writes[0], std::make_pair(bus::Field::Edit4, std::string("2,844")));
    EXPECT_EQ(outcome.status, bus::Status::Error);
    EXPECT_EQ(outcome.message, "Division par zéro en virgule flottante.");

    // A period is added only where the text does not already end in ')'. Empty text stays empty.
    EXPECT_EQ(bus::withFinalPeriod("Division par zéro en virgule flottante"),
              "Division par zéro en virgule flottante.");
    EXPECT_EQ(bus::withFinalPeriod("(x)"), "(x)");
    EXPECT_EQ(bus::withFinalPeriod(""), "");
}

TEST(HeaderExamples, Platform)
{
    // German yields ',' and the C locale yields '.'.
    EXPECT_EQ(platform::decimalSeparatorOf(QLocale(QLocale::German)), ',');
    EXPECT_EQ(platform::decimalSeparatorOf(QLocale::c()), '.');
    // The title is the base name with everything from the first dot dropped. "ABC.DEF.EXE" becomes
    // "Abc", while a name such as "x" keeps its case.
    EXPECT_EQ(platform::titleFromFilePath("/usr/bin/mbusplan", QLocale::c()), "mbusplan");
    EXPECT_EQ(platform::titleFromFilePath("/opt/ABC.DEF.EXE", QLocale::c()), "Abc");
    EXPECT_EQ(platform::titleFromFilePath("/tmp/x.exe", QLocale::c()), "x");
}

TEST(HeaderExamples, Plan)
{
    // A decimal is split into a mantissa and a scale, with value = mantissa × 10^-scale. So
    // "-0,05" gives -5 with scale 2. formatDecimal drops trailing zeros: {10, 2} gives "0,1" and
    // {2000, 2} gives "20".
    const auto negative = plan::parseDecimal("-0,05", ',');
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->mantissa, -5);
    EXPECT_EQ(negative->scale, 2);
    const auto whole = plan::parseDecimal("20", ',');
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->mantissa, 20);
    EXPECT_EQ(whole->scale, 0);
    EXPECT_EQ(plan::formatDecimal({10, 2}, ','), "0,1");
    EXPECT_EQ(plan::formatDecimal({2000, 2}, ','), "20");
    // From 0,05 to 20 in steps of 0,05 gives (20 − 0,05) / 0,05 + 1 = 400 values, indexed 0 to
    // 399. Each value prints without trailing zeros, so index 1 is "0,1".
    const auto range = plan::DecimalRange::parse("0,05..20:0,05", ',', 1000, true);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->count(), 400);
    EXPECT_EQ(range->text(0, ','), "0,05");
    EXPECT_EQ(range->text(1, ','), "0,1");
    EXPECT_EQ(range->text(2, ','), "0,15");
    EXPECT_EQ(range->text(399, ','), "20");

    // With ';' as the separator, "1,5" needs no quotes, but "a;b" is quoted. The row ends with a
    // bare "\n". endRow and flush both report success.
    testing_support::StringOutput out;
    files::CsvWriter csv(out, ';');
    csv.cell("1,5");
    csv.cell("a;b");
    EXPECT_TRUE(csv.endRow());
    EXPECT_TRUE(csv.flush());
    EXPECT_EQ(out.text, "1,5;\"a;b\"\n");

    // The suffix is lower-cased. "./plan" has no suffix: the dot belongs to the directory part,
    // not to the name.
    EXPECT_EQ(cli::suffixOf("Zähler-Plan.PDF"), "pdf");
    EXPECT_EQ(cli::suffixOf("./plan"), "");
    // The function returns the length of the UTF-8 sequence at the given offset: 2 for "ä". The
    // overlong form C0 B5 gives -1.
    EXPECT_EQ(files::utf8Sequence("\xc3\xa4", 0), 2);
    EXPECT_EQ(files::utf8Sequence("\xc0\xb5", 0), -1);

    // PageAnswer keeps the same record a sink would get: one text written, then the error outcome
    // from the zero C.
    plan::PageAnswer answer;
    answer.run(bus::kLengthPage, {"75", "0", "50"}, ',');
    EXPECT_EQ(answer.written(), 1u);
    EXPECT_EQ(answer.text(0), "2,844");
    EXPECT_EQ(answer.outcome().status, bus::Status::Error);
    EXPECT_EQ(answer.outcome().message, "Division par zéro en virgule flottante.");

    // The range 1..3 is read with '.', and the sweep writes its figures with '.' too. Only the
    // header and the row for N = 1 are compared, taken up to and including the second newline.
    testing_support::StringOutput sweep;
    ASSERT_TRUE(plan::writeSweep(bus::kLengthPage, "75", "50",
                                 *plan::DecimalRange::parse("1..3", '.', 10, false), '.', sweep));
    EXPECT_EQ(sweep.text.substr(0, sweep.text.find('\n', sweep.text.find('\n') + 1) + 1),
              "N,max_length_km,total_capacitance_nf,length_300_km,length_2400_km,"
              "length_9600_km,meters,baud,summary_length_km,status,message\n"
              "1,142.222,7112.1,19.98,5.98,1.98,1,2400,5.98,ok,\n");
}

TEST(HeaderExamples, PlanVerdictAndCsvReader)
{
    // Inputs are R, C, N and L. rates[0], rates[1] and rates[2] are 300, 2400 and 9600 Bits/s. At
    // 2400 the reserve is 2,844 − 2 = 0,844 km. At 9600 capacitance allows 1 km, so the 2 km
    // segment is 1 km too long.
    const plan::SegmentVerdict verdict = plan::judgeSegment({"75", "50", "50", "2"}, ',');
    ASSERT_TRUE(verdict.judged());
    EXPECT_EQ(verdict.highestRate->baud, 2400);
    EXPECT_EQ(plan::verdictSentence(verdict.rates[1]),
              "2400 Bits/s: möglich – die Versorgung erlaubt 2,844 km; Reserve 0,844 km, 21 "
              "Zähler frei.");
    EXPECT_EQ(plan::verdictSentence(verdict.rates[2]),
              "9600 Bits/s: nicht möglich – die Kapazität erlaubt 1 km; 1 km zu lang, 50 Zähler "
              "zu viel.");
    // With 150 meters, capacitance at 9600 Bits/s leaves no length at all. That is a third kind of
    // sentence, distinct from "nicht möglich".
    EXPECT_EQ(plan::verdictSentence(plan::judgeSegment({"75", "50", "150", "0,5"}, ',').rates[2]),
              "9600 Bits/s: kein Segment möglich – die Kapazität lässt keine Länge zu.");

    // Each case gives a supply length and a rate length. The limit is whichever is smaller, and a
    // tie counts as Supply (5 and 5). The longest length is the minimum of the two. A rate length
    // of 0 is still possible, but -1 is not.
    struct LimitExample {
        bus::Extended supplyKm, rateKm;
        plan::Limit limit;
        bool possible;
    };
    const LimitExample limits[] = {{2.844L, 5, plan::Limit::Supply, true},
                                   {2.844L, 1, plan::Limit::Capacitance, true},
                                   {0.474L, 0, plan::Limit::Capacitance, true},
                                   {0.948L, -1, plan::Limit::Capacitance, false},
                                   {5, 5, plan::Limit::Supply, true}};
    for (const LimitExample &example : limits) {
        const plan::RateLimit at = plan::limitAt(example.supplyKm, example.rateKm);
        EXPECT_EQ(at.limit, example.limit) << static_cast<double>(example.rateKm);
        EXPECT_EQ(at.longest, std::min(example.supplyKm, example.rateKm));
        EXPECT_EQ(at.possible, example.possible) << static_cast<double>(example.rateKm);
    }
    // Without a distribution, 2400 Bits/s is limited by supply at 2,844 km. 9600 Bits/s is limited
    // by capacitance at 1 km.
    const auto defaults =
        plan::rateLimits(plan::answerPage(bus::kLengthPage, {"75", "50", "50"}, ','), ',');
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ((*defaults)[1].limit, plan::Limit::Supply);
    EXPECT_EQ((*defaults)[1].longestKm(), "2,844");
    EXPECT_EQ((*defaults)[2].limit, plan::Limit::Capacitance);
    EXPECT_EQ((*defaults)[2].longestKm(), "1");
    // With meters spread evenly and the spread answer passed in, the supply limit at 300 Bits/s
    // becomes the spread length 5,577 km (SpreadSupply). At 2400 Bits/s capacitance's 5 km is now
    // the smaller limit.
    const plan::PageAnswer fifty = plan::answerPage(bus::kLengthPage, {"75", "50", "50"}, ',');
    const plan::SpreadAnswer spreadFifty = plan::spreadLength("75", "50", ',');
    const auto spread = plan::rateLimits(fifty, ',', {plan::Distribution::Even, {}}, &spreadFifty);
    ASSERT_TRUE(spread.has_value());
    EXPECT_EQ((*spread)[0].limit, plan::Limit::SpreadSupply);
    EXPECT_EQ((*spread)[0].longestKm(), "5,577");
    EXPECT_EQ((*spread)[1].limit, plan::Limit::Capacitance);
    EXPECT_EQ((*spread)[1].longestKm(), "5");
    EXPECT_EQ((*spread)[2].longestKm(), "1");
    // A master with 40 unit loads cannot feed 50 meters. So every rate is limited by the master
    // and none is possible, whatever the lengths allow.
    const auto master = plan::rateLimits(fifty, ',', {plan::Distribution::End, 40});
    ASSERT_TRUE(master.has_value());
    for (const plan::RateLimit &at : *master) {
        EXPECT_EQ(at.limit, plan::Limit::Master);
        EXPECT_FALSE(at.possible);
    }

    // Even distribution: 5,577 − 2 = 3,577 km of reserve at 300 Bits/s. At 2400 Bits/s,
    // capacitance's 5 − 2 = 3 km applies. The free-meter count of 91 is the same at both rates.
    const plan::SegmentVerdict even =
        plan::judgeSegment({"75", "50", "50", "2"}, ',', {plan::Distribution::Even, {}});
    EXPECT_EQ(even.highestRate->baud, 2400);
    EXPECT_EQ(even.rates[0].marginKm, "3,577");
    EXPECT_EQ(even.rates[0].marginMeters, "91");
    EXPECT_EQ(even.rates[1].limit, plan::Limit::Capacitance);
    EXPECT_EQ(even.rates[1].marginKm, "3");
    EXPECT_EQ(even.rates[1].marginMeters, "91");
    EXPECT_EQ(plan::verdictSentence(even.rates[0]),
              "300 Bits/s: möglich – die Versorgung (verteilt) erlaubt 5,577 km; Reserve 3,577 km, "
              "91 Zähler frei.");
    // With too small a master, no rate works, so highestRate is null. Length margins are still
    // computed as if the master were not there. The meter margin is 40 − 50 = -10.
    const plan::SegmentVerdict small =
        plan::judgeSegment({"75", "50", "50", "2"}, ',', {plan::Distribution::End, 40});
    EXPECT_EQ(small.highestRate, nullptr);
    EXPECT_EQ(small.rates[0].marginKm, "0,844");
    EXPECT_EQ(small.rates[2].marginKm, "-1");
    EXPECT_EQ(small.rates[2].marginMeters, "-10");
    EXPECT_EQ(plan::verdictSentence(small.rates[0]),
              "300 Bits/s: nicht möglich – der Master speist 40 Lasteinheiten; 10 Zähler zu viel.");

    // The spread length for 50 meters (5,577 km) is far above the end-loaded 2,844 km. spreadCount
    // inverts it for a given length.
    EXPECT_EQ(plan::spreadLength("75", "50", ',').text, "5,577");
    EXPECT_EQ(plan::spreadLength("75", "1", ',').text, "142,222");
    EXPECT_EQ(plan::spreadCount("75", "2", ',').text, "141");

    // The reader takes a file descriptor. The write end is closed so that next() sees end of file
    // and returns false after the second row. Quoted cells keep the separator, a doubled quote
    // becomes one quote, and a trailing separator yields an empty last cell.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string text = "a;\"b;c\"\n\"x\"\"y\";\n";
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    files::CsvReader reader(fds[0], ';');
    std::vector<std::string> cells;
    ASSERT_TRUE(reader.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "b;c"}));
    ASSERT_TRUE(reader.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"x\"y", ""}));
    EXPECT_FALSE(reader.next(cells));
    ::close(fds[0]);
}

TEST(HeaderExamples, PlanReaderNumbers)
{
    // Kilometres for readers always have three decimals: 0,844 stays as it is, 1E-5 becomes
    // "0,000", and -9,9999 carries over to "-10,000". readerCount gives whole meters, with -0,5
    // going to -1. readerPlannedKm rounds 1,9001 up to 1,901.
    EXPECT_EQ(plan::readerKm("7,83333333333333", ','), "7,833");
    EXPECT_EQ(plan::readerKm("-1,6666", ','), "-1,667");
    EXPECT_EQ(plan::readerKm("0,0005", ','), "0,000");
    EXPECT_EQ(plan::readerKm("-9,9999", ','), "-10,000");
    EXPECT_EQ(plan::readerKm("0,844", ','), "0,844");
    EXPECT_EQ(plan::readerKm("1E-5", ','), "0,000");
    EXPECT_EQ(plan::readerCount("12", ','), "12");
    EXPECT_EQ(plan::readerCount("-0,5", ','), "-1");
    EXPECT_EQ(plan::readerPlannedKm("1,9001", ','), "1,901");
    // More rounds up and Less rounds down, so -1E-5 goes to -0,001. A text written with '.' keeps
    // '.' in its result. Text that is not a number comes back unchanged.
    EXPECT_EQ(plan::roundedText("2,71828", 2, plan::Toward::More, ','), "2,72");
    EXPECT_EQ(plan::roundedText("2,71828", 0, plan::Toward::Less, ','), "2");
    EXPECT_EQ(plan::roundedText("1.5E-3", 2, plan::Toward::Less, ','), "0.00");
    EXPECT_EQ(plan::roundedText("-1E-5", 3, plan::Toward::Less, ','), "-0,001");
    EXPECT_EQ(plan::roundedText("kein", 3, plan::Toward::Less, ','), "kein");

    // Only ForReaders rounds the lengths in a sentence. The default form prints FloatToStr's full
    // digits, while the meter count is the same in both.
    const plan::SegmentVerdict verdict = plan::judgeSegment({"20", "120", "60", "2"}, ',');
    EXPECT_EQ(plan::verdictSentence(verdict.rates[0], plan::Numbers::ForReaders),
              "300 Bits/s: möglich – die Kapazität erlaubt 7,833 km; Reserve 5,833 km, 206 "
              "Zähler frei.");
    EXPECT_EQ(plan::verdictSentence(verdict.rates[0]),
              "300 Bits/s: möglich – die Kapazität erlaubt 7,83333333333333 km; Reserve "
              "5,83333333333333 km, 206 Zähler frei.");
    EXPECT_EQ(plan::chartData("20", "120", ',', 250, 60).markerText,
              "60 Zähler: bis 9600 Bits/s möglich, begrenzt durch die Kapazität (höchstens 0,333 "
              "km)");
}

TEST(HeaderExamples, FilesEncodingsAndSheets)
{
    // Invalid bytes are replaced by U+FFFD, encoded as EF BF BD. The UTF-16 sample is built with
    // an explicit length of 4 because it holds a NUL byte. The FF FE byte order mark is reported
    // as 2 bytes, and a lone 0xE4 is taken as Windows-1252.
    EXPECT_TRUE(files::isUtf8("Z\xc3\xa4hler"));
    EXPECT_FALSE(files::isUtf8("Z\xe4hler"));
    EXPECT_EQ(files::repairUtf8("Z\xe4hler"), "Z\xef\xbf\xbdhler");
    const files::EncodingGuess utf16 = files::guessEncoding(std::string("\xff\xfes\0", 4));
    EXPECT_EQ(utf16.encoding, files::Encoding::Utf16Le);
    EXPECT_EQ(utf16.bom, 2u);
    const files::EncodingGuess excel = files::guessEncoding("Z\xe4hler");
    EXPECT_EQ(excel.encoding, files::Encoding::Windows1252);
    EXPECT_EQ(excel.bom, 0u);
    // Column indexes start at 0 (0 is A, 26 is AA, 16383 is XFD). cellName takes the row number as
    // written, so (5, 7) gives "F7".
    EXPECT_EQ(files::columnName(0), "A");
    EXPECT_EQ(files::columnName(25), "Z");
    EXPECT_EQ(files::columnName(26), "AA");
    EXPECT_EQ(files::columnName(16383), "XFD");
    EXPECT_EQ(files::cellName(5, 7), "F7");
    // numberText prints 1/3 with 16 digits, one more than FloatToStr. 100000 stays in plain
    // digits.
    EXPECT_EQ(files::numberText(0.5, ','), "0,5");
    EXPECT_EQ(files::numberText(100000, '.'), "100000");
    EXPECT_EQ(files::numberText(1.0 / 3, ','), "0,3333333333333333");
}

TEST(HeaderExamples, PlanCataloguesAndCommissioning)
{
    // Folding lower-cases the designation, drops spaces and turns ',' into '.'. Both spellings
    // therefore fold to the same key.
    EXPECT_EQ(plan::foldDesignation("J-Y(St)Y 2x0,8"), "j-y(st)y2x0.8");
    EXPECT_EQ(plan::foldDesignation("j-y(st)y 2X0.8"), "j-y(st)y2x0.8");
    EXPECT_EQ(plan::inSeparator("13,3", '.'), "13.3");
    EXPECT_EQ(plan::inSeparator("74", '.'), "74");
    // When the first argument is given it is the base folder, and the file sits in its mbusplan
    // folder. When it is null, the path falls back to .config under the home folder.
    EXPECT_EQ(plan::userCatalogueFile("/x", "/home/u", "masters.csv"), "/x/mbusplan/masters.csv");
    EXPECT_EQ(plan::userCataloguePath("/x", "/home/u"), "/x/mbusplan/cables.csv");
    EXPECT_EQ(plan::userCataloguePath(nullptr, "/home/u"), "/home/u/.config/mbusplan/cables.csv");

    // With R = 75 and L = 2, the loop is 150 Ohm. With 50 meters the idle current is 75 mA. The
    // drop is 150 Ohm × 0,075 A = 11,25 V.
    const plan::CommissioningFigures figures =
        plan::commissioningFigures({"75", "50", "50", "2"}, plan::Distribution::Even, ',');
    EXPECT_EQ(figures.loopOhm, "150");
    EXPECT_EQ(figures.capacitanceNf, "150");
    EXPECT_EQ(figures.idleMa, "75");
    EXPECT_EQ(figures.dropV, "11,25");
    EXPECT_EQ(figures.spreadDropV, "5,7375");
    // 165 is exactly 10 % above 150 and does not count as deviating, while 165,5 does. A value
    // written with the wrong separator gives the conversion error message instead.
    EXPECT_EQ(plan::compareMeasured("165", "150", ',').deviates, false);
    EXPECT_EQ(plan::compareMeasured("165,5", "150", ',').deviates, true);
    EXPECT_EQ(plan::compareMeasured("1.5", "150", ',').problem,
              "'1.5' n'est pas une valeur en virgule flottante correcte.");
    // The End distribution gives the same planned figures as above, each with its unit.
    std::vector<std::string> planned;
    for (const plan::SheetLine &line :
         plan::commissioningSheet({"75", "50", "50", "2"}, plan::Distribution::End, {}, ',').lines)
        planned.push_back(line.planned);
    EXPECT_EQ(planned, (std::vector<std::string>{"150 Ohm", "150 nF", "75 mA", "11,25 V"}));

    // The marker and the master line both name the 40 unit loads, and 50 meters exceed them.
    const plan::ChartData master =
        plan::chartData("75", "50", ',', 250, 50, {}, {plan::Distribution::End, 40});
    EXPECT_EQ(master.markerText,
              "50 Zähler: bei keiner Baudrate möglich: der Master speist nur 40 Lasteinheiten");
    EXPECT_EQ(master.masterText, "Master: 40 Lasteinheiten");
}

TEST(HeaderExamples, CommandLine)
{
    // "--" ends the options, so the "-5" after it is a text. Without "--", "-5" is reported as an
    // unknown option in the string alternative of the result.
    const std::vector<std::string> given{"75", "--json", "--", "-5"};
    const cli::Option json[] = {{"json", ""}};
    const auto parsed = cli::Arguments::parse(given, json);
    ASSERT_TRUE(std::holds_alternative<cli::Arguments>(parsed));
    EXPECT_EQ(std::get<cli::Arguments>(parsed).texts(), (std::vector<std::string>{"75", "-5"}));
    EXPECT_TRUE(std::get<cli::Arguments>(parsed).has("json"));
    const std::vector<std::string> dash{"-5"};
    EXPECT_EQ(std::get<std::string>(cli::Arguments::parse(dash, {})),
              "unknown option '-5' (a text that starts with '-' goes after '--')");

    std::string line = R"({"page":"count","L":"2","R":"75","C":"50"})";
    EXPECT_EQ(cli::parseOrdinaryRequest(line), (cli::Request{&bus::kCountPage, {"75", "50", "2"}}));
    line = R"({"page":"count","R":"7\u0035","C":"50","L":"2"})";
    EXPECT_EQ(cli::parseOrdinaryRequest(line), (cli::Request{&bus::kCountPage, {"75", "50", "2"}}));
    line = R"({"page":"count","R":"75","C":"50"})";
    EXPECT_EQ(cli::parseOrdinaryRequest(line), std::nullopt);

    // An error answer still carries the value written before the failure, followed by status and
    // message. Input that is not a JSON object is answered as invalid.
    EXPECT_EQ(cli::answerBatchLine(R"({"page":"length","R":"75","C":"0","N":"50"})", ','),
              R"({"max_length_km":"2,844","status":"error","message":"Division par zéro en )"
              R"(virgule flottante."})");
    EXPECT_EQ(cli::answerBatchLine(R"({"page":"count","R":"75","C":"50","L":"2"})", ','),
              R"({"max_meters":"71","meters_300":"900","meters_2400":"200","meters_9600":"0",)"
              R"("length_km":"2","baud":"2400","summary_meters":"71","status":"ok"})");
    EXPECT_EQ(cli::answerBatchLine("[1]", ','),
              R"({"status":"invalid","message":"not a JSON object"})");

    // A quote is escaped, and the invalid byte 0xFF is written as U+FFFD.
    std::string out;
    cli::appendJsonString(out, "a\"b");
    EXPECT_EQ(out, R"("a\"b")");
    out.clear();
    cli::appendJsonString(out, "\xff");
    EXPECT_EQ(out, "\"\xEF\xBF\xBD\"");
    out.clear();
    // The writer appends to out, and the closing brace appears only after close().
    cli::JsonObjectWriter writer(out);
    writer.member("status", "ok");
    writer.close();
    EXPECT_EQ(out, R"({"status":"ok"})");

    // The first result line is the length with its unit. The count page lists the meters for each
    // rate on a line of its own.
    std::string lines;
    cli::appendResultLines(plan::answerPage(bus::kLengthPage, {"75", "50", "50"}, ','), lines);
    EXPECT_EQ(lines.substr(0, lines.find('\n') + 1), "Max. Kabellänge: 2,844 km\n");
    lines.clear();
    cli::appendResultLines(plan::answerPage(bus::kCountPage, {"75", "50", "2"}, ','), lines);
    EXPECT_NE(lines.find("\n300 Bits/s: 900\n"), std::string::npos);

    // Width counts characters, not bytes: "Zähler" is 7 bytes but 6 wide. Each column is padded to
    // its widest cell plus two spaces: "LiYY 2x0,5" is 10 wide, so "Kabel" gets 7 spaces.
    EXPECT_EQ(cli::displayWidth("Zähler"), 6u);
    testing_support::StringOutput table;
    cli::writeAlignedTable({{"Kabel", "C"}, {"LiYY 2x0,5", "120"}}, table);
    EXPECT_EQ(table.text, "Kabel       C\nLiYY 2x0,5  120\n");
}

TEST(HeaderExamples, PlanMasters)
{
    EXPECT_EQ(plan::userMasterCataloguePath("/x", "/home/u"), "/x/mbusplan/masters.csv");
    // No user file is given, so the catalogue comes from its built-in entries. std::get throws if
    // loading failed instead.
    const auto catalogue = std::get<plan::MasterCatalogue>(plan::loadMasterCatalogue({}));
    const plan::MasterEntry &w60 = *catalogue.find("Relay W60");
    const plan::MasterFigures &link = catalogue.find("Siemens PN/M-Bus LINK")->figures;
    using plan::Distribution;
    // masterCount is checked at the boundary: with 139 at a length of 1, 40 meters fit, and with
    // 140 only 39 fit.
    EXPECT_EQ(plan::masterLength(w60.figures, "71", "60", Distribution::End, 0, ',').text, "1,901");
    EXPECT_EQ(plan::masterCount(link, "139", "1", Distribution::End, 0, ',').text, "40");
    EXPECT_EQ(plan::masterCount(link, "140", "1", Distribution::End, 0, ',').text, "39");

    // The W60 budget is 12,15 V. The master's current of 90 mA equals its warning level, so the
    // margin is 0. One reply adds 20 mA, giving 110 mA.
    const auto verdict = plan::judgeWithMaster({"71", "120", "60", "1,9"}, ',', w60);
    EXPECT_TRUE(verdict.rates[0].works && verdict.rates[1].works && !verdict.rates[2].works);
    EXPECT_EQ(verdict.rates[1].limit, plan::MasterLimit::Supply);
    EXPECT_EQ(verdict.rates[1].longestKm(), "1,901");
    EXPECT_EQ(verdict.budgetV(), "12,15");
    EXPECT_EQ(verdict.masterCurrentMa(), "90");
    EXPECT_EQ(verdict.currentMarginMa(), "0");
    EXPECT_EQ(plan::masterCurrentNote(verdict, ','),
              "Der Master warnt ab 90 mA (90 mA im Ruhezustand); mit einer Antwort 110 mA, über "
              "seinen 90 mA Nennstrom.");
    // With 7 meters (10,5 mA), a 100 mA fault and a 20 mA reply, the total is 130,5 mA. That
    // passes the 130 mA cutoff, which takes over the note.
    EXPECT_EQ(plan::masterCurrentNote(
                  plan::judgeWithMaster({"71", "120", "7", "1"}, ',', w60, {}, 100), ','),
              "Mit einer Antwort 130,5 mA, über seine 130 mA Abschaltgrenze.");
    // 31 meters draw 46,5 mA at idle. That already exceeds the 45 mA rating, so the note names
    // only the idle current.
    const plan::MasterEntry &mbusd = *catalogue.find("Wieland MBUSD");
    EXPECT_EQ(
        plan::masterCurrentNote(plan::judgeWithMaster({"71", "120", "31", "1"}, ',', mbusd), ','),
        "46,5 mA im Ruhezustand, über seinen 45 mA Nennstrom.");
    // Dividing the LINK's 8,4 V budget at 40 loads by its idle current gives 140.
    EXPECT_EQ(bus::FloatToStr(plan::masterBudget(mbusd.figures, 30, 0).volts, ','), "12");
    const plan::MasterBudget linkBudget = plan::masterBudget(link, 40, 0);
    EXPECT_EQ(bus::FloatToStr(linkBudget.volts, ','), "8,4");
    EXPECT_EQ(bus::FloatToStr(bus::divide(linkBudget.volts, linkBudget.idleAmps), ','), "140");
}

} // namespace
