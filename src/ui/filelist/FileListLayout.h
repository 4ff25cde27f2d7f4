#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>

#include <array>

namespace tarnwick {

// The four layouts of the table file list. The word of a layout keys what
// is kept per layout: the list's cached pages, its column preferences
// ("left.list") and its remembered column widths. The files layout's word is
// "list".
class FileListLayout : public RawValueMembers<FileListLayout> {
public:
    enum Value { files, images, video, slides };

    static constexpr std::array<Value, 4> allCases{files, images, video, slides};

    constexpr FileListLayout(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct RawValueTable<FileListLayout> {
    static constexpr std::array<RawValue<FileListLayout>, 4> entries{{
        {FileListLayout::files, "list"},
        {FileListLayout::images, "images"},
        {FileListLayout::video, "video"},
        {FileListLayout::slides, "slides"},
    }};
};

inline size_t qHash(FileListLayout layout, size_t seed = 0)
{
    return ::qHash(int(FileListLayout::Value(layout)), seed);
}

} // namespace tarnwick
