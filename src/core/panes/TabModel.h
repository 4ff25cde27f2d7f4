#pragma once

#include "core/files/FileItem.h"
#include "core/files/FileItemSort.h"
#include "core/jobs/CancelFlag.h"
#include "core/listing/DisplayList.h"
#include "core/listing/ListingJob.h"
#include "core/listing/MediaFilter.h"
#include "core/panes/PreparedDisplay.h"
#include "core/panes/RowSelectionFlags.h"
#include "core/panes/RowShading.h"
#include "core/panes/SelectionTotals.h"
#include "core/panes/TabColor.h"
#include "core/panes/TabDisplayOptions.h"
#include "core/panes/TabFields.h"
#include "core/panes/TabHistory.h"
#include "core/panes/TabListing.h"
#include "core/panes/TabSelection.h"
#include "platform/RawValues.h"
#include "platform/time/Clock.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class ToolTab;
enum class FolderPlace;

// One tab of a pane: the folder it shows, its listing and the rows on
// screen, the selection, the listing options, the history, the lock and the
// colour, and the background work that keeps the listing current.
//
// The tab is made of parts that each own their fields and signals: the
// listing (TabListing), the display options (TabDisplayOptions), the
// selection (TabSelection) and the history (TabHistory). The tab reads their
// fields out under its own names and does every write itself, as a write to
// one part often changes another (new items rebuild the rows, which trims
// the selection).
//
// Observable: every field with a signal notifies only when a write changes
// it, unless its signal says otherwise. Lives on the main thread; listings
// run on the listing threads and come back with the generation they started
// with, so a late result never replaces a newer one, and a tab that is gone
// receives nothing.
class TabModel : public QObject {
    Q_OBJECT
public:
    // Whether the tab may leave its folder and be closed.
    class Lock : public RawValueMembers<Lock> {
    public:
        enum Value {
            none,                  // navigates and closes normally
            locked,                // stays: other folders open in a new tab of its pane
            lockedAllowingChanges, // navigates, but the pane does not close it
        };

        static constexpr std::array<Value, 3> allCases{none, locked, lockedAllowingChanges};

        constexpr Lock(Value value) : value_(value) {}
        constexpr operator Value() const { return value_; }

    private:
        Value value_;
    };

    using Watcher = TabListing::Watcher;

    // A tab on the folder, with default options; its first listing starts at once.
    explicit TabModel(const QUrl& url, QObject* parent = nullptr);
    ~TabModel() override;

    QUuid id() const { return id_; }
    QUrl url() const { return url_; }
    const std::optional<QUrl>& crumbTrail() const { return history_.crumbTrail(); }
    const std::optional<QString>& virtualTitle() const { return virtualTitle_; }
    // The path bar's way back clears it before it reloads the folder.
    void setVirtualTitle(std::optional<QString> title);
    // The folder commands that make, paste or pack files in the shown folder
    // work in: the tab's URL, unless the tab shows a virtual listing or a
    // place inside an archive or behind a saved server.
    std::optional<QUrl> plainFolderURL() const;
    // The tab's URL when it is no virtual listing and passes through a
    // saved-server file; none otherwise.
    std::optional<QUrl> serverFolderURL() const;
    // Where items dropped or pasted into the tab go: its plain folder, else
    // its folder behind a saved server, else its folder inside an archive;
    // a virtual listing takes none.
    std::optional<QUrl> dropFolderURL() const;

    // Set when the tab hosts a tool instead of a folder; its navigation
    // requests then go to onLockedNavigation. Notifies when the object changes.
    const std::shared_ptr<ToolTab>& toolTab() const { return toolTab_; }
    void setToolTab(std::shared_ptr<ToolTab> toolTab);

    // The text on the tab: a hosted tool's title, a virtual listing's title,
    // a server's host at a saved server's root, else the folder's name
    // ("File System" for "/").
    QString title() const;

    // The parts the tab is made of; their signals tell of changes to the
    // fields the tab reads out of them below.
    const TabListing& listing() const { return listing_; }
    const TabDisplayOptions& displayOptions() const { return options_; }
    const TabSelection& selectionState() const { return selection_; }
    const TabHistory& history() const { return history_; }
    // The views set the drafts and the comment being edited here.
    TabFields& fields() { return fields_; }
    const TabFields& fields() const { return fields_; }

