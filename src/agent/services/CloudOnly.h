#pragma once

#include <QString>

#include <optional>

namespace tarnwick {

// How many of a step's files exist only in the cloud and would be downloaded
// before the step can read or move them.
struct CloudOnly {
    int count = 0;                // found, not counted by an earlier step of the plan
    qint64 bytes = 0;             // their sizes summed; an unknown size adds nothing
    QString disk;                 // the cloud disk's title, or "the cloud"
    std::optional<QString> first; // the file's name when exactly one was found
    bool capped = false;          // the scan stopped at its limit
    int scanned = 0;              // files examined

    friend bool operator==(const CloudOnly&, const CloudOnly&) = default;
};

} // namespace tarnwick
