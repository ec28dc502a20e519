#pragma once
// A ResultSink that keeps every write, in order, and a run of a computation through it that
// records how it ended, for tests and fuzz targets to compare.

#include <string>
#include <utility>
#include <vector>

#include "bus/computations.h"
#include "bus/exceptions.h"

namespace testing_support {

class RecordingSink final : public bus::ResultSink {
public:
    void write(bus::Field field, std::string_view text) override
    {
        writes.emplace_back(field, std::string(text));
    }
    std::vector<std::pair<bus::Field, std::string>> writes;
};

// How a run ends. Missing is no failure: the message dialog, and nothing computed.
enum class Failure { None, Missing, Convert, ZeroDivide, Overflow };

// What one computation wrote, and the class and whole message of the failure that ended it.
struct RecordedRun {
    std::vector<std::pair<bus::Field, std::string>> writes;
    Failure failure = Failure::None;
    std::string message;
};

inline RecordedRun record(void (*compute)(const bus::Inputs &, char, bus::ResultSink &),
                          const bus::Inputs &in, char separator)
{
    RecordingSink sink;
    RecordedRun run;
    try {
        compute(in, separator, sink);
    } catch (const bus::EConvertError &e) {
        run.failure = Failure::Convert;
        run.message = e.Message();
    } catch (const bus::EZeroDivide &e) {
        run.failure = Failure::ZeroDivide;
        run.message = e.Message();
    } catch (const bus::EOverflow &e) {
        run.failure = Failure::Overflow;
        run.message = e.Message();
    }
    run.writes = std::move(sink.writes);
    return run;
}

} // namespace testing_support
