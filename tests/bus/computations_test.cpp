// Both computations against the shared table of cases: every result text, the order of the
// writes, which results stand written when a failure ends the computation, and the class and
// message of the failure; and a page run as its button runs it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bus/pages.h"
#include "tests/data/computation_cases.h"
#include "tests/support/recording_sink.h"

namespace {

using testing_support::ComputationCase;
using testing_support::Failure;

TEST(Computations, EveryCase)
{
    for (const ComputationCase &c : testing_support::computationCases()) {
        SCOPED_TRACE(std::string(bus::describe(c.page).name) + ": " + c.name);
        const bus::PageDescription &page = testing_support::pageOf(c);
        const bus::Inputs in{c.inputs[0], c.inputs[1], c.inputs[2]};
        ASSERT_EQ(bus::isMissing(in), c.failure == Failure::Missing);
        if (c.failure == Failure::Missing)
            continue;
        const auto run = testing_support::record(page.compute, in, ',');
        EXPECT_EQ(run.failure, c.failure);
        EXPECT_EQ(run.message, c.message);
        ASSERT_EQ(run.writes.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(run.writes[i].first, page.results[i].field) << "write " << i;
            EXPECT_EQ(run.writes[i].second, c.texts[i]) << "write " << i;
        }
    }
}

// runPage: the button's road from three texts to an outcome.
TEST(Computations, RunPageAsTheButtonDoes)
{
    for (const ComputationCase &c : testing_support::computationCases()) {
        SCOPED_TRACE(std::string(bus::describe(c.page).name) + ": " + c.name);
        testing_support::RecordingSink sink;
        const bus::Outcome outcome = bus::runPage(
            testing_support::pageOf(c), {c.inputs[0], c.inputs[1], c.inputs[2]}, ',', sink);
        const bus::Status status = c.failure == Failure::None      ? bus::Status::Ok
                                   : c.failure == Failure::Missing ? bus::Status::Missing
                                                                   : bus::Status::Error;
        EXPECT_EQ(outcome.status, status);
        EXPECT_EQ(outcome.message, c.failure == Failure::None || c.failure == Failure::Missing
                                       ? c.message
                                       : c.message + '.');
        EXPECT_EQ(sink.writes.size(), c.texts.size());
    }
}

TEST(Inputs, OnlyTheEmptyTextIsMissing)
{
    EXPECT_TRUE(bus::isMissing({"", "50", "50"}));
    EXPECT_TRUE(bus::isMissing({"75", "", "50"}));
    EXPECT_TRUE(bus::isMissing({"75", "50", ""}));
    EXPECT_FALSE(bus::isMissing({" ", " ", " "}));
}

// Every field belongs to exactly one page, in the order the computation writes it, and names
// the window's control.
TEST(Pages, DescribeEveryFieldOnce)
{
    std::vector<bus::Field> seen;
    for (const bus::PageDescription *page : bus::kPages) {
        EXPECT_EQ(bus::findPage(page->name), page);
        EXPECT_EQ(&bus::describe(page->page), page);
        for (const bus::ResultField &result : page->results) {
            EXPECT_EQ(&bus::resultField(result.field), &result);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), result.field), 0);
            seen.push_back(result.field);
        }
    }
    EXPECT_EQ(bus::findPage("width"), nullptr);
}

} // namespace
