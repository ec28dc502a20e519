// Batch lines to answers: failures with the results before them, missing texts, lines that are
// no request, texts that need escaping or are no UTF-8, and the fast reader against Qt's.

#include <string>

#include <gtest/gtest.h>

#include "cli/batch.h"
#include "cli/request.h"

namespace {

// One batch line and the exact answer line answerBatchLine must give for it.
struct Case {
    const char *name;
    std::string line;
    std::string answer;
};

// Runs each case in [begin, end) through answerBatchLine with ',' as separator; a mismatch does
// not stop the loop, so every failing case is reported under its traced name.
void checkAnswers(const Case *begin, const Case *end)
{
    for (const Case *c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(cli::answerBatchLine(c->line, ','), c->answer);
    }
}

// The tail of an error answer: a case puts '{' alone before it when the failure comes before any
// result, or the results written so far, so the results stand ahead of status and message.
const std::string kZeroDivide =
    R"("status":"error","message":"Division par zéro en virgule flottante."})";
const std::string kOverflow = R"("status":"error","message":"Débordement en virgule flottante."})";

// A computation's failure as an answer: each result written before the failure stays in the
// answer, and the message gets a closing period.
TEST(Batch, Failures)
{
    // The count page fails in single precision: 1E-46 stored as a single becomes zero and so
    // divides by zero, and 1E39 lies beyond the single range. An empty R answers missing though L
    // is "x": missing texts are found before any conversion, and that message gets no period.
    const Case cases[] = {
        {"N = 0", R"({"page":"length","R":"75","C":"50","N":"0"})", "{" + kZeroDivide},
        {"a lone separator as R", R"({"page":"length","R":",","C":"50","N":"50"})",
         "{" + kZeroDivide},
        {"C = 0 after Edit4", R"({"page":"length","R":"75","C":"0","N":"50"})",
         R"({"max_length_km":"2,844",)" + kZeroDivide},
        {"C = 0 with 1000 meters", R"({"page":"length","R":"75","C":"0","N":"1000"})",
         R"({"max_length_km":"0,142",)" + kZeroDivide},
        {"C = 1E4932", R"({"page":"length","R":"75","C":"1E4932","N":"50"})",
         R"({"max_length_km":"2,844",)" + kOverflow},
        {"N beyond 32 bits", R"({"page":"length","R":"75","C":"50","N":"2147483648"})",
         R"({"status":"error","message":"'2147483648' n'est pas une valeur entière correcte."})"},
        {"0.5 with ',' as separator", R"({"page":"length","R":"0.5","C":"50","N":"50"})",
         R"({"status":"error","message":"'0.5' n'est pas une valeur en virgule flottante correcte."})"},
        {"L = 0", R"({"page":"count","R":"75","C":"50","L":"0"})", "{" + kZeroDivide},
        {"L zero in single precision", R"({"page":"count","R":"75","C":"50","L":"1E-46"})",
         "{" + kZeroDivide},
        {"R beyond single precision", R"({"page":"count","R":"1E39","C":"50","L":"2"})",
         "{" + kOverflow},
        {"Nmax beyond single precision", R"({"page":"count","R":"1E-20","C":"50","L":"1E-20"})",
         "{" + kOverflow},
        {"a difference beyond single precision",
         R"({"page":"count","R":"75","C":"1E30","L":"1E30"})", "{" + kOverflow},
        {"an empty text", R"({"page":"count","R":"","C":"50","L":"x"})",
         R"({"status":"missing","message":"Manque paramètres"})"},
    };
    checkAnswers(std::begin(cases), std::end(cases));
}

// Texts are decoded from JSON, quoted in messages as read, and escaped again on the way out.
TEST(Batch, TextsInMessages)
{
    const Case cases[] = {
        {"quote, backslash and control characters",
         R"({"page":"count","R":"a\"b\\c\t\u0001\u001f","C":"50","L":"2"})",
         R"({"status":"error","message":"'a\"b\\c\t\u0001\u001f' n'est pas une valeur en virgule flottante correcte."})"},
        {"a NUL byte is quoted too", R"({"page":"length","R":"7\u00005","C":"50","N":"50"})",
         R"({"status":"error","message":"'7\u00005' n'est pas une valeur en virgule flottante correcte."})"},
        {"non-ASCII passes as UTF-8", R"({"page":"count","R":"\u00e4€😀","C":"50","L":"2"})",
         R"({"status":"error","message":"'ä€😀' n'est pas une valeur en virgule flottante correcte."})"},
        // Qt decodes a lone surrogate as '?'.
        {"a lone surrogate", R"({"page":"count","R":"\ud800","C":"50","L":"2"})",
         R"({"status":"error","message":"'?' n'est pas une valeur en virgule flottante correcte."})"},
        {"a tab is no space", "{\"page\":\"length\",\"R\":\"\\t75\",\"C\":\"50\",\"N\":\"50\"}",
         R"({"status":"error","message":"'\t75' n'est pas une valeur en virgule flottante correcte."})"},
        // A text that ends in a period gets no second one.
        {"no second period", R"({"page":"count","R":"1.","C":"50","L":"2"})",
         R"({"status":"error","message":"'1.' n'est pas une valeur en virgule flottante correcte."})"},
    };
    checkAnswers(std::begin(cases), std::end(cases));
}

TEST(Batch, LinesThatAreNoRequest)
{
    // Lines that are no request answer status invalid with an English reason, unlike the French
    // failure messages of the computations; a JSON error gives Qt's error text and its offset.
    const Case cases[] = {
        {"empty", "", R"({"status":"invalid","message":"empty line"})"},
        {"not JSON", "page=length",
         R"({"status":"invalid","message":"not valid JSON: illegal value at offset 1"})"},
        {"an array", R"(["length","75","50","50"])",
         R"({"status":"invalid","message":"not a JSON object"})"},
        {"two objects",
         R"({"page":"count","R":"75","C":"50","L":"2"}{"page":"count","R":"75","C":"50","L":"2"})",
         R"({"status":"invalid","message":"not valid JSON: garbage at the end of the document at offset 42"})"},
        {"no page", R"({"R":"75","C":"50","N":"50"})",
         R"({"status":"invalid","message":"\"page\" is missing"})"},
        {"page not a string", R"({"page":1,"R":"75","C":"50","N":"50"})",
         R"({"status":"invalid","message":"\"page\" is not a string"})"},
        {"an unknown page", R"({"page":"Length","R":"75","C":"50","N":"50"})",
         R"({"status":"invalid","message":"\"page\" is neither \"length\" nor \"count\""})"},
        {"a key of the other page", R"({"page":"count","R":"75","C":"50","L":"2","N":"50"})",
         R"({"status":"invalid","message":"unexpected key \"N\""})"},
        {"a key missing", R"({"page":"length","R":"75","C":"50"})",
         R"({"status":"invalid","message":"\"N\" is missing"})"},
        {"a number for a text", R"({"page":"length","R":75,"C":"50","N":"50"})",
         R"({"status":"invalid","message":"\"R\" is not a string"})"},
        {"null for a text", R"({"page":"count","R":"75","C":null,"L":"2"})",
         R"({"status":"invalid","message":"\"C\" is not a string"})"},
        {"bytes that are no UTF-8",
         "{\"page\":\"count\",\"R\":\"7\xc0\xb5\",\"C\":\"50\",\"L\":\"2\"}",
         R"({"status":"invalid","message":"not valid JSON: invalid UTF8 string at offset 22"})"},
        {"an unexpected key that is no UTF-8", "{\"page\":\"count\",\"\xed\xa0\x80\":\"\"}",
         R"({"status":"invalid","message":"not valid JSON: invalid UTF8 string at offset 17"})"},
    };
    checkAnswers(std::begin(cases), std::end(cases));
}

