#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/SheetKind.h"
#include "state/sidebar/SidebarLayout.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class QShortcut;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class CommandLinePanel;
class CommandTable;
class CommanderKeyWatcher;
class FontManagerWindow;
class FunctionKeyBar;
class GlassBackdrop;
class GlassFocusLight;
class ModuleEdge;
class NoticeStrip;
class OverlayHost;
class PaneSplit;
class ResizeGrip;
class SidebarView;
class StatusBar;
class ThemeDivider;
class WindowXReader;

// The whole content of the main window, under its title row: the sidebar
// card (while the state shows it) and the main column, which holds from
// the top the active pane's bar (only while the header has no room for its
// controls, WindowColumns::showsPaneBar), the panes (in whose place the font
// manager stands while the bars show it, made anew each time) with the inspector card
// at their right (while the state shows it; its info panel joins it later),
// the notice strip, the command-line panel (while the state shows it), the
// status bar, and the function-key bar under its divider (while the state
// shows it). Behind everything, under glass: the glass backdrop and the
// focus light round the active pane; over everything: the overlay children
// (addOverlay; the host of the assistant's card is one) and the state's
// current sheet.
//
// Contract:
// - The side columns show the stored widths ("sidebarColumnWidth", default
//   330; "inspectorColumnWidth", default 285) limited as WindowColumns
//   says, never writing them back; their edge grips write them on every
//   step of a drag. The panes ask for 260 points each below three panes,
//   else 220.
// - No notice strip while the progress runs and shows; it comes back with
//   the notice, if it is still set, once either flag drops.
// - The window's title is the active tab's title.
// - The left edge of the main column, in window coordinates, goes to
//   SidebarLayout::sidebarWidth when it is beyond 100 and differs; 100 or less
//   is ignored, so a hidden sidebar keeps the width it had.
// - The active pane's card, in the coordinates of the frame the content
//   lies in, is the focus light's frame and LitPaneFrame's, which announces
//   only a different one. Under glass, another active side fades the old
//   light out and the new one in over 0.12 s (at once with reduced motion).
// - A sheet becoming the state's sheet (from none or from another kind)
//   closes the floating windows in its way; the sheet's overlay fades in,
//   and once the state's sheet is none again it fades out and the active
//   pane's list takes the keyboard on the next turn.
// - Each time the content shows, the login shell's search path is probed
//   in the background, and the direct-transfer centre's attention hook
//   becomes this view's: bringDirectTransferForward, then the window to the
//   front. A new current theme applies the appearance again.
// - Meta+Alt+V opens the assistant in the command field, listening; with
//   the header's field switched off it shows the six-second notice that
//   says so instead.
// Main thread.
class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr QMargins kSidebarInsets{6, 0, 2, 6};
    static constexpr QMargins kInspectorInsets{2, 0, 6, 6};
    static constexpr int kSidebarGripWidth = 9;
    static constexpr int kSidebarGripShift = 4;
    static constexpr int kInspectorGripWidth = 10;
    static constexpr int kInspectorGripShift = 5;
    // The least left edge of the main column taken as the sidebar's width.
    static constexpr double kLeastColumnEdge = 100;
    static constexpr double kNoticeSeconds = 6;

    ContentView(AppState& app, CommandTable& commands, QWidget* parent = nullptr);
    ~ContentView() override;

    // The stored widths, as the settings hold them.
    double sidebarColumnWidth() const;
    double inspectorColumnWidth() const;

    // Lays `child` over the whole content, above the panes and strips and
    // under the sheet, sized with it (the assistant's dropdown, say).
    void addOverlay(QWidget& child);

    // What the header-field shortcuts do; `listen` for the voice one.
    void askAssistant(bool listen);

    SidebarView& sidebar() const { return *sidebar_; }
    QWidget& sidebarColumn() const { return *sidebarColumn_; }
    QWidget& mainColumn() const { return *mainColumn_; }
    QWidget& paneBar() const { return *paneBarPlace_; }
    PaneSplit& panes() const { return *panes_; }
    QWidget& inspector() const { return *inspectorColumn_; }
    NoticeStrip& noticeStrip() const { return *notice_; }
    // None while the state hides the command line.
    CommandLinePanel* commandLine() const;
    // None while the bars hide the font manager.
    FontManagerWindow* fontManager() const;
    StatusBar& statusStrip() const { return *statusBar_; }
    ThemeDivider& functionDivider() const { return *divider_; }
    FunctionKeyBar& functionBar() const { return *functionBar_; }
    CommanderKeyWatcher& keyWatcher() const { return *keyWatcher_; }
    GlassBackdrop& backdrop() const;
    GlassFocusLight& focusLight() const;
    // The light of the pane that was active, while it fades out.
    GlassFocusLight* leavingLight() const;
    ResizeGrip& sidebarGrip() const { return *sidebarGrip_; }
    ResizeGrip& inspectorGrip() const { return *inspectorGrip_; }
    QShortcut& voiceShortcut() const { return *voiceShortcut_; }
    // The overlay of the current sheet; none while no sheet is shown (one
    // that is fading out is no longer the overlay).
    OverlayHost* overlay() const;

    // Where the main column's left edge was last reported, for the state.
    void columnEdgeReported(double x);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSidebarColumn();
    QWidget* makePaneBar();
    QWidget* makeInspectorColumn();
    ResizeGrip* makeGrip(const QString& key, bool leading);
    void showSideColumns();
    void showPaneBar();
    void showNotice();
    void showCommandLine();
    void showFontManager();
    void showFunctionBar();
    void showSheet();
    void showTitle();
    void applyTheme();
    void placeLayers();
    void schedulePlace();
    void placeFrame();
    // Fades the light at `frame` out while the current one fades in.
    void crossFadeLight(const QRectF& frame);
    // Keeps the glass layers in the frame the content lies in.
    void adoptLayers();

    AppState& app_;
    QWidget* sidebarColumn_;
    SidebarView* sidebar_;
    ModuleEdge* sidebarEdge_;
    QWidget* mainColumn_;
    QVBoxLayout* column_;
    QStackedWidget* paneBars_;
    QHBoxLayout* paneRow_ = nullptr;
    QWidget* paneBarPlace_;
    PaneSplit* panes_;
    QWidget* inspectorColumn_;
    QWidget* inspectorCard_;
    ModuleEdge* inspectorEdge_;
    NoticeStrip* notice_;
    QPointer<CommandLinePanel> commandLine_;
    QPointer<FontManagerWindow> fontManager_;
    StatusBar* statusBar_;
    ThemeDivider* divider_;
    FunctionKeyBar* functionBar_;
    CommanderKeyWatcher* keyWatcher_;
    WindowXReader* columnReader_;
    QPointer<GlassBackdrop> backdrop_;
    QPointer<GlassFocusLight> light_;
    QPointer<GlassFocusLight> leaving_;
    std::optional<PaneSide> litSide_;
    ResizeGrip* sidebarGrip_;
    ResizeGrip* inspectorGrip_;
    QShortcut* voiceShortcut_;
    QList<QPointer<QWidget>> overlays_;
    QPointer<OverlayHost> overlay_;
    // The kind whose view the overlay holds.
    std::optional<SheetKind> shownSheet_;
    std::optional<double> gripStart_;
    bool placePending_ = false;
    bool shownOnce_ = false;
};

} // namespace tarnwick
