#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// Which kinds of files a tab's listing is narrowed to; the pane's view mode
// decides it.
class MediaFilter {
public:
    enum Value { none, images, video, documents };

    static constexpr std::array<Value, 4> allCases{none, images, video, documents};

    constexpr MediaFilter(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Only the exact raw value names a filter.
    static std::optional<MediaFilter> fromRawValue(QStringView rawValue);

    // The case name: "none", "images", "video", "documents".
    QString rawValue() const;

private:
    Value value_;
};

} // namespace tarnwick
