#pragma once

#include "core/listing/MediaFilter.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// How a pane shows its files. Stored per pane side under the raw value.
class ViewMode {
public:
    enum Value { list, icons, images, video, slides, preview };

    static constexpr std::array<Value, 6> allCases{list, icons, images, video, slides, preview};

    constexpr ViewMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Only the exact raw value names a mode: a stored word that names none
    // is ignored by its reader.
    static std::optional<ViewMode> fromRawValue(QStringView rawValue);

    // The case name: "list", "icons", "images", "video", "slides", "preview".
    QString rawValue() const;

    // The media filter every tab of a pane in this mode gets: images,
    // video and documents (slides) for the three media modes, none otherwise.
    MediaFilter mediaFilter() const;

private:
    Value value_;
};

} // namespace tarnwick
