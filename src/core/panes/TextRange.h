#pragma once

#include <QtGlobal>

namespace tarnwick {

// A span of a text, counted in UTF-16 code units as QString indexes it.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    bool operator==(const TextRange&) const = default;
};

} // namespace tarnwick
