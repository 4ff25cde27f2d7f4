/*
 * Runs the index's pass over the requested folders one after another on the calling thread and
 * sums the counts. The request's encoders, pace, progress and flag replace whatever the given
 * options held for them.
 */
#include "search/indexer/IndexFolders.h"

#include "search/index/VisualIndex.h"

namespace tarnwick::IndexFolders {

Result indexFolders(VisualIndex& index, const Request& request, IndexingPass::Options services)
{
    // Raw pointers: the request's shared pointers keep both encoders alive while the folders are
    // walked.
    services.encoder = request.encoders.encoder.get();
    services.partsEncoder = request.encoders.parts.get();
    services.pause = request.pace;
    services.retryFailed = request.manual;
    services.progress = request.progress;
    services.isCancelled = [flag = request.flag] { return flag->isCancelled(); };
    Result result;
    for (const QUrl& folder : request.folders) {
        const IndexingPass::Counts counts = IndexingPass::indexFolder(folder, index, services);
        result.added += counts.indexed;
        result.unchanged += counts.skipped;
        result.unreadable += counts.failed;
        result.unsaved += counts.unsaved;
        if (request.flag->isCancelled())
            break;
    }
    // Read again after the loop, so a flag raised during the last folder also counts as stopped.
    result.stopped = request.flag->isCancelled();
    return result;
}

QList<QUrl> indexable(const QList<QUrl>& folders)
{
    QList<QUrl> kept;
    for (const QUrl& folder : folders) {
        if (!VisualIndex::isRefusedRoot(folder))
            kept.append(folder);
    }
    return kept;
}

} // namespace tarnwick::IndexFolders
