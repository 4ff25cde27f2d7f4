#pragma once

#include "remote/cloud/CloudPlaceholders.h"
#include "search/visual/PictureAnalysis.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnwick {

class SemanticEncoder;
class VisualIndex;

// One indexing pass over one indexed folder: finds its pictures, videos and
// documents, analyses the new and changed ones, embeds what lacks vectors
// or part codes, records failures and misses, and at the end forgets the
// files under the folder that are gone.
//
// Contract: blocking (the walk, decoding, the encoders, sleeps): a worker
// thread. Every index access is one turn on the index's queue; the writes
// go in a write batch (VisualIndex::WriteBatch), committed before each
// analysis, embedding and pause, so neither a turn nor a transaction is
// held while a file is analysed, embedded or paused on. Nothing throws. The walk
// never follows a symbolic link, never enters a hidden folder, a package,
// a skipped or system folder, keeps one folder open at a time, and only
// regular files are read.
namespace IndexingPass {

// Files analysed and stored, files left as they were (unchanged, or held
// back by a recorded failure), files whose analysis failed, files analysed
// whose record the index did not keep. Files a cancelled pass did not come
// to are in none.
struct Counts {
    qint64 indexed = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    qint64 unsaved = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

struct Options {
    // Makes vectors; none: no vectors and no vector bookkeeping.
    SemanticEncoder* encoder = nullptr;
    // Makes part codes; none: no part codes, and a file analysed again
    // loses its parts.
    SemanticEncoder* partsEncoder = nullptr;
    // Asked after each file that was worked on; a positive answer is slept
    // for, in seconds.
    std::function<double(const QUrl&)> pause;
    // Recorded failures and misses hold no file back.
    bool retryFailed = false;
    std::function<void(const QUrl& file, double fraction)> progress = [](const QUrl&, double) {};
    // Asked before each file; true ends the pass.
    std::function<bool()> isCancelled = [] { return false; };
    VisualAnalysis::Services analysis;
    std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = CloudSync::CloudPlaceholders::system();
    // Seconds since 1970, for the retry interval of placeholders.
    std::function<double()> now = currentSeconds;

    static double currentSeconds();
};

// A placeholder whose analysis failed is tried again after this long even
// while its content stays in the cloud.
inline constexpr double kPlaceholderRetrySeconds = 86400;

// The candidate files under the folder, in the order the walk meets them;
// empty for a folder that cannot be read.
QList<QUrl> indexableFiles(const QUrl& folder, const CloudSync::CloudPlaceholders& placeholders);

Counts indexFolder(const QUrl& root, VisualIndex& index, const Options& options);

} // namespace IndexingPass
} // namespace tarnwick
