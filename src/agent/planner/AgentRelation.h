/*
 * Defines a value class for the relations between files, which converts to and from its enum, and
 * the table that gives each value its raw string.
 */
#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Agent {

// Which related files a `related` step finds.
class Relation : public RawValueMembers<Relation> {
public:
    enum Value {
        all, exports, sources, missingExports, missingSources, duplicates,
    };

    // Kept in step with the enum by hand; a value left out would be missed by code that walks this
    // list.
    static constexpr std::array<Value, 6> allCases{
        all, exports, sources, missingExports, missingSources, duplicates,
    };

    constexpr Relation(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Relation> {
    using Relation = Agent::Relation;
    // The two-word values take an underscore here, so missingExports is "missing_exports".
    static constexpr std::array<RawValue<Relation>, 6> entries{{
        {Relation::all, "all"},
        {Relation::exports, "exports"},
        {Relation::sources, "sources"},
        {Relation::missingExports, "missing_exports"},
        {Relation::missingSources, "missing_sources"},
        {Relation::duplicates, "duplicates"},
    }};
};

} // namespace tarnwick
