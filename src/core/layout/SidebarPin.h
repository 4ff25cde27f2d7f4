#pragma once

#include "platform/RawValues.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace tarnwick {

// Where a sidebar section stays while the sidebar scrolls. The user's pins
// are kept under `sidebarPins`, a map from section identifier to raw value.
class SidebarPin : public RawValueMembers<SidebarPin> {
public:
    enum Value { top, scrolls, bottom };

    static constexpr std::array<Value, 3> allCases{top, scrolls, bottom};

    constexpr SidebarPin(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString label() const;

    // "pockets" at the top, "share" and "weather" at the bottom, every other
    // section scrolls.
    static SidebarPin defaultPin(const QString& section);
    // The pins of a stored map that name a pin and differ from their
    // section's default; everything else is left out, so a section without
    // an entry keeps its default.
    static QHash<QString, SidebarPin> storedPins(const std::optional<QVariantMap>& stored);

private:
    Value value_;
};

template <>
struct RawValueTable<SidebarPin> {
    static constexpr std::array<RawValue<SidebarPin>, 3> entries{{
        {SidebarPin::top, "top"},
        {SidebarPin::scrolls, "scrolls"},
        {SidebarPin::bottom, "bottom"},
    }};
};

} // namespace tarnwick
