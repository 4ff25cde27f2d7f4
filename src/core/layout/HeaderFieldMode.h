/*
 * Wraps a small enum in a class that converts to and from it implicitly, so a mode works in a
 * switch yet carries a label.
 */
#pragma once

#include "platform/RawValues.h"

#include <QString>

#include <array>

namespace tarnwick {

// What the field in the header does; kept under `headerFieldMode`.
class HeaderFieldMode : public RawValueMembers<HeaderFieldMode> {
public:
    enum Value { assistant, findFiles, visualSearch };

    static constexpr std::array<Value, 3> allCases{assistant, findFiles, visualSearch};

    constexpr HeaderFieldMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString label() const;

private:
    Value value_;
};

template <>
struct RawValueTable<HeaderFieldMode> {
    // A new mode needs an entry here and in allCases, with both array sizes raised.
    static constexpr std::array<RawValue<HeaderFieldMode>, 3> entries{{
        {HeaderFieldMode::assistant, "assistant"},
        {HeaderFieldMode::findFiles, "findFiles"},
        {HeaderFieldMode::visualSearch, "visualSearch"},
    }};
};

} // namespace tarnwick
