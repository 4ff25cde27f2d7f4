#pragma once

#include "llm/schemas/VisionDescription.h"

#include <QUrl>

namespace tarnwick::Agent {

// One file a describe step looked at and what the vision model said of it.
// Equal when the URLs and the descriptions (name, sentence, tags in order)
// are equal.
struct Described {
    QUrl url;
    VisionDescription text;

    friend bool operator==(const Described&, const Described&) = default;
};

} // namespace tarnwick::Agent
