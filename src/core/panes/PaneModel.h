#pragma once

#include "core/panes/PaneFocus.h"
#include "core/panes/PanePage.h"
#include "core/panes/PaneSnapshot.h"
#include "core/panes/PaneTool.h"
#include "core/panes/TabModel.h"
#include "core/panes/ViewMode.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QObject>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace tarnwick {

// One file pane: an ordered row of tabs (never empty, at most kMostTabs when
// tabs are added), the active one, the pane's focus flag, what it shows in
// place of its file list, and the pane-wide view mode and icon sizes.
//
// The pane owns its tabs: a tab it drops is deleted once control returns to
// the event loop. Observable: each field notifies only when a write changes
// it. Main thread only.
class PaneModel : public QObject {
    Q_OBJECT
public:
    // The most tabs, tool tabs included, that adding a tab leaves in a pane.
    static constexpr int kMostTabs = 6;

    // A pane whose only tab shows `url`.
    explicit PaneModel(const QUrl& url, QObject* parent = nullptr);

    QUuid id() const { return id_; }

    const QList<TabModel*>& tabs() const { return tabs_; }
    // Replaces the tabs: the pane takes and attaches every one of them and
    // drops those left out. An empty list is refused.
    void setTabs(const QList<TabModel*>& tabs);

    // May be stale; readers use activeTab().
    int activeIndex() const { return activeIndex_; }
    void setActiveIndex(int index);
    // The tab at activeIndex clamped into the row.
    TabModel* activeTab() const;

    // On while the pane is on the active side; set by the application state.
    PaneFocus& focus() const { return *focus_; }

    // A page and a tool are never both present: storing one clears the other.
    const std::optional<PanePage>& page() const { return page_; }
    void setPage(std::optional<PanePage> page);
    const std::optional<PaneTool>& tool() const { return tool_; }
    void setTool(std::optional<PaneTool> tool);

    // Every write, also of the mode already set, gives every tab the mode's
    // media filter.
    ViewMode viewMode() const { return viewMode_; }
    void setViewMode(ViewMode mode);

    double gridIconSize() const { return gridIconSize_; }
    void setGridIconSize(double size);
    double rowIconSize() const { return rowIconSize_; }
    void setRowIconSize(double size);
    // The icon size of the current mode: gridIconSize in icons, else
    // rowIconSize. Writes are rounded (halves away from zero), not clamped.
    double iconSize() const;
    void setIconSize(double size);
    // Changes iconSize by the step times the mode's zoom factor, within the
    // mode's limits.
    void zoom(double step);

    // A folder and the names of items in it, where copied paths lead.
    struct PastedPlace {
        QUrl folder;
        QSet<QString> names;
    };
    // New Tab: at the place `pastedPlace` reads from the clipboard, selecting
    // its items, when a New Tab has not used the clipboard at `changeCount`
    // yet and the pane holds at most five tabs; otherwise an ordinary
    // openTab. A clipboard place serves one New Tab of the whole program.
    void newTab(qint64 changeCount, const std::function<std::optional<PastedPlace>()>& pastedPlace);
    // Opens a tab on the URL (the active tab's folder when none) at the end
    // and makes it active; when the pane is full, emits tabLimitReached instead.
    void openTab(const std::optional<QUrl>& url = std::nullopt);
    // Closes the tab with that id, unless it is the last tab or locked.
    void closeTab(const QUuid& id);
    // Removes the tab at the index whatever it is; when it was the last, a
    // new tab on `fallback` takes its place.
    void removeTab(int index, const QUrl& fallback);
    // Whether one more tab fits; when not, says so through tabLimitReached.
    bool admitsTab();
    // Takes the tab into the row just after the active tab (at the end when
    // the active index lies past it) and makes it active. The caller has
    // asked admitsTab first.
    void insertAfterActive(TabModel* tab);
    // Moves the active index by the step, wrapping around the row.
    void cycleTab(int step);
    // Makes the tab open the folders its lock refuses in a new tab of this
    // pane, right after it.
    void attach(TabModel* tab);

    // The pane's folder tabs in their saved form; tool tabs are left out.
    PaneSnapshot snapshot() const;
    // What a look at a saved folder found: something there, nothing there,
    // or no answer in time (a mount that stopped answering). The restore's
    // caller decides how long it waits; by default the disk is asked here.
    enum class FolderReach { present, gone, silent };
    using FolderLook = std::function<FolderReach(const QString& path)>;
    static FolderReach lookNow(const QString& path);
    // Rebuilds the tabs from a snapshot, leaving out folders that no longer
    // exist; a tab whose folder did not answer stays, on the home folder,
    // and its folder is in the answer. With no tab left it keeps the tabs
    // when the active folder exists, else falls back to one tab on the home
    // folder.
    QStringList restore(const QList<TabSnapshot>& tabs, qint64 activeIndex, const FolderLook& look = lookNow);

Q_SIGNALS:
    void tabsChanged();
    void activeIndexChanged();
    void pageChanged();
    void toolChanged();
    void viewModeChanged();
    void gridIconSizeChanged();
    void rowIconSizeChanged();
    // The pane refused a further tab because it is full.
    void tabLimitReached();

private:
    // A new tab of this pane, attached, with the listing options of
    // `optionsFrom` when given and the media filter when given.
    TabModel* makeTab(const QUrl& url, const TabModel* optionsFrom,
                      std::optional<MediaFilter> filter);
    TabModel* makeTab(const TabSnapshot& snapshot);
    bool isFull() const;
    void openNextTo(TabModel* tab, const QUrl& url);

    const QUuid id_ = QUuid::createUuid();
    QList<TabModel*> tabs_;
    int activeIndex_ = 0;
    PaneFocus* focus_;
    std::optional<PanePage> page_;
    std::optional<PaneTool> tool_;
    ViewMode viewMode_ = ViewMode::list;
    double gridIconSize_ = 80;
    double rowIconSize_ = 16;
};

} // namespace tarnwick
