#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class AppState;
class PocketKeyWatcher;
class ShelfSlotView;

// The sidebar's row of pockets: one to three tiles side by side, 7 points
// apart with 2 points above and below, and behind them the key watcher
// that empties the hovered pocket on E or D.
//
// Contract:
// - Shows the "visiblePockets" setting within 1 and 3 (absent: 3) and is
//   built anew when the setting changes; pockets not shown keep their files.
// - E or D on a hovered pocket that holds items moves them to the Trash
//   (ShelfStore::empty); on an empty one nothing happens.
// Main thread.
class ShelfRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 7;
    static constexpr int kPadding = 2;

    explicit ShelfRow(AppState& app, QWidget* parent = nullptr);

    const QList<ShelfSlotView*>& tiles() const { return tiles_; }
    PocketKeyWatcher& keyWatcher() const { return *watcher_; }

private:
    void rebuild();

    AppState& app_;
    QList<ShelfSlotView*> tiles_;
    PocketKeyWatcher* watcher_;
};

} // namespace tarnwick
