#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

namespace Agent {
struct Context;
struct Preview;
} // namespace Agent

// How many of a step's files exist only in the cloud and would be downloaded
// before the step can read or move them.
struct CloudOnly {
    int count = 0;                // found, not counted by an earlier step of the plan
    qint64 bytes = 0;             // their sizes summed; an unknown size adds nothing
    QString disk;                 // the cloud disk's title, or "the cloud"
    std::optional<QString> first; // the file's name when exactly one was found
    bool capped = false;          // the scan stopped at its limit
    int scanned = 0;              // files examined

    // The cloud-only files among what a previewed step reads, or moves out
    // of its cloud disk, looking at no more than `limit` files (hidden ones
    // included). Only move, organize and the tools that read contents are
    // scanned, and not when the preview has a problem or does nothing; a
    // move within one cloud disk and a Drive share of one file already in
    // the context's Drive storage download nothing. `reported` holds the
    // path keys of files an earlier step of the same plan counted; they are
    // not counted again, and the files counted here are added. `origins`
    // maps the path key of a file in the plan's simulated state to where it
    // lies on disk now. None when nothing is found, unless the scan was cut
    // short on a known cloud disk. Blocking; any thread.
    static std::optional<CloudOnly> scan(const Agent::Preview& preview, const Agent::Context& context, int limit,
                                         QSet<QString>& reported, const QHash<QString, QUrl>& origins);

    // The sentence the step's description ends with ("“Cut.mov” is only in
    // Google Drive — it will be downloaded to this computer (≈ 2.1 GB)").
    QString note() const;

    friend bool operator==(const CloudOnly&, const CloudOnly&) = default;
};

} // namespace tarnwick
