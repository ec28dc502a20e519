/*
 * Runs one page's computation into a PageAnswer through a sink that stores each written text in
 * the next free slot, so the texts line up with the page's field order and find maps a field back
 * to its slot by position.
 */
#include "cli/page_answer.h"

#include <algorithm>

namespace cli {

namespace {

class AnswerSink final : public bus::ResultSink {
public:
    explicit AnswerSink(PageAnswer &answer) : m_answer(answer) {}
    void write(bus::Field, std::string_view text) override
    {
        // The field is ignored: a text's position alone ties it to its field.
        m_answer.texts[m_answer.written++] = text;
    }

private:
    PageAnswer &m_answer;
};

} // namespace

std::span<const bus::Field> pageFields(Page page)
{
    if (page == Page::Length)
        return bus::kCableLengthFields;
    return bus::kMeterCountFields;
}

const std::string *PageAnswer::find(bus::Field field) const
{
    const auto order = pageFields(page);
    const auto index =
        static_cast<std::size_t>(std::find(order.begin(), order.end(), field) - order.begin());
    // A field whose slot lies at or past written was not reached by the run and gives nullptr.
    return index < written ? &texts[index] : nullptr;
}

PageAnswer answerPage(Page page, const bus::Inputs &in, char separator)
{
    PageAnswer answer;
    answer.page = page;
    AnswerSink sink(answer);
    answer.outcome = runComputation(page, in, separator, sink);
    return answer;
}

} // namespace cli
