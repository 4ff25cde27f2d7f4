// The colour tags of the selection and the shelf's pockets: small commands
// that answer a refusal with the alert sound and do their file work on a
// pool thread, as a network volume may keep an attribute or a copy waiting.

#include "state/AppState.h"

#include "core/files/FinderTags.h"
#include "core/panes/PaneModel.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace tarnwick {
namespace {

// The paths are copied out before the work goes to the pool, so the pool's lambdas need not touch
// the tab.
QStringList selectedPaths(const TabModel& tab)
{
    QStringList paths;
    for (const QUrl& url : tab.selectedURLs())
        paths.append(localPath(url));
    return paths;
}

// How long the notice of items a pocket skipped stays.
constexpr double kSkippedSeconds = 6;

} // namespace

QCoro::Task<> AppState::toggleTag(QString tag)
{
    const QStringList paths = selectedPaths(*pane(activeSide_).activeTab());
    if (paths.isEmpty()) {
        systemBeep();
        co_return;
    }
    // The state may be destroyed while the pool works, so the members are used after the wait only
    // if this pointer is still set.
    const QPointer<AppState> self(this);
    QFuture<void> tagging = QtConcurrent::run(&workPool(), [tag, paths] {
        // The tag is removed only when every file has it. With two of three files tagged, the
        // first toggle tags all three and the second removes it from all three.
        if (std::ranges::any_of(paths, [&](const QString& path) { return !finderTags(path).contains(tag); }))
            addFinderTag(tag, paths);
        else
            removeFinderTag(tag, paths);
    });
    co_await tagging;
    if (self)
        refreshAll();
}

QCoro::Task<> AppState::clearTags()
{
    // With nothing selected the loop has no work, and only the refresh follows.
    const QStringList paths = selectedPaths(*pane(activeSide_).activeTab());
    const QPointer<AppState> self(this);
    QFuture<void> clearing = QtConcurrent::run(&workPool(), [paths] {
        for (const QString& path : paths)
            setFinderTags({}, path);
    });
    co_await clearing;
    if (self)
        refreshAll();
}

void AppState::showPocketSkipped(int skipped)
{
    // Callers can pass their count unchecked: zero shows nothing, 1 has its own sentence, and from
    // 2 on the number is filled in.
    if (skipped <= 0)
        return;
    AppNotice notice;
    notice.title = localized(QStringLiteral("Pocket"));
    notice.text = skipped == 1 ? localized(QStringLiteral("1 item couldn’t be copied."))
                               : localizedNumbers(QStringLiteral("%lld items couldn’t be copied."), {skipped});
    notice.failed = true;
    showNotice(notice, kSkippedSeconds);
}

QCoro::Task<std::optional<ShelfStore::Unloaded>> AppState::unloadPocket(int pocket, bool move,
                                                                         std::optional<QList<FileItem>> only)
{
    // The target is the plain folder of the active tab; without one nothing is transferred, and
    // the caller gets no value rather than an empty result.
    const std::optional<QUrl> folder = pane(activeSide_).activeTab()->plainFolderURL();
    if (!folder) {
        systemBeep();
        co_return std::nullopt;
    }
    const QPointer<AppState> self(this);
    // A given list replaces the pocket's contents. Otherwise pocket must be a valid index into
    // slots(), as the brackets do not check it. The items are copied here, so later changes to the
    // shelf do not reach the running transfer.
    const QList<FileItem> items = only.value_or(shelf().slots()[size_t(pocket)]);
    QFuture<ShelfStore::Unloaded> unloading =
        QtConcurrent::run(&workPool(), [items, destination = *folder, move] { return ShelfStore::transferItems(items, destination, move); });
    const ShelfStore::Unloaded unloaded = co_await unloading;
    // The files have already been transferred by now, so the result is returned even when there is
    // no shelf left to record it in.
    if (!self)
        co_return unloaded;
    shelf().recordUnload(unloaded, move);
    refreshAll();
    showPocketSkipped(unloaded.skipped);
    co_return unloaded;
}

} // namespace tarnwick
