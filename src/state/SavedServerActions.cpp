/*
 * Carries out file actions on servers and brings the open tabs up to date afterwards. Opening,
 * downloading and uploading are passed on to free functions; deleting, moving, renaming and making
 * folders are coroutines here with a common course: check the input, copy what is needed, await
 * the server work through onServer, check that the state still exists, then report a failure or
 * reload the tabs concerned. The public void methods start such a coroutine and drop its task, so
 * their callers learn the result only from what the state shows.
 */
#include "state/SavedServerActions.h"

#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/fileops/ConfirmationQuestion.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "remote/servers/ServerFileOperations.h"
#include "state/AppState.h"
#include "state/ServerWork.h"

#include <QPointer>

#include <functional>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace tarnwick {
namespace {

// The item's folder: the URL without its last component.
QUrl parentFolder(const QUrl& url)
{
    return fileURL(parentPath(url));
}

// Both sides are standardized first, so different spellings of one folder still match a tab.
bool sameFolder(const QUrl& a, const QUrl& b)
{
    return standardizedFileURL(a) == standardizedFileURL(b);
}

// A name the user typed, without the spaces around it; none when nothing is
// left or it holds "/" (with a beep).
std::optional<QString> typedName(const QString& name)
{
    // " notes " gives "notes"; "a/b" is refused because the slash would make it a path instead of
    // one name.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'/')) {
        systemBeep();
        return std::nullopt;
    }
    return trimmed;
}

} // namespace

SavedServerActions::SavedServerActions(ServerBrowser::Connect connect)
    : connect_(std::move(connect)), unavailable_(ServerActions::unavailable())
{
}

SavedServerActions::~SavedServerActions() = default;

QCoro::Task<> SavedServerActions::open(AppState& state, QList<FileItem> rows, QPointer<TabModel> tab,
                                       bool singleImage)
{
    return openOnServer(state, std::move(rows), std::move(tab), singleImage);
}

QCoro::Task<bool> SavedServerActions::downloadFiles(AppState& state, QList<QUrl> files, QUrl folder)
{
    return downloadFromServer(state, std::move(files), std::move(folder));
}

QCoro::Task<std::optional<QList<QUrl>>> SavedServerActions::downloadFolders(AppState& state, QList<QUrl> folders)
{
    return fetchFromServer(state, std::move(folders));
}

QCoro::Task<> SavedServerActions::upload(AppState& state, QList<QUrl> files, QUrl folder)
{
    return uploadToServer(state, std::move(files), std::move(folder));
}

void SavedServerActions::move(AppState& state, const QList<QUrl>& items, const QUrl& folder)
{
    moveOnServer(state, items, folder);
}

void SavedServerActions::remove(AppState& state, const QList<QUrl>& items)
{
    deleteOnServer(state, items);
}

void SavedServerActions::rename(AppState& state, const QUrl& item, const QString& name)
{
    renameOnServer(state, item, name);
}

void SavedServerActions::makeFolder(AppState& state, const QUrl& folder, const QString& name)
{
    newFolderOnServer(state, folder, name);
}

// Handled by the fallback actions created in the constructor, not by the connection in `connect_`.
void SavedServerActions::disconnect(AppState& state, const QUrl& serverFile)
{
    unavailable_->disconnect(state, serverFile);
}

// Hides the free function of the same name inside this class, which is why the delete question
// calls tarnwick::displayName for an item's own name. A URL that is on no server gets the generic
// wording.
QString SavedServerActions::displayName(const QUrl& url)
{
    const std::optional<ServerBrowser::Location> location = ServerBrowser::serverLocation(url);
    return location ? ServerBrowser::serverName(location->server) : QStringLiteral("the server");
}

// Takes the items by value because remove() returns at the first suspension, and the caller's list
// may be gone by the time the work resumes.
QCoro::Task<> SavedServerActions::deleteOnServer(AppState& state, QList<QUrl> items)
{
    // Items that are on no server, or whose path on the server is empty, are dropped, so a server
    // as a whole is never passed on for deletion. When nothing is left there is a beep and no
    // question.
    QList<QUrl> kept;
    for (const QUrl& item : std::as_const(items)) {
        const std::optional<ServerBrowser::Location> location = ServerBrowser::serverLocation(item);
        if (location && !location->path.isEmpty())
            kept.append(item);
    }
    if (kept.isEmpty()) {
        systemBeep();
        co_return;
    }
    // The first kept item stands for the batch: its server is named in the question, the progress
    // and a failure, and its parent is the folder reloaded at the end.
    const QString server = displayName(kept.first());
    FileOps::ConfirmationQuestion question;
    question.message = kept.size() == 1
        ? QStringLiteral("Delete “") + tarnwick::displayName(kept.first()) + QStringLiteral("” from ") + server
            + u'?'
        : QStringLiteral("Delete ") + QString::number(kept.size()) + QStringLiteral(" items from ") + server + u'?';
    question.informativeText = QStringLiteral("The server has no Trash — this can’t be undone.");
    question.confirmTitle = QStringLiteral("Delete");
    // Return alone should not confirm a deletion that cannot be undone.
    question.cancelIsDefault = true;
    // `state` is only a reference, so after each await it may be used only once this pointer has
    // been found non-null. The actions object itself is not touched again after the question.
    const QPointer<AppState> self(&state);
    // Kept before the question: the actions may be replaced while it is up.
    const ServerBrowser::Connect connect = connect_;
    auto asking = state.prompter().ask(question);
    const bool confirmed = co_await asking;
    if (!self || !confirmed)
        co_return;

    const QUrl parent = parentFolder(kept.first());
    OperationProgress* const progress = &state.progress();
    progress->start(localized(QStringLiteral("Deleting from %1")).arg(server));
    auto deleting = onServer([kept, connect] { ServerBrowser::remove(kept, connect); });
    const std::optional<ServerFailure> failure = co_await deleting;
    if (!self)
        co_return;
    // Ended before the failure is looked at, so the progress does not keep running on either
    // outcome.
    progress->finish();
    if (failure)
        showServerFailure(state, "Delete from %1", server, failure->text);
    // The selection is cleared and the folder reloaded after a failure too, so the listing is read
    // afresh from the server whatever the deletion managed.
    if (TabModel* const tab = state.pane(state.activeSide()).activeTab())
        tab->setSelection({});
    reloadTabs(state, parent, {});
}

