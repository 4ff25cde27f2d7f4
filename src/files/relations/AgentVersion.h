#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Agent {

// Which versions of a versioned file to keep (names that differ only by a
// version mark: KV_v01, KV_v02, KV_final).
class Version : public RawValueMembers<Version> {
public:
    enum Value {
        any, latest, notLatest, oldest,
    };

    static constexpr std::array<Value, 4> allCases{
        any, latest, notLatest, oldest,
    };

    constexpr Version(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Version> {
    using Version = Agent::Version;
    static constexpr std::array<RawValue<Version>, 4> entries{{
        {Version::any, "any"},
        {Version::latest, "latest"},
        {Version::notLatest, "not_latest"},
        {Version::oldest, "oldest"},
    }};
};

} // namespace tarnwick
