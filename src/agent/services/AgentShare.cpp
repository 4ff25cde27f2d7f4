/*
 * Answers two requests about files as coroutines: passing them to the share shelf, and gathering
 * LucidLink's links for them. The first never suspends, since it only starts the transfer and
 * words the reply. The second suspends twice, for the mount table and then for the client, which
 * is given that table.
 */
#include "agent/services/AgentShare.h"

#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/lucidlink/LucidLink.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<StepResult<QString>> share(QList<QUrl> files, std::optional<ShareDestination> via, ShelfLookup shelf)
{
    // Read once, so the checks and the call below see the same snapshot; an empty lookup counts as
    // no shelf.
    const std::optional<ShareShelf> now = shelf ? shelf() : std::nullopt;
    if (!now)
        co_return StepResult<QString>::failed(localized(u"Sharing isn't available here."_s));
    if (files.isEmpty())
        co_return StepResult<QString>::failed(localized(u"Nothing to send — the files aren't there any more."_s));
    if (now->sharing)
        co_return StepResult<QString>::failed(
            localized(u"The share shelf is still sending something — try again when it's done."_s));
    const ShareDestination destination = via.value_or(now->destination);
    now->share(files, destination);
    const QString object = files.size() == 1 ? localized(u"“%1”"_s).arg(displayName(files.first()))
                                             : counted(files.size(), u"item"_s);
    co_return StepResult<QString>::ok(
        localized(u"Sending %1 via %2 — the link is copied when it's ready (see the share shelf)."_s)
            .arg(object, destination.title()));
}

QCoro::Task<QHash<QUrl, QString>> lucidLinks(QList<QUrl> files, MountTableReader mounts)
{
    // /proc/self/mountinfo can stall behind a hung network mount.
    auto reading = QtConcurrent::run(&workPool(), std::move(mounts));
    const QList<MountEntry> table = co_await reading;
    // The table is a local of the coroutine, so it lives until the awaited request has finished.
    auto asking = LucidLink::links(std::move(files), table);
    co_return co_await asking;
}

} // namespace tarnwick::Agent