QCoro::Task<> SavedServerActions::moveOnServer(AppState& state, QList<QUrl> items, QUrl folder)
{
    const QString server = displayName(folder);
    // Each parent is noted once. Moving /a/x and /a/y to /b gives the one source folder /a and the
    // names x and y, which are selected in /b afterwards.
    QList<QUrl> sourceFolders;
    QStringList names;
    for (const QUrl& item : std::as_const(items)) {
        const QUrl parent = parentFolder(item);
        if (!sourceFolders.contains(parent))
            sourceFolders.append(parent);
        names.append(lastPathComponent(item));
    }
    const QPointer<AppState> self(&state);
    const ServerBrowser::Connect connect = connect_;
    auto moving = onServer([items, folder, connect] { ServerBrowser::move(items, folder, connect); });
    const std::optional<ServerFailure> failure = co_await moving;
    if (!self)
        co_return;
    // A failure does not end the method: the tabs on both sides are still reloaded, unlike after a
    // failed rename or new folder.
    if (failure)
        showServerFailure(state, "Move on %1", server, failure->text);
    for (TabModel* tab : state.allTabs()) {
        const bool showsSource = std::any_of(sourceFolders.begin(), sourceFolders.end(),
                                             [&](const QUrl& source) { return sameFolder(tab->url(), source); });
        // Tabs on the target folder are skipped because reloadTabs reloads them below and selects
        // the moved names; without the test they would be reloaded twice when the target is also a
        // source.
        if (showsSource && !sameFolder(tab->url(), folder))
            tab->reload();
    }
    reloadTabs(state, folder, names);
}

QCoro::Task<> SavedServerActions::renameOnServer(AppState& state, QUrl item, QString name)
{
    const std::optional<QString> trimmed = typedName(name);
    // An unchanged name ends quietly without going to the server: " a.txt " typed for a.txt trims
    // to the same name. A refused name has already beeped in typedName.
    if (!trimmed || *trimmed == lastPathComponent(item))
        co_return;
    const QString server = displayName(item);
    const QPointer<AppState> self(&state);
    const ServerBrowser::Connect connect = connect_;
    const QString newName = *trimmed;
    auto renaming = onServer([item, newName, connect] { ServerBrowser::rename(item, newName, connect); });
    const std::optional<ServerFailure> failure = co_await renaming;
    if (!self)
        co_return;
    if (failure) {
        systemBeep();
        showServerFailure(state, "Rename on %1", server, failure->text);
        co_return;
    }
    // The item keeps its parent, so only tabs on that folder are reloaded, with the new name
    // selected.
    reloadTabs(state, parentFolder(item), {newName});
}

QCoro::Task<> SavedServerActions::newFolderOnServer(AppState& state, QUrl folder, QString name)
{
    const std::optional<QString> trimmed = typedName(name);
    if (!trimmed)
        co_return;
    const QString server = displayName(folder);
    const QPointer<AppState> self(&state);
    const ServerBrowser::Connect connect = connect_;
    // Copied out of the optional so the work can capture it by value and does not depend on this
    // frame's locals.
    const QString newName = *trimmed;
    auto making = onServer([folder, newName, connect] { ServerBrowser::makeFolder(folder, newName, connect); });
    const std::optional<ServerFailure> failure = co_await making;
    if (!self)
        co_return;
    if (failure) {
        showServerFailure(state, "New folder on %1", server, failure->text);
        co_return;
    }
    reloadTabs(state, folder, {newName});
}

// Reloads every tab that shows `folder`, not just the active one. An empty `names` reloads without
// asking for a selection.
void reloadTabs(AppState& state, const QUrl& folder, const QStringList& names)
{
    for (TabModel* tab : state.allTabs()) {
        if (!sameFolder(tab->url(), folder))
            continue;
        tab->reload();
        // Asked for once the reload is under way: before it, the names would
        // be matched against the old listing, and an item that just arrived
        // would be left unselected.
        if (!names.isEmpty())
            tab->selectNamesWhenListed(QSet<QString>(names.begin(), names.end()));
    }
}

// Each pair is the item's original place, then where it was set aside. The result of the rename is
// not looked at: when the name is taken again or the rename fails otherwise, the set-aside file
// stays where it is and the loop goes on to the next pair.
void restoreSetAside(const QList<std::pair<QUrl, QUrl>>& pairs)
{
    for (const auto& [item, setAside] : pairs) {
        const QByteArray place = nativePath(item);
        // The name takes the item back only while it is still free, so
        // nothing that arrived there since is replaced.
        ::renameat2(AT_FDCWD, nativePath(setAside).constData(), AT_FDCWD, place.constData(), RENAME_NOREPLACE);
    }
}

} // namespace tarnwick
