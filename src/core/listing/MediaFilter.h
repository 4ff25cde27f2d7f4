#pragma once

#include "platform/RawValues.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// Which kinds of files a tab's listing is narrowed to; the pane's view mode
// decides it.
class MediaFilter : public RawValueMembers<MediaFilter> {
public:
    enum Value { none, images, video, documents };

    static constexpr std::array<Value, 4> allCases{none, images, video, documents};

    constexpr MediaFilter(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct RawValueTable<MediaFilter> {
    static constexpr std::array<RawValue<MediaFilter>, 4> entries{{
        {MediaFilter::none, "none"},
        {MediaFilter::images, "images"},
        {MediaFilter::video, "video"},
        {MediaFilter::documents, "documents"},
    }};
};

} // namespace tarnwick
