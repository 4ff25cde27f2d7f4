/*
 * Estimates the size of a selection by really reducing each picture in memory and adding up the
 * results. Requests queue on a pool of one thread, which alone touches the decoded pictures in
 * `images_`, so that cache needs no lock. `estimated` first trims the cache to the request's
 * files, then decodes what is absent and reduces each file towards its share of the original size.
 */
#include "media/compressor/CompressPreview.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/ImageReduction.h"
#include "platform/Error.h"

#include <QSet>
#include <QtConcurrent>

#include <algorithm>

namespace tarnwick::Compressor {

CompressPreview::CompressPreview(Decoder decode) : decode_(std::move(decode))
{
    thread_.setMaxThreadCount(1);
    // The kept pictures would be lost with the thread.
    thread_.setExpiryTimeout(-1);
}

// Queued tasks hold a bare `this`, so they must finish before the members go.
CompressPreview::~CompressPreview() { thread_.waitForDone(); }

CompressPreview& CompressPreview::shared()
{
    static CompressPreview preview;
    return preview;
}

QFuture<std::optional<CompressPreview::Estimate>> CompressPreview::estimate(Request request,
                                                                            std::shared_ptr<const CancelFlag> cancel)
{
    // `cancel` is dereferenced on the pool without a test, so it must not be null; the captured
    // pointer keeps the flag alive until the task has run.
    return QtConcurrent::run(&thread_, [this, request = std::move(request), cancel = std::move(cancel)] {
        return estimated(request, *cancel);
    });
}

QFuture<void> CompressPreview::clear()
{
    return QtConcurrent::run(&thread_, [this] { images_.clear(); });
}

std::optional<CompressPreview::Estimate> CompressPreview::estimated(const Request& request, const CancelFlag& cancel)
{
    const QSet<QUrl> wanted(request.files.begin(), request.files.end());
    images_.removeIf([&](const auto& entry) { return !wanted.contains(entry.key()); });

    Estimate estimate;
    QStringList notes;
    // A file that cannot be reduced counts at its full size, since it would stay as it is.
    const auto failedWith = [&](qint64 size, const QString& text) {
        estimate.bytes += size;
        ++estimate.failed;
        notes.append(text);
    };
    for (const QUrl& file : request.files) {
        if (cancel.isCancelled())
            return std::nullopt;
        const qint64 size = fileSize(file);
        auto kept = images_.constFind(file);
        if (kept == images_.constEnd()) {
            try {
                kept = images_.insert(file, decode_(file));
            } catch (const Error& unreadable) {
                failedWith(size, unreadable.message());
                continue;  // not kept: the next estimate reads it again
            }
        }
        // Rounds down to whole bytes: 1001 bytes at a share of 0.5 aim at 500.
        const qint64 target = qint64(double(size) * request.share);
        try {
            const ImageResult result = reduceImage(kept->image, kept->dpi, file, size, target, request.allowJPEG,
                                                   request.method, request.lockResolution);
            const qint64 after = result.data.size();
            // A result larger than its source never raises the estimate: 100 bytes reduced to 120
            // add 100, and the file counts as failed below. An equal size counts as failed too.
            estimate.bytes += std::min(size, after);
            if (after < size) {
                notes.append(result.note);
            } else {
                ++estimate.failed;
                const QString name = lastPathComponent(file);
                notes.append((result.lockedLossless ? CompressError::lockedLossless(name)
                                                    : CompressError::notSmaller(name))
                                 .message());
            }
        } catch (const Error& failure) {
            failedWith(size, failure.message());
        }
    }
    // Each file adds exactly one note, whether reduced or failed, so the first is the whole story
    // of a single file.
    if (request.files.size() == 1)
        estimate.note = notes.value(0);
    return estimate;
}

} // namespace tarnwick::Compressor
