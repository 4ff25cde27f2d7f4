#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace tarnwick {

// What a tool tab's header shows above a tool's cards; every field may be
// absent. A plain value.
struct DeckHead {
    std::optional<QString> state = std::nullopt;
    std::optional<QColor> stateColor = std::nullopt;
    std::optional<int> count = std::nullopt;
    std::optional<QString> subtitle = std::nullopt;
    std::optional<QString> headline = std::nullopt;

    bool operator==(const DeckHead&) const = default;
};

} // namespace tarnwick
