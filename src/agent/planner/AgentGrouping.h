/*
 * Defines a value class for the ways of grouping files, which converts to and from its enum, and
 * the table that gives each value its raw string.
 */
#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Agent {

// How an `organize` step groups files into folders.
class Grouping : public RawValueMembers<Grouping> {
public:
    enum Value {
        extension, kind, year, month, date, resolution,
        orientation, fileSize, documentType, content,
    };

    // A new grouping belongs in the enum, here and in the table below, with both sizes raised to
    // match.
    static constexpr std::array<Value, 10> allCases{
        extension, kind, year, month, date, resolution,
        orientation, fileSize, documentType, content,
    };

    // Both conversions are implicit, so a bare enumerator serves as a Grouping and a Grouping
    // works in a switch.
    constexpr Grouping(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Grouping> {
    using Grouping = Agent::Grouping;
    // The strings are not always the enumerator's spelling: fileSize is "file_size".
    static constexpr std::array<RawValue<Grouping>, 10> entries{{
        {Grouping::extension, "extension"},
        {Grouping::kind, "kind"},
        {Grouping::year, "year"},
        {Grouping::month, "month"},
        {Grouping::date, "date"},
        {Grouping::resolution, "resolution"},
        {Grouping::orientation, "orientation"},
        {Grouping::fileSize, "file_size"},
        {Grouping::documentType, "document_type"},
        {Grouping::content, "content"},
    }};
};

} // namespace tarnwick
