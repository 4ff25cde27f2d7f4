// Renaming in place and in batches, and the undo of the last rename.

#include "state/rename/RenameCommands.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveBrowser.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "files/rename/BatchRename.h"
#include "files/rename/RenameRule.h"
#include "files/rename/SingleRename.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "state/servers/Servers.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace tarnwick {
namespace {

// Searches only the rows the tab displays, so a URL without a row there gives none. The item is
// returned as a copy, which stays valid when the rows change.
std::optional<FileItem> listedItem(const TabModel& tab, const QUrl& url)
{
    const DisplayRows& items = tab.displayItems();
    const auto found = std::ranges::find(items, url, &FileItem::url);
    return found == items.end() ? std::nullopt : std::optional<FileItem>(*found);
}

// Judges the folder the tab shows, not the items to be renamed.
bool isInsideArchive(const TabModel& tab)
{
    return ArchiveBrowser::split(tab.url()).has_value();
}

// Takes any URL: beginRename asks about the tab's folder, commitRename about the item itself.
bool isOnServer(const QUrl& url)
{
    return ServerBrowser::serverLocation(url).has_value();
}

QString itemCount(qint64 count)
{
    return countPhrase(count, QStringLiteral("item"), QStringLiteral("items"));
}

// The notice button that undoes the last rename; it does nothing once the
// state is gone.
AppNotice::Action undoAction(AppState& state)
{
    // The button looks the rename up only when pressed, so it undoes whatever is the last rename
    // by then, which need not be the one its notice told of.
    return {localized(QStringLiteral("Undo")), [state = QPointer<AppState>(&state)] {
                if (state)
                    state->renaming().undoLastRename();
            }};
}

} // namespace

RenameCommands::RenameCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void RenameCommands::beginRename(const std::optional<QList<QUrl>>& urls)
{
    // The active tab is used even when the caller names the URLs; these replace only the selection
    // as the source.
    TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    const QList<QUrl> chosen = urls ? *urls : tab.selectedURLs().values();
    // One item behind a server passes, since commitRename can hand a single item to the server
    // actions; two or more would need the batch sheet, which is refused there.
    if (isInsideArchive(tab) || chosen.isEmpty() || (isOnServer(tab.url()) && chosen.size() > 1)) {
        systemBeep();
        return;
    }
    if (chosen.size() == 1) {
        // The inline editor sits in a row, so a single URL that is not listed goes on to the batch
        // sheet below.
        if (const std::optional<FileItem> item = listedItem(tab, chosen.first()); item && !item->isParentLink) {
            tab.setSelection({item->url});
            // The name on disk, not the name shown: a draft committed
            // unchanged must lead to the same bytes.
            tab.setRenameDraft(lastPathComponent(item->url));
            // Marks the row as being edited, with its draft already in place. commitRename later
            // reads both back from the tab.
            tab.setRenaming(item->url);
            return;
        }
    }
    // Going through a set folds a URL given twice into one selected row.
    tab.setSelection(QSet<QUrl>(chosen.begin(), chosen.end()));
    state_.setSheet(SheetKind::batchRename);
}

void RenameCommands::commitRename(TabModel& tab)
{
    // The URL is copied out, as the tab's own value is cleared below. A second commit of the same
    // edit finds none and returns, so the item is renamed once.
    const std::optional<QUrl> item = tab.renaming();
    if (!item)
        return;
    // Taken before the draft is cleared. The editor closes ahead of the rename, so it is closed on
    // each path below, failure included.
    const QString draft = tab.renameDraft();
    tab.setRenaming(std::nullopt);
    tab.setRenameDraft(QString());

    // The server actions take over here: this function then records no last rename, journals
    // nothing and does not reload the tab.
    if (isOnServer(*item)) {
        state_.servers().serverActions().rename(state_, *item, draft);
        return;
    }
    const SingleRename::Result result = SingleRename::rename(*item, draft);
    if (const auto* problem = std::get_if<SingleRename::Problem>(&result)) {
        systemBeep();
        AppNotice notice;
        notice.title = localized(QStringLiteral("Rename"));
        notice.text = problem->message();
        notice.failed = true;
        state_.showNotice(notice, kRenameSeconds);
        return;
    }
    const QUrl renamed = std::get<QUrl>(result);
    // A draft equal to the old name, such as "a.txt" for "a.txt", changes nothing. Going on would
    // replace the last rename with a record that has nothing to undo.
    if (renamed == *item)
        return;
    const QList<RenameRecord> records{{*item, renamed}};
    state_.setLastRename(records);
    journalRenames(records, state_.journal());
    tab.reload();
    // The row with the new name exists only once the folder has been listed again, so the
    // selection is requested by name and waits for the listing.
    tab.selectWhenLoaded(lastPathComponent(renamed));
}

