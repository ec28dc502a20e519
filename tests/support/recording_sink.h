#pragma once
// A ResultSink that keeps every write, in order, for tests to compare.

#include <string>
#include <utility>
#include <vector>

#include "bus/computations.h"

namespace testing_support {

class RecordingSink final : public bus::ResultSink {
public:
    void write(bus::Field field, std::string_view text) override
    {
        writes.emplace_back(field, std::string(text));
    }
    std::vector<std::pair<bus::Field, std::string>> writes;
};

} // namespace testing_support
