#pragma once

#include "platform/RawValues.h"

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <optional>

namespace tarnwick {

// How many event rows the sidebar's day calendar shows: short 3, medium 6,
// long the whole day without a window. Stored under kKey as its raw value.
class CalendarSize : public RawValueMembers<CalendarSize> {
public:
    enum Value { shortDay, mediumDay, longDay };
    static constexpr std::array<Value, 3> allCases{shortDay, mediumDay, longDay};

    static constexpr QLatin1StringView kKey{"sidebarCalendarSize"};

    constexpr CalendarSize(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // A stored text that names no size reads as short.
    static CalendarSize stored(const std::optional<QString>& text);

    // "Short", "Medium", "Long", localised.
    QString title() const;
    // The window's event rows: 3, 6, or 0 for long, which shows everything.
    int rowLimit() const;
    bool showsAll() const { return value_ == longDay; }

private:
    Value value_;
};

template <>
struct RawValueTable<CalendarSize> {
    static constexpr std::array<RawValue<CalendarSize>, 3> entries{{
        {CalendarSize::shortDay, "short"},
        {CalendarSize::mediumDay, "medium"},
        {CalendarSize::longDay, "long"},
    }};
};

} // namespace tarnwick