    // Listing state. Whoever fills the tab from elsewhere (showList) may
    // show it loading meanwhile.
    bool isLoading() const { return listing_.isLoading(); }
    void setIsLoading(bool loading) { listing_.setIsLoading(loading); }
    const std::optional<QString>& errorText() const { return listing_.errorText(); }
    const std::optional<QUrl>& certificateAnchor() const { return listing_.certificateAnchor(); }

    // The folder's entries as last listed. Every write rebuilds the display
    // list; only a write that differs item by item notifies.
    const QList<FileItem>& items() const { return listing_.items(); }
    void setItems(QList<FileItem> items);
    // The same with the rows the listing thread worked out for these items:
    // stored as they are while the display options and the selection are
    // those they were made from, else worked out anew.
    void setItems(QList<FileItem> items, PreparedDisplay prepared);

    // The rows on screen: items sorted, grouped folders first, without
    // hidden files, with frame sequences collapsed, narrowed by the media
    // filter and the filter text, headed by the parent row. Rebuilt by every
    // change of what it is made from.
    const DisplayRows& displayItems() const { return listing_.displayItems(); }
    // displayItems without the parent row.
    QList<FileItem> fileItems() const;
    // How many rows fileItems holds, without copying them.
    qsizetype fileItemCount() const;
    // For each collapsed sequence row, its frames; for each of those frames,
    // its row. Empty while nothing is collapsed.
    const QHash<QUrl, QList<QUrl>>& sequenceFrames() const { return listing_.sequenceFrames; }
    const QHash<QUrl, QUrl>& frameOwner() const { return listing_.frameOwner; }

    // Measured sizes of subfolders, by folder URL.
    const QHash<QUrl, qint64>& folderSizes() const { return listing_.folderSizes(); }
    void setFolderSizes(QHash<QUrl, qint64> sizes) { listing_.setFolderSizes(std::move(sizes)); }

    // Measures the folders among `items` (packages included, links not),
    // one at a time in the background, and stores each size in folderSizes
    // as soon as it is known. Stops the measuring under way after the folder
    // it is at, also when `items` hold no folder; sizes stored stay.
    void computeFolderSizes(const QList<FileItem>& items);
    // The stop flag of the measuring started last; none before the first.
    const std::shared_ptr<CancelFlag>& sizeTask() const { return sizeTask_; }

    // Re-lists the folder while files in it may still be growing, checking
    // their sizes after 1, 2, 4, 8, then every 15 s, and from 1 s again after
    // a change; none in archives, on servers or in virtual listings. Every
    // write of items restarts it.
    void startSizePings();
    // The stop flag of the ping loop started last; none when none started
    // since the last restart.
    const std::shared_ptr<CancelFlag>& sizePingTask() const { return sizePingTask_; }
    const QHash<QUrl, QDateTime>& sizePingFirstSeen() const { return sizePingFirstSeen_; }
    // The clock the size pings go by; the system's until a test sets one.
    void setClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

