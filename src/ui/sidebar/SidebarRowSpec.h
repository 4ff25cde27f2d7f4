#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// What a section hands one sidebar row: its target, the symbol of a folder
// row (none: a file row, drawn with the file's own icon), whether it shows
// the eject button, an optional short text after the name and the name
// itself (none: the URL's display name).
struct SidebarRowSpec {
    QUrl url{};
    std::optional<QString> icon{};
    bool ejectable = false;
    std::optional<QString> detail{};
    std::optional<QString> title{};

    bool isFolderRow() const { return icon.has_value(); }

    friend bool operator==(const SidebarRowSpec&, const SidebarRowSpec&) = default;
};

} // namespace tarnwick
