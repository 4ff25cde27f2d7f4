/*
 * Finds files by tag in two layers. findTaggedFiles walks the scopes on the calling thread,
 * checking the tag attribute of each file it is handed, and sorts the matches. searchTag runs that
 * on the work pool while a timer on its own thread may set the shared cancel flag, which the walk
 * polls.
 */
#include "core/listing/TagSearch.h"

#include "core/files/FinderTags.h"
#include "platform/files/AttributeWalk.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <memory>

namespace tarnwick {

namespace {

struct Found {
    QString name;
    QByteArray path;
};

} // namespace

QList<QUrl> findTaggedFiles(const QString& tag, const QList<QUrl>& scopes, const CancelFlag& stop)
{
    std::vector<Found> found;
    const auto holdsTag = [&](const QByteArray& path, QByteArrayView value) {
        const std::optional<QString> stored = xattrText(value);
        if (stored && finderTagsInValue(*stored).contains(tag))
            found.push_back({pathText(path.sliced(path.lastIndexOf('/') + 1)), path});
    };
    for (const QUrl& scope : scopes)
        walkFileAttributes(nativePath(scope), kUserTagsAttribute, holdsTag, [&] { return stop.isCancelled(); });

    // Files of the same name in different folders are ordered by path, so the result does not
    // depend on the order of the walk.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const int byName = QString::compare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.path < b.path;
    });
    QList<QUrl> urls;
    urls.reserve(qsizetype(found.size()));
    for (const Found& file : found)
        urls.append(fileURL(file.path));
    return urls;
}

// The parameters are taken by value because the coroutine outlives the caller's call once it
// suspends.
QCoro::Task<TagSearchResult> searchTag(QString tag, QList<QUrl> scopes, std::chrono::milliseconds deadline)
{
    // Shared by the timer and the worker, so the flag lives as long as either needs it.
    const auto stop = std::make_shared<CancelFlag>();
    QTimer timeLimit;
    timeLimit.setSingleShot(true);
    QObject::connect(&timeLimit, &QTimer::timeout, [stop] { stop->cancel(); });
    timeLimit.start(deadline);
    // Named for g++ 12 (docs/platform.md, Threads).
    QFuture<QList<QUrl>> searching =
        QtConcurrent::run(&workPool(), [tag, scopes, stop] { return findTaggedFiles(tag, scopes, *stop); });
    QList<QUrl> urls = co_await searching;
    // A cancelled search still returns its partial list; only the flag tells it from a full one.
    co_return TagSearchResult{std::move(urls), !stop->isCancelled()};
}

} // namespace tarnwick
