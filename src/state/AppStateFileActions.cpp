// Shredding, a new text file, duplicates, the hidden flag, editing, ejecting
// and the view mode.

#include "state/AppState.h"

#include "actions/archives/ArchiveEngines.h"
#include "core/fileops/FileOpsHidden.h"
#include "core/fileops/FileOpsNewItems.h"
#include "core/fileops/FileOpsShred.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "platform/PosixError.h"
#include "platform/desktop/DefaultApplication.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/VolumeEject.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/threads/WorkPool.h"
#include "remote/mounts/GioMounter.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>

namespace tarnwick {
namespace {

FileOps::ConfirmationQuestion shredQuestion(qsizetype count)
{
    // The warning names what Linux users meet: SSDs and copy-on-write file
    // systems keep copies that no overwrite from here reaches.
    return {.message = localizedNumbers(QStringLiteral("Shred %lld item(s)?"), {count}),
            .informativeText = localized(QStringLiteral(
                "Contents will be overwritten with random data in 3 passes, then deleted.\n"
                "Note: on SSDs and copy-on-write file systems such as Btrfs (wear levelling, snapshots) "
                "overwriting does NOT guarantee the data is unrecoverable. Use full-disk encryption (LUKS) "
                "for real protection.")),
            .confirmTitle = localized("Shred"),
            .critical = true};
}

} // namespace

// Asks first, then shreds. The state may be destroyed during either wait, so self is checked after
// each one before any member is touched.
QCoro::Task<> AppState::shredSelection()
{
    const QList<QUrl> urls = selectionOutsideArchive();
    if (urls.isEmpty())
        co_return;
    const QPointer<AppState> self(this);
    QCoro::Task<bool> asking = prompter().ask(shredQuestion(urls.size()));
    const bool confirmed = co_await asking;
    if (!self || !confirmed)
        co_return;
    // The question's text spells out 3 passes itself, so a change to kShredPasses needs that text
    // changed as well.
    QCoro::Task<FileOps::FailureList> shredding = FileOps::shred(urls, kShredPasses, progress());
    const FileOps::FailureList failures = co_await shredding;
    if (!self)
        co_return;
    // Comes before the failure check because some items may be gone even when others failed.
    refreshAll();
    if (failures.isEmpty())
        co_return;
    QStringList lines;
    for (const FileOps::ItemFailure& failure : failures)
        lines.append(displayName(failure.url) + QStringLiteral(": ") + failure.message);
    showNotice(AppNotice{.title = failures.size() == 1 ? localized("Couldn’t shred")
                                                       : localized("Couldn’t shred %1 items").arg(failures.size()),
                         .text = lines.join(QLatin1Char('\n')),
                         .action = std::nullopt,
                         .failed = true},
               kRemovalNoticeSeconds);
}

void AppState::newServerFolder(const QUrl& folder, const QString& name)
{
    const QString trimmed = name.trimmed();
    // A slash would turn the name into a path, so "a/b" is refused with a beep, while " docs " has
    // already been trimmed to "docs".
    if (trimmed.isEmpty() || trimmed.contains(u'/')) {
        systemBeep();
        return;
    }
    serverActions().makeFolder(*this, folder, trimmed);
}

void AppState::newTextFile()
{
    TabModel& tab = *pane(activeSide_).activeTab();
    const std::optional<QUrl> folder = tab.plainFolderURL();
    if (!folder) {
        systemBeep();
        return;
    }
    const std::optional<QUrl> made = FileOps::newTextFile(QStringLiteral("untitled"), *folder);
    if (!made)
        return;
    tab.refresh();
    // The name is read from the returned URL, so the selection is right even if the file was not
    // created as plain "untitled".
    tab.selectWhenLoaded(lastPathComponent(*made));
}

// The list is taken by value and copied again into the worker's lambda, so neither depends on the
// caller's list. journal() is called here, before the work is queued, which keeps the worker from
// using this object to reach it.
QCoro::Task<> AppState::duplicate(QList<QUrl> urls)
{
    const QPointer<AppState> self(this);
    // The journal entry is queued to the main thread by the copy itself.
    QFuture<void> copying = QtConcurrent::run(&workPool(), [urls, &journal = journal()] { FileOps::duplicate(urls, journal); });
    co_await copying;
    if (self)
        refreshAll();
}

QCoro::Task<> AppState::toggleHidden(QList<QUrl> urls)
{
    const QPointer<AppState> self(this);
    QFuture<void> flipping = QtConcurrent::run(&workPool(), [urls] { FileOps::toggleHidden(urls); });
    co_await flipping;
    if (self)
        refreshAll();
}

QCoro::Task<> AppState::editSelection()
{
    QList<QUrl> files;
    for (const FileItem& item : pane(activeSide_).activeTab()->selectedItems()) {
        // A package is a directory on disk but counts as a file here. Plain folders are dropped,
        // and a selection of nothing else ends in the beep.
        if (!item.isDirectory || item.isPackage)
            files.append(item.url);
    }
    if (files.isEmpty()) {
        systemBeep();
        co_return;
    }
    QFuture<std::optional<QUrl>> asking =
        QtConcurrent::run(&workPool(), [] { return DefaultApplication::forType(QStringLiteral("text/plain")); });
    const std::optional<QUrl> editor = co_await asking;
    // No member is used after the wait, so no guard is needed here. Without a default application
    // for plain text, each file is opened through Workspace::open instead.
    for (const QUrl& file : files) {
        if (editor)
            Workspace::openWith(*editor, {file});
        else
            Workspace::open(file);
    }
}

QCoro::Task<> AppState::eject(QUrl volume)
{
    // Normalized in the same way as the share URLs below, so that a trailing slash or a ".."
    // segment cannot make equal paths differ.
    const QString path = localPath(volume.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash));
    // The tabs leave first, so none holds the volume busy; they stay home
    // even when the eject then fails.
    moveTabsHome(path, false);
    const QPointer<AppState> self(this);
    const auto share = std::ranges::find_if(networkShares_, [&](const NetworkShares::Share& each) {
        return localPath(each.url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash)) == path;
    });
    // The order of the branches decides who disconnects the volume: server files first, then known
    // network shares, and udisksctl for whatever is left.
    if (ServerBrowser::isServerFile(volume)) {
        serverActions().disconnect(*this, volume);
    } else if (share != networkShares_.cend()) {
        // A share GIO mounted goes the way it came, through GIO.
        const QString title = share->title;
        const auto unmount = [path] { return GioMounter().unmount(path); };
        // The title was copied beforehand because networkShares_ may change during this wait,
        // which would leave the share iterator dangling.
        const int failure = co_await onWorkPool(unmount);
        if (!self)
            co_return;
        // 0 means success. Any other value is an error number that errorReason turns into text.
        if (failure != 0)
            setAlertText(localized(QStringLiteral("Could not eject %1: %2")).arg(title, errorReason(failure)));
    } else {
        QFuture<std::optional<QString>> ejecting = QtConcurrent::run(&workPool(), [path]() -> std::optional<QString> {
            const std::optional<QString> udisksctl = ArchiveEngines::find(QStringLiteral("udisksctl"));
            try {
                VolumeEject::eject(path, udisksctl.value_or(QStringLiteral("/usr/bin/udisksctl")));
            } catch (const VolumeEject::EjectError& failure) {
                return failure.message();
            }
            return std::nullopt;
        });
        const std::optional<QString> failure = co_await ejecting;
        if (!self)
            co_return;
        if (failure)
            setAlertText(*failure);
    }
    // Runs after a failed eject as well as a successful one, so the lists show what is really
    // still mounted.
    refreshVolumes();
}

// Preview takes a single pane, so entering it saves whether two were shown and leaving it restores
// that. With two panes open, entering stores true and switches to one, and leaving brings both
// back. Going from preview to preview enters neither branch, as that would overwrite the stored
// true with false.
void AppState::setViewMode(ViewMode mode, PaneModel& pane, PaneSide side)
{
    const bool wasPreview = pane.viewMode() == ViewMode::preview;
    const bool isPreview = mode == ViewMode::preview;
    if (isPreview && !wasPreview) {
        // Must come before setDualPane(false), which would otherwise change the value being
        // remembered.
        setPaneCountBeforePreview(dualPane_);
        setDualPane(false);
    } else if (wasPreview && !isPreview) {
        setDualPane(paneCountBeforePreview_);
    }
    pane.setViewMode(mode);
    setActiveSide(side);
    save();
}

} // namespace tarnwick
