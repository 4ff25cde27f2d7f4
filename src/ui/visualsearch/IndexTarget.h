#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick {

class AppState;
class TabModel;
class ToolTab;

// The folder the index commands of visual search act on: the folder of the
// tab the tool was opened from while that tab is open, else of the active
// tab of the active pane; its title as the tab shows it, its own name, and
// whether it may be indexed.
struct IndexTarget {
    QUrl folder;
    QString title;
    // The last component of the folder's path, as the notices name it.
    QString name;
    bool virtualListing = false;
    bool canIndex = false;

    friend bool operator==(const IndexTarget&, const IndexTarget&) = default;

    // The tab the commands act on; none when there is no tab at all.
    static TabModel* currentTab(AppState& app, const ToolTab* tool);
    // What can be read of the tab without the disk; `canIndex` false.
    static IndexTarget of(const TabModel& tab);
    // Whether the folder may be indexed: not a virtual listing, not behind
    // a saved server, not inside an archive, not "/" nor a system folder
    // once its links are followed. Blocking (the disk): worker threads.
    static bool indexable(const IndexTarget& target);
    // The last component of a URL's path, its bytes shown as text.
    static QString lastComponent(const QUrl& url);
};

} // namespace tarnwick
