#pragma once

#include "ui/preview/QuickLookPanel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QKeyEvent;

namespace tarnwick {

class AppState;

// The Quick Look panel's keeper: the Quick Look command opens and closes a
// floating panel over the selection, the panel follows the list's selection
// while it is open, and keys pressed in the panel that belong to the list
// go back to it. One shared instance.
//
// Contract:
// - `toggle` closes an open panel, else shows the list. `show` of an empty
//   list opens nothing. `follow` never opens the panel; with the panel open
//   an empty list changes nothing, the same URLs in the same order reload
//   nothing, any other list (another order too) is shown from its first.
// - `show` of one 3-D or scene file (ScenePreviewView::canPreview) opens
//   the 3-D window instead (ModelPreview), unless it shows that file
//   already; any other show closes the 3-D window. `toggle` of the file
//   the 3-D window shows closes it. One video file the desktop's player
//   cannot be counted on to play (VideoPreviewTranscode::
//   unplayableExtensions) opens in the video peek the same way.
// - `source` is the window that was active when the panel was last shown
//   (never the panel); keys go back to its focus widget.
// - A key in the panel: Space closes it. With Control, Alt or Meta held it
//   stays with the panel. The up and down arrows, Home, End, Page Up and
//   Page Down belong to the list; left and right too while the panel holds
//   fewer than two items, else the panel pages with them. A single letter
//   or digit without Shift goes to the list (type-to-select); Shift with a
//   character stays. A key for the list reaches nothing while the list's
//   window has no focus widget or a text is being edited there; to the icon
//   grid a move goes as AppNotifier::fileGridViewNavigate, anything else is
//   sent to the focus widget as a key press.
// - The panel is a tool window above the source window, made on first show
//   and kept hidden when closed; urls, index and source keep their values
//   while it is closed. Every show reads the shown file anew, so a file
//   changed while the panel was closed is shown as it is now.
// Main thread only.
class QuickLook : public QObject {
    Q_OBJECT
public:
    static QuickLook& shared();

    // Makes the state's Quick Look command and selection follower the
    // shared instance's toggle and follow.
    static void install(AppState& app);

    void toggle(const QList<QUrl>& urls);
    void follow(const QList<QUrl>& urls);
    void show(const QList<QUrl>& urls);

    bool isPanelVisible() const;
    void closePanel();

    // A key pressed in the panel; true when it was taken (by the panel or
    // the list).
    bool handleKey(const QKeyEvent& event);
    // True when the key belonged to the list and was delivered to it.
    bool passKeyToPane(const QKeyEvent& event);

    const QList<QUrl>& urls() const { return urls_; }
    qsizetype currentIndex() const { return currentIndex_; }
    QWidget* source() const { return source_; }
    // None before the first show.
    QuickLookPanel* panel() const { return panel_; }

private:
    QuickLook() = default;
    void reloadPanel(QuickLookPreview::Read read = QuickLookPreview::Read::whenNew);
    QWidget* targetWindow() const;

    QList<QUrl> urls_;
    qsizetype currentIndex_ = 0;
    QPointer<QWidget> source_;
    QPointer<QuickLookPanel> panel_;
};

} // namespace tarnwick
