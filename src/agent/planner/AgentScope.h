#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Agent {

// Where a search looks: the open folder or the whole visual index.
class Scope : public RawValueMembers<Scope> {
public:
    enum Value {
        folder, index,
    };

    static constexpr std::array<Value, 2> allCases{
        folder, index,
    };

    constexpr Scope(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Scope> {
    using Scope = Agent::Scope;
    static constexpr std::array<RawValue<Scope>, 2> entries{{
        {Scope::folder, "folder"},
        {Scope::index, "index"},
    }};
};

} // namespace tarnwick
