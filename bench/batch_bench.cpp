// One request line of mbuscalc batch, answered whole, and read by each of the two readers.

#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "cli/batch.h"
#include "cli/request.h"

namespace {

// Lines without escapes: reading them leaves their bytes as they are, so one copy serves.
std::string lengthLine = R"({"page":"length","R":"75","C":"50","N":"50"})";
std::string countLine = R"({"page":"count","R":"75","C":"50","L":"2,1"})";

void AnswerLengthLine(benchmark::State &state)
{
    std::string out;
    cli::BatchAnswerer answerer(',');
    for (auto _ : state) {
        out.clear();
        answerer.append(lengthLine, out);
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
        answerer.append(countLine, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(AnswerCountLine);

void ReadRequest_fast(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::parseOrdinaryRequest(lengthLine));
}
BENCHMARK(ReadRequest_fast);

void ReadRequest_QJsonDocument(benchmark::State &state)
{
    cli::RequestStorage storage;
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::parseRequestLineWithQt(lengthLine, storage));
}
BENCHMARK(ReadRequest_QJsonDocument);

} // namespace
