#include "plan/page_answer.h"

#include "bus/conversions.h"

namespace plan {

void PageAnswer::run(const bus::PageDescription &page, const bus::Inputs &inputs, char separator)
{
    m_page = &page;
    m_texts.clear();
    m_written = 0;
    m_outcome = {}; // a long message of the last run goes before this run makes its own
    m_outcome = bus::runPage(page, inputs, separator, *this);
}

void PageAnswer::write(bus::Field, std::string_view text)
{
    // The computation writes its page's fields in the page's order.
    m_texts += text;
    m_ends[m_written++] = m_texts.size();
}

std::string_view PageAnswer::text(std::size_t i) const
{
    const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
    return std::string_view(m_texts).substr(begin, m_ends[i] - begin);
}

std::optional<std::string_view> PageAnswer::find(bus::Field field) const
{
    const std::size_t i = m_page->indexOf(field);
    if (i >= m_written)
        return std::nullopt;
    return text(i);
}

std::optional<bus::Extended> PageAnswer::value(bus::Field field, char separator) const
{
    const auto shown = find(field);
    if (!shown)
        return std::nullopt;
    return bus::tryStrToFloat(*shown, separator);
}

PageAnswer answerPage(const bus::PageDescription &page, const bus::Inputs &inputs, char separator)
{
    PageAnswer answer;
    answer.run(page, inputs, separator);
    return answer;
}

} // namespace plan
