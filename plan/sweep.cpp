/*
 * Writes one page's results over a range of its third input as CSV: a header row, then one row per
 * value of the range, computed and written in turn.
 */
#include "plan/sweep.h"

#include "files/csv_writer.h"
#include "plan/page_answer.h"

namespace plan {

bool writeSweep(const bus::PageDescription &page, std::string_view resistance,
                std::string_view capacitance, const DecimalRange &range, char separator,
                files::Output &out)
{
    // The delimiter is chosen from the decimal separator, so it does not clash with the numbers'
    // decimal mark.
    files::CsvWriter csv(out, files::csvDelimiter(separator));
    csv.cell(page.inputs[2].key);
    for (const bus::ResultField &result : page.results)
        csv.cell(result.key);
    csv.cell("status");
    csv.cell("message");
    if (!csv.endRow())
        return false;

    // One PageAnswer is reused for every row. written() gives how many result fields this run
    // reached, and the cells after that stay empty so each row keeps the header's width.
    PageAnswer answer;
    for (std::int64_t i = 0; i < range.count(); ++i) {
        const std::string value = range.text(i, separator);
        answer.run(page, {resistance, capacitance, value}, separator);
        csv.cell(value);
        for (std::size_t f = 0; f < page.results.size(); ++f)
            csv.cell(f < answer.written() ? answer.text(f) : std::string_view());
        csv.cell(bus::statusName(answer.outcome().status));
        csv.cell(answer.outcome().message);
        // Writing stops at the first row that fails to write. The final flush decides the result
        // otherwise.
        if (!csv.endRow())
            return false;
    }
    return csv.flush();
}

} // namespace plan
