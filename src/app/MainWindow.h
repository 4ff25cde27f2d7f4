#pragma once

#include "state/AppState.h"
#include "ui/alerts/WidgetPrompter.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>

#include <functional>

namespace tarnwick {

class AppCommands;
class CommandTable;
class CommanderKeyWatcher;
class ContentView;
class FunctionKeyBar;
class HeaderBar;
class NoticeStrip;
class StatusBar;
class OverlayHost;
class PaneSplit;
class QuitCoordinator;
class SidebarView;
class WindowAlert;
class WindowChrome;

// The application's one main window: its content (ContentView) under its
// own title row, and the menu bar over both. The window is frameless: under
// its menu bar its own title row (WindowChrome) carries the window lights
// and the header (HeaderBar) and drags and zooms it, and its corners follow
// the theme.
//
// Contract:
// - Every command is one action of the window's command table; the window
//   binds their keys, and its menu bar (AppCommands) shows them.
// - Everything inside the content is drawn on glass (OnGlassKey), the
//   overlay's card excepted.
// - The selection tint and the menu bar's titles follow the theme and the
//   appearance: the titles are in the theme's text colour over the
//   window's background, which the appearance paints.
// - While the state's alertText is set, the window shows it as its alert
//   (WindowAlert).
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

    // The window shows and drives `state`, which outlives it. Its quit
    // coordinator ends the program through `terminate`.
    explicit MainWindow(AppState& state, std::function<void()> terminate = &QCoreApplication::quit,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() const { return state_; }
    ContentView& content() const { return *content_; }
    PaneSplit& panes() const;
    SidebarView& sidebar() const;
    CommandTable& commands() const { return *commands_; }
    AppCommands& menus() const { return *menus_; }
    WindowChrome& chrome() const { return *chrome_; }
    HeaderBar& header() const { return *header_; }
    FunctionKeyBar& functionBar() const;
    CommanderKeyWatcher& keyWatcher() const;
    NoticeStrip& noticeStrip() const;
    StatusBar& statusStrip() const;
    // The overlay of the current sheet; none while no sheet is shown (one
    // that is fading out is no longer the overlay).
    OverlayHost* overlay() const;
    QuitCoordinator& quitCoordinator() const { return *quit_; }
    // Shows the failures the state's commands report (alertText).
    WindowAlert& alert() const { return *alert_; }

    // Answers the questions of the file operations started from this window,
    // with dialogs window-modal over it: the prompter the launch hands to
    // the state; the window takes it back from the state when it goes.
    FileOps::Prompter& prompter() { return prompter_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's font, tint and menu titles from the current theme.
    void applyTheme();

    AppState& state_;
    WidgetPrompter prompter_{this};
    QuitCoordinator* quit_;
    CommandTable* commands_;
    AppCommands* menus_ = nullptr;
    ContentView* content_;
    WindowChrome* chrome_ = nullptr;
    HeaderBar* header_ = nullptr;
    WindowAlert* alert_ = nullptr;
};

} // namespace tarnwick
