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