    // Selection, by row URL; may hold the parent row's URL, and holds every
    // frame of a selected collapsed sequence. Every write completes partly
    // selected sequences, updates the row flags and moves selectionEpoch;
    // only a different set notifies selectionChanged.
    const QSet<QUrl>& selection() const { return selection_.selection(); }
    void setSelection(QSet<QUrl> selection);
    // Every row but the parent row, and the rows not selected now (the
    // parent row never): each sets the selection in one write, walking the
    // rows once.
    void selectAll();
    void invertSelection();
    // What the file table reports the user selected. A report equal to the
    // selection (the table echoing the model) changes nothing; any other is
    // stored without moving selectionEpoch.
    void setSelectionFromTable(QSet<QUrl> selection);
    // The same report as the rows of displayItems the table shows selected,
    // ascending. While the selection is rows alone (no collapsed sequence's
    // frames, no URL the rows no longer hold) a change costs the rows that
    // changed, not the whole selection: Shift+Down with hundreds selected.
    void setSelectedRowsFromTable(const std::vector<qsizetype>& rows);
    // Counts the selection changes the file table did not report, so that
    // the table knows when to read the selection anew.
    qint64 selectionEpoch() const { return selection_.selectionEpoch(); }
    // `selection` with every partly selected sequence completed to all its
    // frames; none when no frame is missing.
    std::optional<QSet<QUrl>> expandSequenceSelection(const QSet<QUrl>& selection) const;
    // The selected rows in display order, without the parent row. One
    // shared list while the selection stays; const, so that a loop over the
    // returned list never copies every item of a big selection.
    const QList<FileItem> selectedItems() const;
    // How many rows selectedItems holds, their bytes and how many of them
    // are files; kept along with each change instead of walking the rows.
    SelectionTotals::Figures selectionFigures() const;
    // The URL of the one row selected, when selectedItems() would hold just
    // that row; none for no row or several. Looks at no more of the selection
    // than it takes to find a second row, so it costs the same with every
    // row of a large folder selected.
    std::optional<QUrl> soleSelectedRow() const;
    // The selection without the parent row's URL, in no particular order.
    QSet<QUrl> selectedURLs() const;
    // Whether selectedURLs() holds anything, without making it.
    bool hasSelectedURLs() const;
    // Selects the entry of that name as soon as a listing holds it.
    void selectWhenLoaded(const QString& name);
    RowSelectionFlags& rowFlags() { return selection_.rowFlags; }
    // The indexes of the selected rows of displayItems.
    QSet<qint64> selectedRows() const;
    // The same with the parent row's, in row order; made once per selection
    // and rows, so a view showing these rows reads them at no cost.
    const std::vector<qsizetype>& selectedRowIndexes() const;
    // The item of the row listed under `url`, the parent row's too; found
    // through the URL index the selection keeps, so asking costs no walk.
    const FileItem* displayItem(const QUrl& url) const;

    // The folder row under a drag: the list views keep its URL with the
    // value 1, and empty the map when no folder row is targeted.
    const QHash<QUrl, qint64>& dropHover() const { return listing_.dropHover(); }
    void setDropHover(QHash<QUrl, qint64> hover) { listing_.setDropHover(std::move(hover)); }
    // A URL of dropHover whose value is above 0; none when there is none.
    std::optional<QUrl> hoveredDropFolder() const;

    // Rows to select once a listing is there: the first row, or entries by
    // name (path text, as lastPathComponent gives it).
    const std::optional<QSet<QString>>& pendingSelectionNames() const
    {
        return selection_.pendingSelectionNames();
    }
    void setPendingSelectionNames(std::optional<QSet<QString>> names)
    {
        selection_.setPendingSelectionNames(std::move(names));
    }
    bool pendingTop() const { return selection_.pendingTop(); }
    void setPendingTop(bool pendingTop) { selection_.setPendingTop(pendingTop); }
    // Applies the pending selection when a listing is there (not while loading).
    void applyPendingSelection();
    // Selects the entries of these names as soon as a listing holds them
    // (not the first row), now when one already does.
    void selectNamesWhenListed(const QSet<QString>& names);

    // Listing options; each change rebuilds the display list.
    bool showParentLink() const { return options_.showParentLink(); }
    void setShowParentLink(bool show);
    const QList<SortDescriptor>& sortOrder() const { return options_.sortOrder(); }
    void setSortOrder(QList<SortDescriptor> order); // every write re-sorts
    bool showHidden() const { return options_.showHidden(); }
    void setShowHidden(bool show);
    // Runs of numbered frames show as one row while this is on or the media
    // filter is video; never in archives or on servers.
    bool collapseSequences() const { return options_.collapseSequences(); }
    void setCollapseSequences(bool collapse);
    bool foldersFirst() const { return options_.foldersFirst(); }
    void setFoldersFirst(bool first);
    MediaFilter mediaFilter() const { return options_.mediaFilter(); }
    void setMediaFilter(MediaFilter filter);
    // The type-to-filter text: only rows whose name contains it, trimmed of
    // spaces and tabs, with case and diacritics ignored, are shown.
    const QString& filter() const { return options_.filter(); }
    void setFilter(const QString& text);

