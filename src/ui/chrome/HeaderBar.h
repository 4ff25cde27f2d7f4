#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tarnwick {

class AppState;
class HeaderArrangement;
class TabModel;
class ToolbarIconButton;
class VoiceCommandCenter;
class WindowDragArea;

// The band across the top of the main window, 66 points high, in the
// header's place of the title row: first a region as wide as the sidebar
// less what stands before the bar (the window buttons' 88 points when they
// are at the left; the sidebar counting as at least 120
// points wide), holding free drag space, the meetings button's place (while
// the sidebar shows and the meeting centre shows the button) and the
// sidebar toggle; then, 10 points short of the trailing edge, the controls
// row, the first of five arrangements whose width fits:
//
//   1. level 0;  2. level 1;  3. level 1 with the quick buttons folded,
//   offered only with at least two quick buttons;  4. level 2;  5. level 3.
//
// Contract:
// - Each time an arrangement comes on screen (the bar shown or resized) it
//   writes headerFitsControls: false for the fifth, true for the others
//   (the state tells only changes); a bar not shown writes nothing.
// - The arrangements are made again when what they show changes (hidden
//   groups, the launcher's switch, the quick buttons' count, the active
//   side); a change of the active tab, of its history or of the appearance
//   only updates them. The new ones are laid out before the old ones go.
// - The sidebar toggle switches showSidebar, which saves the settings.
// Main thread; the state outlives the bar.
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 66;
    static constexpr int kLightsStrip = 88;
    static constexpr double kLeastSidebar = 120;
    static constexpr int kTrailingInset = 10;
    static constexpr int kMeetingsMargin = 2;
    static constexpr int kToggleMargin = 16;

    HeaderBar(AppState& app, VoiceCommandCenter& centre, QWidget* parent = nullptr);

    // The sidebar region's width for a sidebar `sidebarWidth` points wide,
    // the header starting `headerLeft` points into the window.
    static int sidebarSpan(double sidebarWidth, int headerLeft = kLightsStrip);
    // Where the bar starts in the window (the window buttons may stand
    // before it); kLightsStrip until told.
    void setHeaderLeft(int headerLeft);

    // The arrangement shown, 1 to 5; its widget, and all five in order
    // (the third absent when it is not offered).
    int arrangement() const { return shown_; }
    HeaderArrangement* shownArrangement() const;
    const QList<HeaderArrangement*>& arrangements() const { return arrangements_; }

    QWidget& sidebarRegion() const { return *sidebarRegion_; }
    QWidget& controlsRow() const { return *controls_; }
    // The meetings button's place, holding the MeetingButton.
    QWidget& meetingsPlace() const { return *meetings_; }
    ToolbarIconButton* sidebarToggle() const { return toggle_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildSidebarRegion();
    void showSidebarRegion();
    void rebuild();
    void fit();
    void followTab();

    AppState& app_;
    VoiceCommandCenter& centre_;
    int headerLeft_ = kLightsStrip;
    QWidget* sidebarRegion_;
    QWidget* controls_;
    QWidget* meetings_ = nullptr;
    ToolbarIconButton* toggle_ = nullptr;
    QList<HeaderArrangement*> arrangements_;
    int shown_ = 0;
    QPointer<TabModel> tab_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
