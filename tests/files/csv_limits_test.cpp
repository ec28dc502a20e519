// The CSV reader's limits, which keep a file of one endless line or one endless quote from
// costing more than the limit, and the raw record the plant reader splits anew.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/csv_reader.h"

namespace {

using Cells = std::vector<std::string>;
using Limit = files::CsvReader::Limit;

TEST(CsvReader, Limits)
{
    struct Case {
        const char *name;
        std::string text;
        std::size_t records; // read before the limit stops the reading
        Limit limit;
        std::size_t line;
        bool quoted;
    };
    const std::string longest(files::kMaxRecordBytes, 'x'); // the limit, its line end aside
    const Case cases[] = {
        {"a record of the limit's bytes", "a\n" + longest + "\nb\n", 3, Limit::None, 3, false},
        {"a byte more", "a\n" + longest + "x\nb\n", 1, Limit::RecordBytes, 2, false},
        {"an endless quote", "a\n\"" + longest + "\n", 1, Limit::RecordBytes, 2, true},
        {"the most cells", std::string(files::kMaxCells - 1, ';') + "\n", 1, Limit::None, 1, false},
        {"a cell more", "a\n" + std::string(files::kMaxCells, ';') + "\n", 1, Limit::Cells, 2,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        files::StringInput input(c.text);
        files::CsvReader reader(input, ';');
        Cells cells;
        std::size_t records = 0;
        while (reader.next(cells))
            ++records;
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(reader.limitPassed(), c.limit);
        EXPECT_EQ(reader.error(), c.limit == Limit::None ? 0 : EFBIG);
        if (c.limit != Limit::None) {
            EXPECT_EQ(reader.line(), c.line);
            EXPECT_EQ(reader.unterminated(), c.quoted);
        }
    }
}

// The lines a record took, from where it began to where it ended: a quoted line break keeps
// the record going, and a quote never closed takes the rest of the input, whatever line end the
// input ends in.
TEST(CsvReader, TheLinesARecordTook)
{
    struct Case {
        const char *name;
        std::string text;
        std::size_t first, quote, end; // of the last record
        bool quoted;
    };
    const Case cases[] = {
        {"one line", "a;b\nc;d\n", 2, 0, 2, false},
        {"one line, no line end", "a;b\nc;d", 2, 0, 2, false},
        {"a quoted line break", "a;\"b\nc\"\n", 1, 1, 2, false},
        {"a quote never closed", "a\nb;\"c\nd;e\nf\n", 2, 2, 4, true},
        {"never closed, no line end", "a\nb;\"c\nd;e\nf", 2, 2, 4, true},
        {"never closed, on the record's second line", "a;\"b\nc\";\"d\ne\r\n", 1, 2, 3, true},
        {"a blank line", "a\n\n", 2, 0, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        files::StringInput input(c.text);
        files::CsvReader reader(input, ';');
        Cells cells;
        std::size_t first = 0, end = 0;
        bool quoted = false;
        while (reader.next(cells)) {
            first = reader.line();
            end = reader.endLine();
            quoted = reader.unterminated();
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(quoted, c.quoted);
        if (c.quote != 0) {
            EXPECT_EQ(reader.quoteLine(), c.quote);
        }
    }
}

TEST(CsvReader, RawRecordAndANewDelimiter)
{
    files::StringInput input("a,\"b;c\"\r\nd;e,f\n");
    files::CsvReader reader(input, ';');
    Cells cells;
    std::string raw;
    ASSERT_TRUE(reader.next(cells, raw));
    EXPECT_EQ(raw, "a,\"b;c\"\r\n");
    EXPECT_EQ(cells, (Cells{"a,\"b", "c\""})); // a quote inside a cell stands
    reader.setDelimiter(',');
    ASSERT_TRUE(reader.next(cells));
    EXPECT_EQ(cells, (Cells{"d;e", "f"}));
}

} // namespace
