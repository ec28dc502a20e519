#pragma once
// One run of a page, kept as the window would show it: the one result sink of the companion.
// Its batch answers, text output, sweep rows, chart points and reports are all read from a
// PageAnswer, so each shows exactly the texts, and the partial writes, of the window.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bus/pages.h"

namespace plan {

class PageAnswer final : public bus::ResultSink {
public:
    PageAnswer() = default;

    // Runs the page on three input texts the way its button does (bus::runPage), forgetting
    // the previous run. Keeps its storage, so a reused answer allocates nothing once warm.
    //   answer.run(bus::kLengthPage, {"75", "0", "50"}, ',')
    //     -> written() 1, text(0) "2,844", outcome() {Error, "Division par zéro ..."}
    void run(const bus::PageDescription &page, const bus::Inputs &inputs, char separator);

    const bus::PageDescription &page() const { return *m_page; }
    const bus::Outcome &outcome() const { return m_outcome; }
    // How many of the page's results were written, in the page's order.
    std::size_t written() const { return m_written; }
    // The i-th result written, i < written().
    std::string_view text(std::size_t i) const;
    // The text written into a field, or nullopt where the run did not reach it.
    std::optional<std::string_view> find(bus::Field field) const;
    // That text read back as a typed field would be (StrToFloat with the same separator), or
    // nullopt where there is none.
    std::optional<bus::Extended> value(bus::Field field, char separator) const;

    void write(bus::Field field, std::string_view text) override;

private:
    static constexpr std::size_t kMostResults = 8;
    static_assert(std::size(bus::kLengthResults) <= kMostResults &&
                  std::size(bus::kCountResults) <= kMostResults);

    const bus::PageDescription *m_page = &bus::kLengthPage;
    std::string m_texts;                            // the texts written, one after the other
    std::array<std::size_t, kMostResults> m_ends{}; // where each ends in m_texts
    std::size_t m_written = 0;
    bus::Outcome m_outcome;
};

// A fresh PageAnswer of one run.
PageAnswer answerPage(const bus::PageDescription &page, const bus::Inputs &inputs, char separator);

} // namespace plan
