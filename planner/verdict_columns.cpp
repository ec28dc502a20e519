#include "planner/verdict_columns.h"

#include "plan/verdict_words.h"

namespace planner {

std::vector<VerdictColumn> verdictColumns(bool commissioning)
{
    using Kind = VerdictColumn::Kind;
    std::vector<VerdictColumn> columns;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r)
        for (const Kind kind : {Kind::Works, Kind::Limit, Kind::Margin})
            columns.push_back({kind, r});
    columns.push_back({Kind::HighestRate});
    if (commissioning)
        for (std::size_t f = 0; f < kFigures.size(); ++f)
            columns.push_back({Kind::Figure, f});
    for (std::size_t m = 0; m < plan::kMeasured.size(); ++m)
        columns.push_back({Kind::Deviation, m});
    columns.push_back({Kind::Message});
    return columns;
}

std::string verdictHeading(const VerdictColumn &column)
{
    switch (column.kind) {
    case VerdictColumn::Kind::Works:
        return std::string(bus::kRates[column.index].label);
    case VerdictColumn::Kind::Limit:
        return "Grenze bei " + std::to_string(bus::kRates[column.index].baud);
    case VerdictColumn::Kind::Margin:
        return "Reserve bei " + std::to_string(bus::kRates[column.index].baud);
    case VerdictColumn::Kind::HighestRate:
        return "Höchste Rate";
    case VerdictColumn::Kind::Figure: {
        static constexpr const char *kHeadings[] = {"Schleife (Ohm)", "Kapazität bei L (nF)",
                                                    "Ruhestrom (mA)", "Abfall (V)",
                                                    "Abfall verteilt (V)"};
        return kHeadings[column.index];
    }
    case VerdictColumn::Kind::Deviation: {
        static constexpr const char *kHeadings[] = {"Abweichung Schleife", "Abweichung Ruhestrom",
                                                    "Abweichung Abfall"};
        return kHeadings[column.index];
    }
    case VerdictColumn::Kind::Message:
        break;
    }
    return "Meldung";
}

std::string verdictText(const plan::JudgedSegment &judged, const VerdictColumn &column)
{
    const bool judgedOk = judged.status == bus::Status::Ok;
    switch (column.kind) {
    case VerdictColumn::Kind::Works:
        return std::string(plan::worksWord(judged, column.index));
    case VerdictColumn::Kind::Limit:
        return judgedOk ? std::string(plan::limitName(judged.verdict.rates[column.index].limit))
                        : std::string();
    case VerdictColumn::Kind::Margin:
        return plan::marginWords(judged, column.index);
    case VerdictColumn::Kind::HighestRate:
        return std::string(plan::rateWords(judged.verdict.highestRate));
    case VerdictColumn::Kind::Figure:
        return judged.commissioning
                   ? plan::figureText(*judged.commissioning, kFigures[column.index])
                   : std::string();
    case VerdictColumn::Kind::Deviation:
        return std::string(plan::deviationWords(judged.measured[column.index]));
    case VerdictColumn::Kind::Message:
        break;
    }
    return plan::judgedMessage(judged, plan::Wording::German);
}

std::optional<bool> verdictWorks(const plan::JudgedSegment &judged, const VerdictColumn &column)
{
    switch (column.kind) {
    case VerdictColumn::Kind::Works:
        if (judged.status != bus::Status::Ok)
            return std::nullopt;
        return judged.verdict.rates[column.index].works;
    case VerdictColumn::Kind::HighestRate:
        return judged.verdict.highestRate != nullptr;
    case VerdictColumn::Kind::Deviation: {
        const plan::Comparison &comparison = judged.measured[column.index];
        if (comparison.deviates)
            return !*comparison.deviates;
        if (!comparison.problem.empty())
            return false;
        return std::nullopt;
    }
    case VerdictColumn::Kind::Message:
        if (judged.status != bus::Status::Ok)
            return false;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace planner