    // One value per row of displayItems for the size and date shading: the
    // size of a file or link, the measured size of a folder (0 unknown), the
    // modification time in seconds since 1970 (at least 1); 0 for the parent
    // row. None for the other modes.
    std::optional<QList<qint64>> shadingValues(RowShading shading) const;

    // The target of the parent row: the enclosing folder while the parent
    // row is shown, there is no virtual listing and the tab can go up.
    std::optional<QUrl> parentLinkURL() const;
    // False at "/" and at the root of a saved server.
    bool canGoUp() const;

    // History, the most recent last.
    const QList<QUrl>& backStack() const { return history_.backStack(); }
    const QList<QUrl>& forwardStack() const { return history_.forwardStack(); }

    TabColor color() const { return color_; }
    void setColor(TabColor color);

    // Every write of the lock, equal or not, then sets lockedHome: none
    // without a lock, the folder shown now with one.
    Lock lock() const { return lock_; }
    void setLock(Lock lock);
    const std::optional<QUrl>& lockedHome() const { return lockedHome_; }
    void setLockedHome(std::optional<QUrl> home);
    // Brings a tab back to its lockedHome, keeping its lock.
    void returnToLockedFolder();

    // Called with the target instead of navigating while the tab is locked or
    // hosts a tool; installed by the pane. Every write notifies.
    const std::function<void(const QUrl&)>& onLockedNavigation() const
    {
        return onLockedNavigation_;
    }
    void setOnLockedNavigation(std::function<void(const QUrl&)> action);

    const Watcher& watcher() const { return listing_.watcher(); }

    // The row whose name is being edited in place, and the text typed for it.
    // A rename begins by setting the draft to the item's name, then renaming
    // to its URL; it ends, committed or not, with renaming none and the draft
    // empty, so a tab edits at most one name at a time.
    const std::optional<QUrl>& renaming() const { return renaming_; }
    void setRenaming(std::optional<QUrl> url);
    const QString& renameDraft() const { return renameDraft_; }
    void setRenameDraft(const QString& text);

    // Goes to a folder, recording the one left in the history when asked;
    // the folder shown already is only reloaded. A locked tab and a tool tab
    // hand the folder to onLockedNavigation instead.
    void navigate(const QUrl& url, bool addToHistory = true);
    // One step in the history; nothing for a locked tab or an empty stack.
    void goBack();
    void goForward();
    // Goes to the enclosing folder and selects the folder left once listed.
    void goUp();
    // Moves without history and without asking the lock: the folder is gone.
    // A lockedHome at or inside the folder left, or gone, moves along.
    void relocate(const QUrl& url);

    // Lists the folder anew, showing the loading state; a failure empties
    // the list and sets errorText. Does nothing for a virtual listing.
    void reload();
    // Lists a local folder again quietly after a change on disk; one runs
    // at a time, and asks made meanwhile fold into one more run. A folder
    // whose watcher lost it (deleted and made again) is watched anew first.
    // Folders in archives and on servers reload instead.
    void refresh();
    // Shows the given files under a title instead of the folder's contents.
    void showList(const QString& title, const QList<QUrl>& urls);

    // Watches the folder shown, refreshing on its changes; changes seen
    // while a reload loads give one refresh once it is there. Every reload
    // of a plain folder starts it before the folder is read.
    void startWatching();
    // A refresh of `folder` failed: shows the message while the folder is
    // there, else moves to the nearest folder that still exists.
    void handleListingFailure(const QUrl& folder, const QString& message);

    // The nearest enclosing folder of `url` that exists, never "/" nor a
    // mount root (/mnt, /media, /media/$USER, /run/media, /run/media/$USER)
    // nor `url` itself; the fallback when there is none.
    static QUrl nearestExistingFolder(const QUrl& url, const QUrl& fallback);

    // Reads the schema that applies to the folder and the listed files'
    // values off the main thread; only the latest load applies, and only
    // while the tab still shows that folder. Folders on servers have no fields.
    void loadFields();
    // Starts editing a field cell, the draft holding its value.
    void beginFieldEdit(const QUrl& url, const QString& fieldID);
    // Writes the draft to the edited field and ends the edit.
    void commitFieldEdit();
    // Writes one value (trimmed; blank removes the field) and shows it in
    // fieldValues; a refused write leaves there what the file holds.
    void setFieldValue(const QString& value, const QString& fieldID, const QUrl& url);
    // Writes the comment draft (blank removes the comment), ends the edit
    // and refreshes, so the row shows what is stored.
    void commitCommentEdit();

