// One request line of mbuscalc batch, answered whole, and read by each of the two readers.

#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "cli/batch.h"
#include "cli/request.h"

namespace {

constexpr std::string_view kLengthLine = R"({"page":"length","R":"75","C":"50","N":"50"})";
constexpr std::string_view kCountLine = R"({"page":"count","R":"75","C":"50","L":"2,1"})";

void AnswerLengthLine(benchmark::State &state)
{
    std::string out;
    cli::BatchAnswerer answerer(',');
    for (auto _ : state) {
        out.clear();
        answerer.append(kLengthLine, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(AnswerLengthLine);

void AnswerCountLine(benchmark::State &state)
{
    std::string out;
    cli::BatchAnswerer answerer(',');
    for (auto _ : state) {
        out.clear();
        answerer.append(kCountLine, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(AnswerCountLine);

void ReadRequest_fast(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::parseOrdinaryRequest(kLengthLine));
}
BENCHMARK(ReadRequest_fast);

void ReadRequest_QJsonDocument(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::parseRequestLineWithQt(kLengthLine));
}
BENCHMARK(ReadRequest_QJsonDocument);

} // namespace
