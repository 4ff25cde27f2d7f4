#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// The colour mark of a tab in the tab strip; saved with the tab.
class TabColor {
public:
    enum Value { none, red, blue, orange, gray };

    static constexpr std::array<Value, 5> allCases{none, red, blue, orange, gray};

    constexpr TabColor(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Only the exact raw value names a colour: "Red" names none.
    static std::optional<TabColor> fromRawValue(QStringView rawValue);

    // The case name: "none", "red", "blue", "orange", "gray".
    QString rawValue() const;

private:
    Value value_;
};

} // namespace tarnwick
