#pragma once

#include "core/fileops/DropKeys.h"
#include "core/panes/PaneSide.h"

#include <QList>
#include <QMimeData>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;

// The one entry every drop of files on a pane ends in: the list's folder
// rows and empty space alike.
namespace PaneDrop {

// Makes the side active, then:
// - a destination inside an archive or behind a saved server always goes to
//   TransferCommands::dropFiles;
// - a drag from another application (file URLs, no marker of ours) without
//   Ctrl or Shift shows the dropped files in the side's pane
//   (RevealCommands::reveal: a lone folder is entered, else the files are
//   selected in their folder), raises the window and, once the tab has
//   listed them (checked every 50 ms, 40 times at most), gives the pane's
//   list the focus with the first selected row in view; false when none of
//   the files exists;
// - anything else goes to TransferCommands::dropFiles, which copies or moves; with
//   no destination it is refused with the beep.
// `keys` are the drop's (DropKeys::from at the drop). Main thread.
bool drop(AppState& app, const QList<QUrl>& urls, const std::optional<QUrl>& into, PaneSide side,
          const DropKeys& keys);

// The focus follow-up of a reveal, on its own: the checks above, then the
// focus. Fit for a pane whose files were shown by other means too.
void focusAfterReveal(AppState& app, PaneSide side);

// What a drop onto a pane's folder `folder` (the tab's, or a folder item in
// it) would do, for the drag's feedback: into a ZIP archive a copy (other
// archives take nothing); into a server folder a move of entries of a
// server unless Ctrl, else a copy; entries of a server elsewhere a copy;
// our own drags a move, or a copy with Ctrl; another application's files
// a link (they are shown, not copied) unless Ctrl copies or Shift moves.
Qt::DropAction dropAction(const QUrl& folder, const QMimeData& data, Qt::KeyboardModifiers modifiers);

// The URLs a drop hands on: the entries of a server or an archive it
// carries under our own types, else its local file URLs; empty for a drop
// of promised files only.
QList<QUrl> droppedURLs(const QMimeData& data);

inline constexpr int kFocusChecks = 40;
inline constexpr int kFocusCheckMilliseconds = 50;

} // namespace PaneDrop

} // namespace tarnwick
