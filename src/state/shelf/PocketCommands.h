#pragma once

#include "core/files/FileItem.h"
#include "remote/shelf/ShelfStore.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

namespace tarnwick {

class AppState;

// The shelf's pockets as the panes use them: unloading a pocket into the
// active tab's folder and telling what a pocket skipped.
//
// The application state owns one for its whole life and hands it out as
// pockets(). Main thread.
class PocketCommands : public QObject {
    Q_OBJECT
public:
    explicit PocketCommands(AppState& state, QObject* parent = nullptr);

    // Copies or moves the pocket's items into the active tab's plain folder
    // on a pool thread (ShelfStore::transferItems), records and reloads the
    // shelf (recordUnload) and refreshes everything; items that did not go
    // are counted in a failed notice. A tab without a plain folder (a
    // virtual listing, inside an archive, behind a server) beeps. Only
    // `items` of the pocket go when they are given. What went and how many
    // did not; none after the beep.
    QCoro::Task<std::optional<ShelfStore::Unloaded>> unloadPocket(int pocket, bool move,
                                                                  std::optional<QList<FileItem>> items = std::nullopt);
    // The failed notice of items a pocket put or unload skipped; none for 0.
    void showPocketSkipped(int skipped);

private:
    AppState& state_;

};

} // namespace tarnwick
