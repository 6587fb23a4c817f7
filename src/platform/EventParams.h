// EventParams.h -- typed, ordered parameters of analytics events, shared by the publisher's analytics service
// and the crash-report event log, and their JSON form in the call records.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

// The kinds both sinks accept: integers travel as 64 bits, numbers as doubles, and text. An `int` argument
// picks the integer, a `float` or `double` the number, a string literal the text.
using ParamValue = std::variant<std::int64_t, double, std::string>;

struct EventParam {
    std::string name;
    ParamValue value;
};

// Order matters: the crash log keeps parameters in the order the game gave them.
using EventParams = std::vector<EventParam>;

// {"name": value, ...} in the given order.
inline nlohmann::ordered_json ParamsToJson(const EventParams& params) {
    auto out = nlohmann::ordered_json::object();
    for (const auto& p : params) std::visit([&](const auto& v) { out[p.name] = v; }, p.value);
    return out;
}
