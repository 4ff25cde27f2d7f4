#pragma once

#include "platform/RawValues.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// The colour mark of a tab in the tab strip; saved with the tab.
class TabColor : public RawValueMembers<TabColor> {
public:
    enum Value { none, red, blue, orange, gray };

    static constexpr std::array<Value, 5> allCases{none, red, blue, orange, gray};

    constexpr TabColor(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "No Color", "Red" ... as the tab strip's menu shows them.
    QString label() const;
    // The opaque sRGB mark; fully transparent for `none`.
    QColor color() const;

private:
    Value value_;
};

template <>
struct RawValueTable<TabColor> {
    static constexpr std::array<RawValue<TabColor>, 5> entries{{
        {TabColor::none, "none"},
        {TabColor::red, "red"},
        {TabColor::blue, "blue"},
        {TabColor::orange, "orange"},
        {TabColor::gray, "gray"},
    }};
};

} // namespace tarnwick
