#pragma once

#include "state/AppState.h"
#include "ui/alerts/WidgetPrompter.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>

#include <functional>

class QStackedWidget;

namespace tarnwick {

class AppCommands;
class CommandTable;
class CommanderKeyWatcher;
class FunctionKeyBar;
class HeaderBar;
class NoticeStrip;
class StatusBar;
class OverlayHost;
class PaneSplit;
class QuitCoordinator;
class SidebarView;
class ThemeDivider;
class WindowChrome;

// The application's one main window: for now the sidebar in the left
// column (while the state shows it) and beside it the panes side by side,
// the notice strip and the status bar under them, the function-key bar
// (while the state shows it), the key watcher that keeps the keyboard on
// the panes, and the state's current sheet in an overlay over them all;
// the header (HeaderBar) in the title row. The window is frameless: under
// its menu bar its own title row (WindowChrome) carries the window lights
// and the header and drags and zooms it, and its corners follow the theme.
// The active pane's own bar (PaneViewBar) stands above the panes only while
// the header is too narrow for its view modes and field and not both of
// them are hidden.
//
// Contract:
// - Every command is one action of the window's command table; the window
//   binds their keys, and its menu bar (AppCommands) shows them.
// - While the state holds a sheet, one OverlayHost covers the content; it
//   closes the sheet (the state's sheet becomes none) on Escape, and it
//   fades out when the sheet is cleared, after which the active pane's list
//   takes the keyboard again. The card holds the sheet router's view of the
//   kind (empty for a kind without one); a new kind replaces the view in
//   the same host.
// - The notice strip shows the state's notice, except while the progress
//   runs and shows (the status bar's progress strip stands in for it).
// - Everything inside the content is drawn on glass (OnGlassKey), the
//   overlay's card excepted.
// - The selection tint and the menu bar's titles follow the theme and the
//   appearance: the titles are in the theme's text colour over the
//   window's background, which the appearance paints.
// - Closing the window is a quit request to its quit coordinator, which
//   ends the program (also while other windows are open) or, while a
//   recording is saved, keeps the window until it ends it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The size the window opens at the first time, and the least its
    // content may be made.
    static constexpr QSize kDefaultSize{1280, 780};
    static constexpr QSize kMinimumContent{900, 520};
    // The sidebar column's width, its card's insets from the window's left
    // edge and from the panes, and below it.
    static constexpr int kSidebarWidth = 330;
    static constexpr QMargins kSidebarInsets{6, 0, 2, 6};

    // The window shows and drives `state`, which outlives it. Its quit
    // coordinator ends the program through `terminate`.
    explicit MainWindow(AppState& state, std::function<void()> terminate = &QCoreApplication::quit,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() const { return state_; }
    PaneSplit& panes() const { return *panes_; }
    SidebarView& sidebar() const { return *sidebar_; }
    CommandTable& commands() const { return *commands_; }
    AppCommands& menus() const { return *menus_; }
    WindowChrome& chrome() const { return *chrome_; }
    HeaderBar& header() const { return *header_; }
    FunctionKeyBar& functionBar() const { return *functionBar_; }
    CommanderKeyWatcher& keyWatcher() const { return *keyWatcher_; }
    NoticeStrip& noticeStrip() const { return *notice_; }
    StatusBar& statusStrip() const { return *statusBar_; }
    // The overlay of the current sheet; none while no sheet is shown (one
    // that is fading out is no longer the overlay).
    OverlayHost* overlay() const;
    QuitCoordinator& quitCoordinator() const { return *quit_; }

    // Answers the questions of the file operations started from this window,
    // with dialogs window-modal over it: the prompter the launch hands to
    // the state; the window takes it back from the state when it goes.
    FileOps::Prompter& prompter() { return prompter_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makePaneBars();
    void showPaneBar();
    // The window's font, tint and menu titles from the current theme.
    void applyTheme();
    void showFunctionBar();
    void showSidebar();
    void showSheet();
    void showNotice();

    AppState& state_;
    WidgetPrompter prompter_{this};
    QuitCoordinator* quit_;
    CommandTable* commands_;
    AppCommands* menus_ = nullptr;
    QWidget* content_;
    WindowChrome* chrome_ = nullptr;
    QWidget* sidebarColumn_;
    SidebarView* sidebar_;
    PaneSplit* panes_;
    HeaderBar* header_ = nullptr;
    QWidget* paneBarPlace_ = nullptr;
    QStackedWidget* paneBars_ = nullptr;
    NoticeStrip* notice_;
    StatusBar* statusBar_;
    ThemeDivider* divider_;
    FunctionKeyBar* functionBar_;
    CommanderKeyWatcher* keyWatcher_;
    QPointer<OverlayHost> overlay_;
    // The kind whose view the overlay holds.
    std::optional<SheetKind> shownSheet_;
};

} // namespace tarnwick
