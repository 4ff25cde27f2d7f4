#pragma once

#include "ui/chrome/WindowDragArea.h"

#include <QPointer>

class QHBoxLayout;

namespace tarnwick {

class AppState;
class FilterButton;
class FilterRow;
class LauncherBar;
class QuickButtonsIsland;
class TabModel;
class ToolbarIconButton;
class ViewModeCluster;
class ViewModeMenu;
class VoiceCommandCenter;

// One arrangement of the header's controls row, 36 points high, at a level
// from 0 (fullest) to 3 (most compact), its controls 10 points apart over a
// drag area, so every gap drags the window: navigation, new folder and
// Trash, the middle group (view modes and the field), a drag spacer, the
// launcher, the quick buttons (folded at level 2 and up, or when asked) and
// the appearance switch; the groups the user hid are left out.
//
// Contract:
// - Level 0 shows the view modes as the hovering island and the field at
//   least 200 points wide with its full prompt; the middle group then keeps
//   431 points (225 with the field hidden). Level 1 shows the view-mode menu
//   and the compact field at least 140 wide; level 2 the menu and the field's
//   button, closed; level 3 neither.
// - The field, or without it the drag spacer (at least 6 points), takes the
//   free width; at levels 2 and 3 the spacer always shows.
// - `sizeHint` is the width the arrangement needs: every control at its
//   size and the field and spacer at their least.
// - The buttons act on the active side's pane when they are used; the
//   navigation buttons' enabled state follows `followTab`.
// Main thread; the state outlives it.
class HeaderArrangement : public WindowDragArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kSpacing = 10;
    static constexpr int kMiddleSpacing = 6;
    static constexpr int kReservedMiddle = 431;
    static constexpr int kReservedViewModes = 225;
    static constexpr int kFieldLeast[2] = {200, 140};
    static constexpr int kSpacerLeast = 6;

    HeaderArrangement(AppState& app, VoiceCommandCenter& centre, int level, bool foldQuickButtons,
                      QWidget* parent = nullptr);

    int level() const { return level_; }
    bool foldsQuickButtons() const { return fold_; }

    // Enables back, forward and up by the tab's history and place, and puts
    // the field on it.
    void followTab(TabModel* tab);
    // The appearance switch's symbol and help from the state's mode.
    void showAppearance();

    QSize sizeHint() const override;

    // The parts shown; none where the arrangement leaves a part out.
    ToolbarIconButton* back() const { return back_; }
    ToolbarIconButton* forward() const { return forward_; }
    ToolbarIconButton* up() const { return up_; }
    ToolbarIconButton* newFolder() const { return newFolder_; }
    ToolbarIconButton* trash() const { return trash_; }
    QWidget* middle() const { return middle_; }
    ViewModeCluster* viewModeCluster() const { return cluster_; }
    ViewModeMenu* viewModeMenu() const { return menu_; }
    FilterRow* field() const { return field_; }
    FilterButton* filterButton() const { return filterButton_; }
    WindowDragArea* spacer() const { return spacer_; }
    LauncherBar* launcher() const { return launcher_; }
    QuickButtonsIsland* quickButtons() const { return quickButtons_; }
    ToolbarIconButton* appearance() const { return appearance_; }

private:
    void addNavigation(QHBoxLayout& row);
    void addFileButtons(QHBoxLayout& row);
    void addMiddle(QHBoxLayout& row);
    ToolbarIconButton* button(const QString& symbol, const QString& help, std::function<void()> action);
    TabModel* activeTab() const;

    AppState& app_;
    VoiceCommandCenter& centre_;
    int level_;
    bool fold_;
    ToolbarIconButton* back_ = nullptr;
    ToolbarIconButton* forward_ = nullptr;
    ToolbarIconButton* up_ = nullptr;
    ToolbarIconButton* newFolder_ = nullptr;
    ToolbarIconButton* trash_ = nullptr;
    QWidget* middle_ = nullptr;
    ViewModeCluster* cluster_ = nullptr;
    ViewModeMenu* menu_ = nullptr;
    FilterRow* field_ = nullptr;
    FilterButton* filterButton_ = nullptr;
    WindowDragArea* spacer_ = nullptr;
    LauncherBar* launcher_ = nullptr;
    QuickButtonsIsland* quickButtons_ = nullptr;
    ToolbarIconButton* appearance_ = nullptr;
};

} // namespace tarnwick
