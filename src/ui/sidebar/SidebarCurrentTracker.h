#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;

// Keeps the sidebar's current-folder flags on the folder the active pane's
// active tab shows: none while that tab shows a virtual listing (search
// results and the like), else the standardized file URL of its folder.
// Each change switches only the flags of the old and the new folder, so
// only those two rows repaint; the flags are set once when the tracker is
// made. It follows the active side, each pane's active tab and that tab's
// folder and virtual title. Main thread; it draws nothing.
class SidebarCurrentTracker : public QObject {
    Q_OBJECT
public:
    explicit SidebarCurrentTracker(AppState& app, QObject* parent = nullptr);
    // The highlight goes with the tracker.
    ~SidebarCurrentTracker() override;

private:
    void rewatch();
    void recompute();
    std::optional<QUrl> computed() const;

    AppState& app_;
    std::optional<QUrl> current_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
