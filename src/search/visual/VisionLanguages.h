#pragma once

#include <QString>

namespace tarnwick::VisionLM {

// The languages the vision model and the agent answer in, each a two-letter
// code ("en", "ru", "cs"): `name` for the names they propose, `text` for
// descriptions, summaries and tags.
struct Languages {
    QString name;
    QString text;

    friend bool operator==(const Languages&, const Languages&) = default;
};

} // namespace tarnwick::VisionLM
