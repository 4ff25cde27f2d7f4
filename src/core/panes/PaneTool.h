#pragma once

#include "core/panes/PaneSide.h"

#include <QUrl>

#include <optional>
#include <variant>

namespace tarnwick {

// A tool a pane shows in place of its file list.
struct PaneTool {
    // The size map of a folder, with the pane it was opened from.
    struct SizeMap {
        QUrl url;
        std::optional<PaneSide> source;

        bool operator==(const SizeMap&) const = default;
    };
    // The operation journal.
    struct Journal {
        bool operator==(const Journal&) const = default;
    };

    std::variant<SizeMap, Journal> value;

    static PaneTool sizeMap(const QUrl& url, std::optional<PaneSide> source)
    {
        return {SizeMap{url, source}};
    }
    static PaneTool journal() { return {Journal{}}; }

    bool operator==(const PaneTool&) const = default;
};

} // namespace tarnwick
