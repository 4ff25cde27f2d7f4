#pragma once

#include "ui/fonts/FontPanels.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace tarnwick {

class FontManagerState;

// How the font manager's Add menu brings fonts in: a new collection, font
// files from anywhere, watched folders, and a new empty library folder,
// the first and last named in the sidebar's inline field.
//
// Contract:
// - Every row closes the add menu and empties the draft name first; its
//   own work runs afterwards, from the event loop.
// - Font files: each chosen item goes to the library as it is (missing,
//   not a font or already there: skipped; a folder: watched), then the
//   single files are shown. Watched folders: each not yet watched is
//   added (a save, a rescan and a watcher sync apiece), then the first
//   chosen folder is shown, watched before or not. A cancelled or empty
//   panel changes nothing.
// - Naming: a commit takes the draft trimmed of spaces and tabs and ends
//   the naming before creating anything; a blank name creates nothing. A
//   folder's ":" and "/" become "-" and a taken name gets " 2", " 3" …; a
//   collection is created unless it exists, then shown either way. A
//   commit while nothing is being named does nothing, so the focus loss
//   after Escape creates nothing.
// Main thread; it lives as long as the window's state.
class FontAddFlow : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString title; // shown as written
        QString help;  // localised
        std::function<void()> action;
    };

    FontAddFlow(FontManagerState& state, FontChooser chooser, QObject* parent = nullptr);

    // The add menu's four rows, in order, each through begin().
    QList<Row> rows();

    void begin(std::function<void()> action);
    QCoro::Task<> chooseFontFiles();
    QCoro::Task<> chooseWatchedFolders();
    void commitNaming();
    void cancelNaming();

    FontManagerState& state() const { return state_; }

private:
    FontManagerState& state_;
    FontChooser chooser_;
};

} // namespace tarnwick
