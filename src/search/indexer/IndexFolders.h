#pragma once

#include "core/jobs/CancelFlag.h"
#include "search/index/IndexingPass.h"
#include "search/indexer/IndexerEncoders.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnwick {

class VisualIndex;

// The one indexing pass the background indexer and the user's indexing
// job share: the visual index's pass over each folder in turn, the counts
// summed, no further folder started once the pass's flag is raised.
//
// Contract: blocking (the folder passes): indexing threads only. Nothing
// throws.
namespace IndexFolders {

// Files added or analysed again, files found unchanged, files that could
// not be read, over all folders; whether the flag was raised at the end;
// files analysed whose record the index did not keep.
struct Result {
    qint64 added = 0;
    qint64 unchanged = 0;
    qint64 unreadable = 0;
    bool stopped = false;
    qint64 unsaved = 0;
    friend bool operator==(const Result&, const Result&) = default;
};

struct Request {
    QList<QUrl> folders;
    IndexerEncoders::Pair encoders;
    std::shared_ptr<CancelFlag> flag = std::make_shared<CancelFlag>();
    // Each file the pass turns to, with the fraction of its folder done.
    std::function<void(const QUrl& file, double fraction)> progress = [](const QUrl&, double) {};
    // The user asked: recorded failures and misses hold no file back.
    bool manual = false;
    // The seconds to wait after reading a file; none: no waits.
    std::function<double(const QUrl&)> pace;
};

// `services` gives the analysis and the placeholders; its other fields are
// the request's.
Result indexFolders(VisualIndex& index, const Request& request, IndexingPass::Options services = {});

// The folders that may be indexed (VisualIndex::isRefusedRoot refuses
// none of them), as given and in their order. Blocking (paths resolved).
QList<QUrl> indexable(const QList<QUrl>& folders);

} // namespace IndexFolders
} // namespace tarnwick
