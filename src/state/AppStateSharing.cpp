/*
 * Keeps the sharing settings and the list of shared links, and performs a share. The setters
 * change the state first and then write the matching key to defaults_. A share that yields a link
 * puts it on the clipboard, places it at the head of the history, saves the history and marks the
 * new entry as copied. The mark is taken away later by a coroutine that no caller waits for.
 */
#include "state/AppState.h"

#include "agent/services/DriveLinks.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace tarnwick {

namespace {

QVariantMap variantMap(const QHash<QString, QString>& texts)
{
    QVariantMap map;
    for (auto entry = texts.cbegin(); entry != texts.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    return map;
}

} // namespace

QString AppState::shareFolder(ShareDestination destination) const
{
    // A stored entry wins even if it is an empty string; the names below apply only to a
    // destination that has no entry.
    if (const auto stored = shareFolders_.constFind(destination.rawValue()); stored != shareFolders_.cend())
        return *stored;
    // A folder's name on the user's storage, the same in every language.
    return destination == ShareDestination::s3 ? QString() : QStringLiteral("Tarnwick Transfers");
}

std::optional<QString> AppState::shareRemote(ShareDestination destination) const
{
    // No value means no remote was ever stored for the destination, which differs from a stored
    // empty string.
    if (const auto stored = shareRemotes_.constFind(destination.rawValue()); stored != shareRemotes_.cend())
        return *stored;
    return std::nullopt;
}

void AppState::setShareRemote(const QString& remote, ShareDestination destination)
{
    // The edit is made on a copy that setShareRemotes takes over. The save below reads the member
    // back, so it has to come after the setter or it would write the old map.
    QHash<QString, QString> remotes = shareRemotes_;
    remotes.insert(destination.rawValue(), remote);
    setShareRemotes(remotes);
    defaults_.set(QStringLiteral("shareRemotes"), variantMap(shareRemotes_));
}

void AppState::setShareFolder(const QString& folder, ShareDestination destination)
{
    QHash<QString, QString> folders = shareFolders_;
    folders.insert(destination.rawValue(), folder);
    setShareFolders(folders);
    defaults_.set(QStringLiteral("shareFolders"), variantMap(shareFolders_));
}

void AppState::setShareDestinationShown(ShareDestination destination, bool on)
{
    // An unchanged list ends the method before anything is set or written.
    const QList<ShareDestination> shown = ShareDestination::switched(shareShown_, destination, on);
    if (shown == shareShown_)
        return;
    setShareShown(shown);
    QStringList words;
    for (const ShareDestination each : shown)
        words.append(each.rawValue());
    defaults_.set(QStringLiteral("shareShown"), QVariantList(words.cbegin(), words.cend()));
    // When the destination in use has just been switched off, the first one still shown takes its
    // place. first() needs a list that is not empty, so this relies on switched leaving at least
    // one entry.
    if (!shown.contains(shareDestination_)) {
        setShareDestination(shown.first());
        defaults_.set(QStringLiteral("shareDestination"), shareDestination_.rawValue());
    }
}

void AppState::limitShareHistory(int wanted)
{
    // The limit stays between 1 and 10: a wish for 0 gives 1, a wish for 25 gives 10. The lines
    // below use the clamped member, not the argument.
    setShareHistoryLimit(std::clamp(wanted, 1, 10));
    defaults_.set(QStringLiteral("shareHistoryLimit"), qint64(shareHistoryLimit_));
    // The history runs from newest to oldest, so first() drops the oldest: with 8 entries and a
    // new limit of 3, the three latest stay.
    if (shareHistory_.size() > shareHistoryLimit_) {
        setShareHistory(shareHistory_.first(shareHistoryLimit_));
        SharedItem::saveHistory(shareHistory_, defaults_);
    }
}

void AppState::removeShareHistory(const std::optional<QUuid>& id)
{
    // Without an id the whole history goes. An id that matches nothing leaves the list as it was,
    // which is then saved again.
    QList<SharedItem> history = shareHistory_;
    if (id)
        history.removeIf([&](const SharedItem& item) { return item.id == *id; });
    else
        history.clear();
    setShareHistory(history);
    SharedItem::saveHistory(shareHistory_, defaults_);
}

void AppState::shareSelection(const QList<QUrl>& urls, std::optional<ShareDestination> via)
{
    // A running share blocks only calls that name a destination; a call without one uses the
    // current destination and is stopped here only by an empty selection.
    if (urls.isEmpty() || (isSharing_ && via)) {
        systemBeep();
        return;
    }
    const ShareDestination destination = via.value_or(shareDestination_);
    // The desktop's sync clients keep their folders in the home folder.
    const std::optional<QString> link = destination == ShareDestination::googleDrive
                                            ? Agent::driveLink(urls, fileURL(QDir::homePath()))
                                            : std::nullopt;
    // This covers both a destination other than Google Drive and files for which no Drive link was
    // found. Clipboard and history are still untouched at this point.
    if (!link) {
        showNotice({QUuid::createUuid(), localized(QStringLiteral("Share")),
                    localized(QStringLiteral("Sending files to %1 isn’t available yet; nothing was sent."))
                        .arg(destination.title()),
                    std::nullopt, true},
                   kShareNoticeSeconds);
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(*link);
    SharedItem item{QUuid::createUuid(), lastPathComponent(urls.first()), *link, clock_->date(),
                    QStringLiteral("Drive"), QStringList{standardizedPath(urls.first())}};
    // The new item counts toward the limit: at a limit of 3, at most two earlier ones follow.
    // Earlier entries with the same link are left out, so sharing a file again moves it to the top
    // instead of listing it twice.
    QList<SharedItem> history{item};
    for (const SharedItem& earlier : std::as_const(shareHistory_)) {
        if (earlier.link != item.link && history.size() < shareHistoryLimit_)
            history.append(earlier);
    }
    setShareHistory(history);
    SharedItem::saveHistory(shareHistory_, defaults_);
    setShareError(std::nullopt);
    markShareCopied(item.id);
}

void AppState::markShareCopied(const QUuid& id)
{
    setCopiedShareID(id);
    // Runs by itself; the pointer is how it learns the state is gone.
    clearCopiedMark(QPointer<AppState>(this), id, clock_);
}

// The arguments are held by value because the coroutine goes on after its caller has returned; the
// shared pointer keeps the clock alive through the sleep.
QCoro::Task<> AppState::clearCopiedMark(QPointer<AppState> state, QUuid id, std::shared_ptr<Clock> clock)
{
    QCoro::Task<> sleeping =
        clock->sleep(std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(kCopiedMarkSeconds)));
    co_await sleeping;
    // The id is compared because another link may have been copied during the sleep; its newer
    // mark must not be cleared by the older timer.
    if (state && state->copiedShareID_ == id)
        state->setCopiedShareID(std::nullopt);
}

} // namespace tarnwick
