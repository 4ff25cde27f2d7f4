#pragma once

#include "core/listing/MediaFilter.h"
#include "platform/RawValues.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// How a pane shows its files. Stored per pane side under the raw value.
class ViewMode : public RawValueMembers<ViewMode> {
public:
    enum Value { list, icons, images, video, slides, preview };

    static constexpr std::array<Value, 6> allCases{list, icons, images, video, slides, preview};

    constexpr ViewMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The media filter every tab of a pane in this mode gets: images,
    // video and documents (slides) for the three media modes, none otherwise.
    MediaFilter mediaFilter() const;

    QString label() const;
    // What the mode shows, with its key combination where it has one.
    QString help() const;

private:
    Value value_;
};

template <>
struct RawValueTable<ViewMode> {
    static constexpr std::array<RawValue<ViewMode>, 6> entries{{
        {ViewMode::list, "list"},
        {ViewMode::icons, "icons"},
        {ViewMode::images, "images"},
        {ViewMode::video, "video"},
        {ViewMode::slides, "slides"},
        {ViewMode::preview, "preview"},
    }};
};

} // namespace tarnwick