// Very long texts are answered (the core rejects them in linear time) and very long lines
// that are no request get their reason.
TEST(Batch, VeryLongLines)
{
    // A million sevens form a valid number text beyond the range, so the conversion fails and the
    // whole text is quoted in the message.
    const std::string digits(1'000'000, '7');
    const std::string junk(1'000'000, '#');
    // A million zeros read as 0, so this R ends in a division by zero before any result is
    // written. A million brackets are refused at offset 1025, long before the line ends.
    const Case cases[] = {
        {"a million digits", R"({"page":"count","R":")" + digits + R"(","C":"50","L":"2"})",
         R"({"status":"error","message":"')" + digits +
             R"(' n'est pas une valeur en virgule flottante correcte."})"},
        {"a million zeros read as zero",
         R"({"page":"length","R":")" + std::string(1'000'000, '0') + R"(","C":"50","N":"50"})",
         "{" + kZeroDivide},
        {"a million characters of junk",
         R"({"page":"length","R":"75","C":"50","N":")" + junk + R"("})",
         R"({"status":"error","message":"')" + junk +
             R"(' n'est pas une valeur entière correcte."})"},
        {"a million characters that are no JSON", junk,
         R"({"status":"invalid","message":"not valid JSON: illegal value at offset 1"})"},
        {"a million opening brackets", std::string(1'000'000, '['),
         R"({"status":"invalid","message":"not valid JSON: too deeply nested document at offset 1025"})"},
    };
    checkAnswers(std::begin(cases), std::end(cases));
}

