// Select all, invert, the pattern rule, folder sizes, the space bar, Quick
// Look, Play Sequence and Compare Files.

#include "state/selection/SelectionCommands.h"

#include "state/AppState.h"

#include "actions/shell/CommandSession.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/files/FileItem.h"
#include "core/jobs/OperationProgress.h"
#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"
#include "core/panes/ViewMode.h"
#include "core/theme/Appearance.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "search/files/FileSearchRunner.h"
#include "state/InsertingURLs.h"
#include "state/SavedFolders.h"
#include "state/opening/ViewHandlers.h"
#include "state/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <chrono>
#include <utility>

#include "core/panes/PaneModel.h"
#include "platform/sound/SystemBeep.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Goes by the extension alone, compared exactly, case included, with lower-case names without the
// dot.
bool isFrame(const FileItem& item)
{
    static const QStringList extensions{"exr", "sxr", "png", "jpg",  "jpeg", "tif",  "tiff", "hdr",
                                        "psd", "tga", "bmp", "gif",  "heic", "webp", "dpx",  "cin"};
    return extensions.contains(item.ext);
}

} // namespace

SelectionCommands::SelectionCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void SelectionCommands::compareFiles()
{
    const std::optional<std::pair<QUrl, QUrl>> pair = filesToCompare();
    if (!pair) {
        systemBeep();
        return;
    }
    // The pair is stored before the sheet is asked for, so the sheet finds it when it opens.
    state_.setComparePair(pair);
    state_.setSheet(SheetKind::compareFiles);
}

void SelectionCommands::selectAll() { state_.pane(state_.activeSide()).activeTab()->selectAll(); }

void SelectionCommands::invertSelection() { state_.pane(state_.activeSide()).activeTab()->invertSelection(); }

void SelectionCommands::selectByPattern(bool adding)
{
    SelectRule rule;
    rule.field = SelectRule::Field::name;
    rule.match = SelectRule::Match::glob;
    // The start of a glob for the user to finish, as in "*.exr". Nothing is selected here; the
    // rule only waits for the sheet.
    rule.text = QStringLiteral("*.");
    rule.caseSensitive = false;
    rule.target = SelectRule::Target::all;
    rule.action = adding ? SelectRule::Action::add : SelectRule::Action::remove;
    state_.setPendingSelectRule(rule);
    state_.setSheet(SheetKind::advancedSelect);
}

void SelectionCommands::calculateFolderSizes()
{
    TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    const QList<FileItem> selected = tab.selectedItems();
    tab.computeFolderSizes(selected.isEmpty() ? tab.fileItems() : selected);
}

bool SelectionCommands::spaceAction(TabModel& tab, PaneSide side)
{
    // Checked before the side is made active, so a false answer leaves the active side as it was.
    const QList<FileItem> selected = tab.selectedItems();
    if (selected.isEmpty())
        return false;
    state_.setActiveSide(side);
    // One file or one link among the folders is enough to send the whole selection to Quick Look.
    if (std::ranges::all_of(selected, [](const FileItem& item) { return item.isDirectory && !item.isSymlink; }))
        tab.computeFolderSizes(selected);
    else
        quickLook(tab);
    return true;
}

void SelectionCommands::quickLook(TabModel& tab)
{
    QList<QUrl> urls;
    std::optional<QUrl> sequence;
    for (const FileItem& item : tab.selectedItems()) {
        if (item.isParentLink)
            continue;
        urls.append(item.url);
        // Overwritten by each item, so it ends up describing the last one. That is enough, as it
        // is read only when a single URL was collected.
        sequence = item.sequence ? std::optional(item.url) : std::nullopt;
    }
    if (urls.size() == 1 && sequence) {
        // Without a player installed nothing happens; the sequence does not fall back to Quick
        // Look.
        if (state_.handlers().sequencePlayerHandler())
            state_.handlers().sequencePlayerHandler()(*sequence, state_);
        return;
    }
    // A selection of the parent row alone leaves the list empty and opens nothing.
    if (!urls.isEmpty())
        state_.quickLook(urls);
}

void SelectionCommands::playSequence()
{
    const QList<FileItem> selected = state_.pane(state_.activeSide()).activeTab()->selectedItems();
    // The iterator points into the local copy of the selection, which must live until the URL has
    // been read.
    const auto frame = std::ranges::find_if(selected, isFrame);
    if (frame == selected.end()) {
        systemBeep();
        return;
    }
    state_.playSequence(QList<QUrl>{frame->url});
}

void SelectionCommands::setMenuSelection(const MenuSelection& value)
{
    // An equal reading of other rows is stored too, without a word to the
    // readers: the next reading then finds the rows it was made from, and
    // the old rows are not held on to.
    const bool changed = !(menuSelection_ == value);
    // The comparison above has to come first, since this overwrites the old value. Taking that
    // value out whole lets its rows and URLs be handed to release one by one.
    MenuSelection previous = std::exchange(menuSelection_, value);
    // The last holder of a big folder's items frees them off this thread.
    ListingJob::release(previous.items.takeItems());
    ListingJob::release(previous.rows.takeItems());
    // Read in a statement of its own: the arguments of the call below may be evaluated in either
    // order, and once moved from, the list no longer tells its size.
    const qsizetype urls = previous.urls.size();
    ListingJob::release(std::make_shared<const QList<QUrl>>(std::move(previous.urls)), urls);
    // Emitted last, so a reader that answers the signal by calling menuSelection() gets the new
    // value.
    if (changed)
        Q_EMIT menuSelectionChanged();
}

} // namespace tarnwick
