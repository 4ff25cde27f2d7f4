#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace tarnwick {

// What a tool tab's header shows above a tool's cards; every field may be
// absent. A plain value.
struct DeckHead {
    std::optional<QString> state;
    std::optional<QColor> stateColor;
    std::optional<int> count;
    std::optional<QString> subtitle;
    std::optional<QString> headline;

    bool operator==(const DeckHead&) const = default;
};

} // namespace tarnwick