void RenameCommands::applyBatchRename(const QList<FileItem>& items, const RenameRule& rule)
{
    const AppliedRenames applied = performBatchRename(items, rule, state_.journal());
    // Stored even when empty: after a batch that renamed nothing, undo beeps instead of reaching
    // back to an older rename.
    state_.setLastRename(applied.records);
    state_.refreshAll();
    if (!applied.stranded.isEmpty() || !applied.refused.isEmpty()) {
        // Failures take the place of the success notice. With three items renamed and two refused,
        // the notice names the two and its Undo takes back the three.
        showRenameFailures(applied, !applied.records.isEmpty());
        return;
    }
    if (applied.records.isEmpty())
        return;

    // Counts the distinct folders of the renamed items: records in /a, /a and /b give two and the
    // text "in 2 folders", while a single folder is shown by its name.
    QSet<QString> folders;
    for (const RenameRecord& record : applied.records)
        folders.insert(parentPath(record.to));
    AppNotice notice;
    notice.title = localized(QStringLiteral("Renamed %1")).arg(itemCount(applied.records.size()));
    notice.text = folders.size() == 1
        ? displayName(fileURL(parentPath(applied.records.first().to)))
        : localizedNumbers(QStringLiteral("in %lld folders"), {qint64(folders.size())});
    notice.action = undoAction(state_);
    state_.showNotice(notice, kRenameSeconds);
}

void RenameCommands::undoLastRename()
{
    if (state_.lastRename().isEmpty()) {
        systemBeep();
        return;
    }
    // Counted before the last rename is cleared below, as the notice compares it with the number
    // restored.
    const qint64 total = state_.lastRename().size();
    const AppliedRenames back = undoBatchRename(state_.lastRename());
    const qint64 restored = back.records.size();
    // Cleared whatever the outcome, so each rename can be undone once; a second undo beeps.
    state_.setLastRename({});
    state_.refreshAll();
    if (!back.stranded.isEmpty() || !back.refused.isEmpty()) {
        // No Undo here: the last rename is already empty, and the button would only beep.
        showRenameFailures(back, false);
        return;
    }
    AppNotice notice;
    notice.title = localized(QStringLiteral("Rename undone"));
    // With five renamed and three restored, the notice tells of three items with their old names
    // and two moved or renamed since.
    notice.text = restored < total
        ? localized(QStringLiteral("%1 got the old name back · %2 were moved or renamed since"))
              .arg(itemCount(restored))
              .arg(total - restored)
        : localized(QStringLiteral("%1 got the old name back")).arg(itemCount(restored));
    state_.showNotice(notice, kRenameSeconds);
}

void RenameCommands::showRenameFailures(const AppliedRenames& applied, bool undoable)
{
    QStringList lines;
    // The refusal carries only the item and the name it was to get; the reason is worked out again
    // from that name.
    for (const auto& [item, name] : applied.refused) {
        lines.append(localized(QStringLiteral("“%1” keeps its name: the new name can't be used (%2)."))
                         .arg(displayName(item), nameFaultReason(nameFault(name))));
    }
    // A stranded URL is where the item is now, so both its present name and its folder are told
    // for the user to find it.
    for (const QUrl& url : applied.stranded) {
        lines.append(localized(QStringLiteral("An item could be neither renamed nor moved back and is now hidden "
                                              "as “%1” in “%2”."))
                         .arg(displayName(url), displayText(nativePath(parentPath(url)))));
    }
    AppNotice notice;
    notice.title = localized(QStringLiteral("Rename"));
    notice.text = lines.join(u'\n');
    notice.failed = true;
    if (undoable) {
        notice.action = undoAction(state_);
    }
    state_.showNotice(notice, kRenameSeconds);
}

} // namespace tarnwick
