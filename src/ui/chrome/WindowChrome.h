#pragma once

#include "platform/desktop/WindowButtonLayout.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class QWindow;

namespace tarnwick {

class WindowCorners;
class WindowDragArea;
class WindowEdgeBand;
class WindowLights;
class TitlebarBackdrop;

// The frame of the main window, its central widget: the window loses the
// system's title bar and its content reaches the top edge (under the menu
// bar), where a 66-point title row of its own stands instead. The row
// holds the window buttons (WindowLights) in an 88-point strip, centred 33
// points down, and the header's place beside them, max(W − 88, 200) points
// wide for a window W wide. The strip stands where the desktop puts its
// window buttons (setButtonLayout): at the right end, the header starting
// at the left edge, unless the desktop's layout has buttons only at the
// left; the buttons are those of the layout's side, in its order. With
// the desktop's frame chosen (setDesktopFrame) the window keeps the
// system's title bar and the row holds the header alone. The whole row drags the window and a
// double click zooms it (WindowDragArea); a band along the window's edges
// resizes it (WindowEdgeBand). The window takes the theme's corners
// (WindowCorners), square while maximised, refreshed on every theme change.
// Behind the row lies the title backdrop (TitlebarBackdrop), the window
// body's surface continued under the header. Above everything lies the
// place of the lid blur, hidden: once the lid-blur setting is given, each
// configuration tries to install a LidBlurOverlay there (the program's lid
// sensor, its clock, the display boost's built-in screen test) until one
// is installed; on Linux none ever is.
//
// Contract:
// - `configure` brings the window into this shape and is idempotent: the
//   row, the places, the corners and the watchers are made once; the
//   frameless flag, the appearance mark and the layout are put right on
//   every pass, writing only what differs. It runs when the frame is made,
//   whenever it is shown or moves to another window, and once more from the
//   event loop after each of those.
// - `relayout` re-applies the header's width and the corners; it runs on
//   the window's resizes, state changes, activation and exposure, and says
//   so with `relaidOut`.
// Main thread.
class WindowChrome : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 66;
    static constexpr int kLightsStrip = 88;
    static constexpr int kLeastHeaderWidth = 200;
    // The setting (a flag, off when absent) that chooses the desktop's frame.
    static constexpr QLatin1StringView kDesktopFrameKey{"useDesktopFrame"};

    // The frame shows `content` under its title row and takes it as a child.
    explicit WindowChrome(QWidget& content, QWidget* parent = nullptr);

    // The header's width in a window `windowWidth` wide.
    static int headerWidth(int windowWidth);

    // The desktop's button layout; the standard one (minimise, maximise and
    // close at the right) until told. Lays the row out again.
    void setButtonLayout(const WindowButtonLayout::Layout& layout);
    // Whether the buttons stand at the left, the header after them.
    bool buttonsAtLeft() const { return buttonsAtLeft_; }
    // Where the header starts in the row: 88 with the buttons at the left, 0
    // otherwise.
    int headerLeft() const { return buttonsAtLeft_ && !desktopFrame_ ? kLightsStrip : 0; }
    // The desktop's own frame instead: the window keeps the system's title
    // bar and buttons, square corners, and the row shows no buttons, its
    // header the whole width. Configures the window again.
    void setDesktopFrame(bool desktop);
    bool usesDesktopFrame() const { return desktopFrame_; }

    void configure();
    void relayout();

    // The lid-blur setting, read on every tick of the overlay.
    void setLidBlurSetting(std::function<bool()> enabled);

    // The row and its parts; none until the frame is in a window.
    WindowDragArea* titleRow() const { return titleRow_; }
    WindowLights* lights() const { return lights_; }
    QWidget* header() const { return header_; }
    TitlebarBackdrop* titleBackdrop() const { return backdrop_; }
    // The lid blur's place, or the overlay once one is installed.
    QWidget* lidBlur() const { return lidBlur_; }
    WindowCorners* corners() const { return corners_; }

Q_SIGNALS:
    void relaidOut();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleRow(QWidget& window);
    void watch(QWidget& window);
    void installLidBlur();

    QVBoxLayout* column_;
    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    WindowDragArea* titleRow_ = nullptr;
    WindowLights* lights_ = nullptr;
    QWidget* header_ = nullptr;
    TitlebarBackdrop* backdrop_ = nullptr;
    QWidget* lidBlur_ = nullptr;
    std::function<bool()> lidBlurSetting_;
    bool lidBlurInstalled_ = false;
    WindowCorners* corners_ = nullptr;
    WindowEdgeBand* edges_ = nullptr;
    WindowButtonLayout::Layout buttonLayout_ = WindowButtonLayout::standard();
    bool buttonsAtLeft_ = false;
    bool desktopFrame_ = false;
};

} // namespace tarnwick