    // Recomputes displayItems from items and the listing options, then
    // keeps only the selected rows (and frames of rows) still shown.
    void rebuildDisplayItems();
    // The options displayItems is built with now.
    DisplayList::Options displayListOptions() const;

Q_SIGNALS:
    // The other fields notify through the part that holds them.
    void urlChanged();
    void virtualTitleChanged();
    void toolTabChanged();
    void colorChanged();
    void lockChanged();
    void lockedHomeChanged();
    void onLockedNavigationChanged(); // on every write
    void renamingChanged();
    void renameDraftChanged();
    // A field value or comment of the file could not be stored.
    void fieldWriteFailed(const QUrl& url);
    // The tab's folder vanished and the tab moved: the vanished folder's
    // name and the folder shown now.
    void folderGone(const QString& name, const QUrl& shown);

private:
    void setUrl(const QUrl& url);
    // Stores a selection whose figures are already brought along.
    void storeSelection(QSet<QUrl> selection);
    void selectRowsWhere(const std::function<bool(const FileItem&)>& chosen);
    void selectionDidChange(const QSet<QUrl>& previous);
    void stepInHistory(bool back);
    void clearSelectionAndPending();

    // Each takes what it keeps of the listing and its rows.
    void applyReload(const QUrl& folder, FolderPlace place, qint64 generation,
                     FolderListing& listing, std::optional<PreparedDisplay>& prepared);
    void applyRefresh(const QUrl& folder, qint64 generation, FolderListing& listing,
                      std::optional<PreparedDisplay>& prepared);
    // Lists the folder on the listing threads, where its rows are worked out
    // too for the options and selection of now, and hands both to `apply`.
    void startListing(const QUrl& folder, FolderPlace place, ListingJob::Priority priority,
                      std::function<void(TabModel&, FolderListing&,
                                         std::optional<PreparedDisplay>&)>
                          apply);
    // Stores the rows of `list`; `kept`, when given, is what the selection
    // keeps of them, else that is worked out here.
    // `selected`: the rows and figures of the selection over the list's
    // rows, when the listing worked them out.
    // `lookup`: the lookup of the list's rows, when the listing made one.
    void showDisplayList(DisplayList list, std::optional<QSet<QUrl>> kept,
                         std::optional<SelectionTotals::Walked> selected = std::nullopt,
                         std::shared_ptr<const SelectionTotals::Lookup> lookup = nullptr);

    static QCoro::Task<> runSizePings(QPointer<TabModel> tab, std::shared_ptr<CancelFlag> stop,
                                      std::shared_ptr<Clock> clock);

    const QUuid id_ = QUuid::createUuid();
    QUrl url_;
    std::optional<QString> virtualTitle_;
    std::shared_ptr<ToolTab> toolTab_;
    TabListing listing_;
    TabDisplayOptions options_;
    TabSelection selection_;
    TabHistory history_;
    TabFields fields_;
    TabColor color_ = TabColor::none;
    Lock lock_ = Lock::none;
    std::optional<QUrl> lockedHome_;
    std::function<void(const QUrl&)> onLockedNavigation_;
    std::optional<QUrl> renaming_;
    QString renameDraft_;
    std::shared_ptr<CancelFlag> sizeTask_;
    std::shared_ptr<CancelFlag> sizePingTask_;
    QHash<QUrl, QDateTime> sizePingFirstSeen_;
    std::shared_ptr<Clock> clock_ = Clock::system();
};

// The words a tab's lock is saved with.
template <>
struct RawValueTable<TabModel::Lock> {
    static constexpr std::array<RawValue<TabModel::Lock>, 3> entries{{
        {TabModel::Lock::none, "none"},
        {TabModel::Lock::locked, "locked"},
        {TabModel::Lock::lockedAllowingChanges, "lockedAllowingChanges"},
    }};
};

} // namespace tarnwick
