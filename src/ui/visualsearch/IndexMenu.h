#pragma once

#include "ui/menus/ThemedMenuButton.h"

#include <functional>

namespace tarnwick {

class IndexCommands;
class MenuModel;
class ThemeText;
class ThemedPopover;

// The "Manage" button of the visual search tool tab and the index menu it
// opens, built afresh each time from the commands' state: choose folders
// now or in the background, index the current folder now or in the
// background, the daily schedule (which opens the schedule editor in a
// popover under the button), then, while folders are indexed, "Re-index
// all" and the "Remove a folder" submenu, then export and import.
//
// Contract: the entries are enabled as the job, the roots and the current
// folder stand when the menu opens; the popover shows while
// `showSchedule` is true and clears it when it closes by itself. Main
// thread.
class IndexMenu : public ThemedMenuButton {
    Q_OBJECT
public:
    explicit IndexMenu(IndexCommands& commands, QWidget* parent = nullptr);

    // The entries of the menu; `showSchedule` opens the schedule popover.
    static void build(MenuModel& menu, IndexCommands& commands, const std::function<void()>& showSchedule);

    ThemeText& title() const { return *title_; }
    ThemedPopover& schedulePopover() const { return *popover_; }
    bool showSchedule() const { return showSchedule_; }
    void setShowSchedule(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IndexCommands& commands_;
    ThemeText* title_;
    ThemedPopover* popover_;
    bool showSchedule_ = false;
};

} // namespace tarnwick
