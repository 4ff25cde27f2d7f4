#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// One of the window's four file panes. The order of the cases is the order in
// which panes are laid out, searched and saved. The raw value is also the
// word that starts every setting that belongs to one pane.
class PaneSide : public RawValueMembers<PaneSide> {
public:
    enum Value { left, right, third, fourth };

    static constexpr std::array<Value, 4> allCases{left, right, third, fourth};

    constexpr PaneSide(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The settings keys of this pane: the raw value and a fixed suffix
    // ("rightPath", "rightTabs", ...).
    QString pathKey() const;         // the pane's folder at the last save
    QString tabsKey() const;         // the pane's snapshot, as JSON data
    QString viewModeKey() const;     // the view mode's raw value
    QString gridIconSizeKey() const;
    QString rowIconSizeKey() const;

private:
    Value value_;
};

template <>
struct RawValueTable<PaneSide> {
    static constexpr std::array<RawValue<PaneSide>, 4> entries{{
        {PaneSide::left, "left"},
        {PaneSide::right, "right"},
        {PaneSide::third, "third"},
        {PaneSide::fourth, "fourth"},
    }};
};

inline size_t qHash(PaneSide side, size_t seed = 0)
{
    return ::qHash(int(PaneSide::Value(side)), seed);
}

} // namespace tarnwick
