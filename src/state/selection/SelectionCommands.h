#pragma once

#include "actions/archives/ArchiveFormat.h"
#include "core/panes/MenuSelection.h"
#include "core/panes/PaneSide.h"
#include "files/checksum/Checksum.h"
#include "platform/time/Clock.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <chrono>
#include <memory>
#include <utility>

namespace tarnwick {

class AppState;
class TabModel;

// What the active tab's selection allows (the menu selection, kept current
// while watched), and the selection, preview and Tools menu commands that
// act on it.
//
// The application state owns one for its whole life and hands it out as
// selection(). Main thread; the menu selection has its change signal,
// emitted only when a write changes it.
class SelectionCommands : public QObject {
    Q_OBJECT
public:
    explicit SelectionCommands(AppState& state, QObject* parent = nullptr);

    const MenuSelection& menuSelection() const { return menuSelection_; }
    void setMenuSelection(const MenuSelection& value);
    // What the selection allows now, read from the active tab and what
    // filesToCompare reads.
    MenuSelection currentMenuSelection() const;
    // Keeps menuSelection current from now on: computes it at once, then
    // recomputes it kMenuDelay after the first change of anything it read;
    // changes in between are absorbed by that one recomputation. A
    // recomputation that must walk many rows (a big selection or folder
    // listed anew) walks them on the work pool and stores what the tab
    // shows once that is done. A second call does nothing.
    void startMenuWatching();
    static constexpr std::chrono::milliseconds kMenuDelay{80};

    // Two files to compare: two compare candidates (selected files, links
    // to folders included) in the active tab, else one in the active tab
    // and one in the other side's active tab; none otherwise.
    std::optional<std::pair<QUrl, QUrl>> filesToCompare() const;

    // Compare Files: the pair of filesToCompare becomes the compare pair and
    // the Compare Files sheet opens; no pair, a beep.
    void compareFiles();

    // Selection and preview commands on the active pane's active tab.
    //
    // Every listed item but the parent row becomes the selection.
    void selectAll();
    // The listed items that were not selected become the selection; those
    // not listed (filtered out) drop out.
    void invertSelection();
    // The Advanced Selection sheet with a glob on names, "*.", adding to or
    // taking from the selection.
    void selectByPattern(bool adding);
    // The sizes of the selected items, or of every listed item when none is.
    void calculateFolderSizes();
    // The space bar in `tab` of the pane at `side`: that side becomes active;
    // folders alone (no links among them) get their sizes, anything else
    // Quick Look. False, and nothing else, with nothing selected.
    bool spaceAction(TabModel& tab, PaneSide side);
    // Quick Look of the tab's selected rows: one collapsed sequence row goes
    // to the sequence player instead.
    void quickLook(TabModel& tab);
    // The sequence player on the first selected frame (by extension); none
    // selected, a beep.
    void playSequence();

    // The Tools menu's commands on the active pane's active tab.
    //
    // "Ask…": with the header's field hidden, a failed notice for 6 seconds
    // that says where to turn it on, and nothing else; otherwise the
    // assistant takes the command of the active side, without listening.
    void askAssistant();
    static constexpr double kAskNoticeSeconds = 6;
    // The active pane shows the operation journal (again, never toggled off).
    void showJournal();
    // The pair of filesToCompare becomes the compare pair, then the Visual
    // Diff sheet opens; without a pair nothing happens (no sound).
    void visualDiff();
    // The first selected item that is a picture, in list order, becomes the
    // editor's target, then the image editor opens; none, nothing happens.
    void editImage();
    // The checksum sheet on the algorithm, stored first when it differs.
    void showChecksum(Checksum::Algorithm algorithm);
    // Packs the selection into a new archive of the format in the tab's
    // plain folder (a disk image is an ISO 9660 image here), on a pool
    // thread; then the tab active at that moment selects it once listed and
    // reloads. No plain folder, or a failure (nothing selected among them):
    // a beep.
    QCoro::Task<> compressSelection(ArchiveFormat format);

    // Whether the menu selection is being kept current. Not observed.
    bool menuWatching() const { return menuWatching_; }
    void setMenuWatching(bool watching) { menuWatching_ = watching; }

Q_SIGNALS:
    void menuSelectionChanged();

private:
    // Connects to everything currentMenuSelection reads, once: the first
    // change drops the connections and schedules the recomputation.
    void armMenuWatch();
    void menuWatchFired();
    static QCoro::Task<> recomputeMenuSelection(QPointer<AppState> state, std::shared_ptr<Clock> clock);
    // The reading of the active tab without what walking its rows finds.
    MenuSelection menuSelectionFrame() const;

    AppState& state_;
    MenuSelection menuSelection_;
    bool menuWatching_ = false;
    QList<QMetaObject::Connection> menuWatch_;
};

} // namespace tarnwick
