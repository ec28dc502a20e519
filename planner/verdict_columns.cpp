#include "planner/verdict_columns.h"

namespace planner {

std::string verdictHeading(const VerdictColumn &column)
{
    const std::string baud = std::to_string(bus::kRates[column.rate].baud);
    switch (column.kind) {
    case VerdictColumn::Kind::Works:
        return std::string(bus::kRates[column.rate].label);
    case VerdictColumn::Kind::Limit:
        return "Grenze bei " + baud;
    case VerdictColumn::Kind::Margin:
        return "Reserve bei " + baud;
    case VerdictColumn::Kind::HighestRate:
        return "Höchste Rate";
    case VerdictColumn::Kind::Message:
        break;
    }
    return "Meldung";
}

std::string verdictText(const plan::JudgedSegment &judged, const VerdictColumn &column)
{
    const bool judgedOk = judged.status == bus::Status::Ok;
    const plan::RateVerdict &rate = judged.verdict.rates[column.rate];
    switch (column.kind) {
    case VerdictColumn::Kind::Works:
        return !judgedOk ? "-" : rate.works ? "ja" : "nein";
    case VerdictColumn::Kind::Limit:
        return judgedOk ? std::string(plan::limitName(rate.limit)) : std::string();
    case VerdictColumn::Kind::Margin:
        if (!judgedOk)
            return {};
        if (!rate.possible)
            return "kein Segment möglich";
        return rate.marginKm + " km, " + rate.marginMeters + " Zähler";
    case VerdictColumn::Kind::HighestRate:
        return judged.verdict.highestRate != nullptr
                   ? std::string(judged.verdict.highestRate->label)
                   : "keine";
    case VerdictColumn::Kind::Message:
        break;
    }
    return judged.message;
}

std::optional<bool> verdictWorks(const plan::JudgedSegment &judged, const VerdictColumn &column)
{
    switch (column.kind) {
    case VerdictColumn::Kind::Works:
        if (judged.status != bus::Status::Ok)
            return std::nullopt;
        return judged.verdict.rates[column.rate].works;
    case VerdictColumn::Kind::HighestRate:
        return judged.verdict.highestRate != nullptr;
    case VerdictColumn::Kind::Message:
        if (judged.status != bus::Status::Ok)
            return false;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace planner