// The fast reader takes the ordinary lines and gives what Qt's reader gives; every other line
// it leaves to Qt's reader.
TEST(RequestReaders, FastReaderAgreesWithQt)
{
    // ordinary says whether parseOrdinaryRequest is to take the line itself instead of leaving it
    // to Qt's reader.
    struct ReaderCase {
        const char *name;
        std::string line;
        bool ordinary;
    };
    // Every printable ASCII character except the quote and the backslash, which would need
    // escaping inside a JSON string: 95 minus 2, so 93 characters.
    std::string printable;
    for (char c = 0x20; c < 0x7F; ++c) {
        if (c != '"' && c != '\\')
            printable += c;
    }
    // The fast reader takes escapes, surrogates out of pairs, raw control characters and
    // duplicated keys; it leaves unknown or short escapes, invalid UTF-8, unknown or foreign keys,
    // wrong types, syntax errors and a form feed as whitespace to Qt's reader.
    const ReaderCase cases[] = {
        {"length", R"({"page":"length","R":"75","C":"50","N":"50"})", true},
        {"count", R"({"page":"count","R":"75","C":"50","L":"2"})", true},
        {"keys in another order", R"({"L":"2","C":"50","page":"count","R":"75"})", true},
        {"whitespace between tokens",
         " \t{ \"page\" :\t\"length\" , \"R\":\"75\",\"C\" : \"50\","
         "\"N\":\"50\" }\r",
         true},
        {"empty texts", R"({"page":"length","R":"","C":"","N":""})", true},
        {"every printable character",
         R"({"page":"length","R":")" + printable + R"(","C":"50","N":"50"})", true},
        {"an escape", R"({"page":"length","R":"7\u0035","C":"50","N":"50"})", true},
        {"an escaped slash", R"({"page":"length","R":"7\/5","C":"50","N":"50"})", true},
        {"every simple escape", R"({"page":"length","R":"\"\\\/\b\f\n\r\t","C":"50","N":"50"})",
         true},
        {"escapes of one to four bytes",
         R"({"page":"length","R":"\u0000\u00e4\u20ac\ud83d\ude00\uD83D\uDE00","C":"5","N":"5"})",
         true},
        {"non-ASCII", R"({"page":"length","R":"ä€😀","C":"50","N":"50"})", true},
        {"a lone high surrogate", R"({"page":"length","R":"\ud800x","C":"50","N":"50"})", true},
        {"a lone low surrogate", R"({"page":"length","R":"\udc00","C":"50","N":"50"})", true},
        {"surrogates out of pairs",
         R"({"page":"length","R":"\ud800\ud800\udc00\ud800\u0041\ud800ä","C":"50","N":"50"})",
         true},
        {"an escaped noncharacter", R"({"page":"length","R":"\uffff","C":"50","N":"50"})", true},
        {"a noncharacter in UTF-8",
         "{\"page\":\"length\",\"R\":\"\xef\xb7\x90\",\"C\":\"5\",\"N\":\"5\"}", true},
        {"an unknown escape", R"({"page":"length","R":"\x41","C":"50","N":"50"})", false},
        {"a short escape", R"({"page":"length","R":"\u12","C":"50","N":"50"})", false},
        {"an escaped key and page", R"({"page":"\u006cength","\u0052":"75","C":"50","N":"50"})",
         true},
        {"bytes that are no UTF-8",
         "{\"page\":\"length\",\"R\":\"\xc0\xb5\",\"C\":\"5\",\"N\":\"5\"}", false},
        {"a raw control character", "{\"page\":\"length\",\"R\":\"\t\",\"C\":\"50\",\"N\":\"50\"}",
         true},
        {"a duplicated key", R"({"page":"length","R":"1","R":"75","C":"50","N":"50"})", true},
        {"an unknown key", R"({"page":"length","R":"75","C":"50","N":"50","x":"1"})", false},
        {"both N and L", R"({"page":"length","R":"75","C":"50","N":"50","L":"2"})", false},
        {"the other page's key", R"({"page":"length","R":"75","C":"50","L":"2"})", false},
        {"an unknown page", R"({"page":"LENGTH","R":"75","C":"50","N":"50"})", false},
        {"a number", R"({"page":"length","R":75,"C":"50","N":"50"})", false},
        {"a trailing comma", R"({"page":"length","R":"75","C":"50","N":"50",})", false},
        {"no colon", R"({"page" "length","R":"75","C":"50","N":"50"})", false},
        {"an unclosed object", R"({"page":"length","R":"75","C":"50","N":"50")", false},
        {"an unclosed string", R"({"page":"length","R":"75","C":"50","N":"50)", false},
        {"trailing junk", R"({"page":"length","R":"75","C":"50","N":"50"} x)", false},
        {"a nested object", R"({"page":"length","R":{"v":"75"},"C":"50","N":"50"})", false},
        {"an empty object", "{}", false},
        {"a form feed as whitespace",
         "{\f\"page\":\"length\",\"R\":\"75\",\"C\":\"50\",\"N\":\"50\"}", false},
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        cli::RequestStorage qtStorage;
        // Qt's reader is the reference: the fast reader's result, where it gives one, and
        // parseRequestLine's must match it.
        const cli::ParsedLine qt = cli::parseRequestLineWithQt(c.line, qtStorage);
        // parseOrdinaryRequest takes its line by non-const reference, so it gets a copy, and the
        // case's line stays as written to compare against when the line is declined.
        std::string fastLine = c.line;
        const auto fast = cli::parseOrdinaryRequest(fastLine);
        EXPECT_EQ(fast.has_value(), c.ordinary);
        if (fast) {
            // A taken line must give the same request as Qt's reader, decoded texts included.
            EXPECT_EQ(fast, qt.request);
        } else {
            EXPECT_EQ(fastLine, c.line); // left as it was for Qt's reader
        }
        // parseRequestLine gets a fresh copy and storage of its own and must give the same whole
        // result as Qt's reader, whether or not the fast reader takes the line.
        std::string line = c.line;
        cli::RequestStorage storage;
        EXPECT_EQ(cli::parseRequestLine(line, storage), qt);
    }
}

} // namespace
