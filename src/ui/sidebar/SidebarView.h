#pragma once

#include "core/layout/SidebarSection.h"
#include "ui/sidebar/SidebarContents.h"
#include "ui/sidebar/SidebarSectionBlock.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class FrostedGlass;
class SidebarModeSwitch;

// The sidebar: the page switch, then the sections of the page shown, each
// in one of three areas: a fixed top area under the switch, a scrolling
// list and a fixed bottom area.
//
// Contract:
// - The page is the setting "sidebarMode": 1 is the sub page, any other
//   value the main page; the switch writes it. Its pill springs while
//   "animateTabSwitch" (on when unset) is on.
// - The sections of the page are those of the state's order that are not
//   hidden and whose place in the sub set matches the page. Each goes to
//   the area of its pin (the state's pins, else the section's default
//   pin); every area keeps the page's order.
// - The first list header counts as first only while the top area holds
//   no section; the first block of each pinned area always does. The
//   bottom area shows only while it holds a section.
// - The top and bottom areas lie on frosted glass in a glass theme, else
//   on the sidebar fill; the whole view on the sidebar's glass colour, else
//   the sidebar fill.
// - A page with no section shows, centred, that page's title and hint and
//   "Open Settings", which opens the settings window at its Sidebar page.
// - A section's block (header and content from the content table) is made
//   when the section first shows and kept while it moves between areas and
//   pages; changes of the layout, page or pins re-flow the areas on the
//   next turn, once for a burst of changes.
// - Each time the view is shown (not on the window's own re-exposure) it
//   refreshes the cloud and server disks, the volumes and their free space.
// Main thread.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    using Area = SidebarSectionBlock::Area;

    SidebarView(AppState& app, SidebarContents contents, QWidget* parent = nullptr);

    bool showsSubPage() const;
    // The sections the page shows, and those of one area, in order.
    QList<SidebarSection> pageSections() const;
    QList<SidebarSection> sections(Area area) const;
    // The block of a section on the page; null when it is not on it.
    SidebarSectionBlock* block(SidebarSection section) const;

    SidebarModeSwitch& modeSwitch() const { return *switch_; }
    QWidget& topArea() const { return *top_; }
    QScrollArea& scrollArea() const { return *scroll_; }
    QWidget& bottomArea() const { return *bottom_; }
    // The empty-page overlay and its two lines.
    QWidget& emptyPage() const { return *empty_; }
    QLabel& emptyTitle() const { return *emptyTitle_; }
    QLabel& emptyHint() const { return *emptyHint_; }
    // Opens the settings window at its Sidebar page.
    QPushButton& emptySettingsButton() const { return *emptySettings_; }
    // The areas' frosted surfaces; shown only in a glass theme.
    FrostedGlass& topGlass() const { return *topGlass_; }
    FrostedGlass& bottomGlass() const { return *bottomGlass_; }

    // Re-flows at once what would otherwise wait for the next turn.
    void reflow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void restyle();
    void placeEmptyPage();
    SidebarSectionBlock* blockFor(SidebarSection section);

    AppState& app_;
    const SidebarContents contents_;
    QHash<SidebarSection, SidebarSectionBlock*> blocks_;
    SidebarModeSwitch* switch_;
    QWidget* top_;
    FrostedGlass* topGlass_;
    QWidget* topPinned_;
    QVBoxLayout* topStack_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* listStack_;
    QWidget* bottom_;
    FrostedGlass* bottomGlass_;
    QVBoxLayout* bottomStack_;
    QWidget* empty_;
    QLabel* emptyTitle_;
    QLabel* emptyHint_;
    QPushButton* emptySettings_;
    // Where each shown section stands now.
    QHash<Area, QList<SidebarSection>> placed_;
    bool scheduled_ = false;
};

} // namespace tarnwick
