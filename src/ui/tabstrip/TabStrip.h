#pragma once

#include "core/panes/PaneSide.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QRectF>
#include <QUuid>
#include <QWidget>

namespace tarnwick {

class AppState;
class MenuModel;
class PaneModel;
class TabChip;
class TabModel;
class TabTrack;
class ThemedMenu;
class ToolbarIconButton;

// A pane's row of tabs: equal chips on a rounded track with the active
// chip's hole and pill, and the new-tab button at the trailing end. A click
// on a chip makes its tab the pane's active tab and the pane the active
// side; the chip's cross closes the tab; a right click opens the tab's
// themed menu (colour, lock, duplicate, close, close others).
//
// Contract:
// - The strip is kHeight high. Chips are chipWidth() wide, placed kPadding
//   in and kSpacing apart, at least kLeastChip even when they then need
//   more than the area; the row never scrolls.
// - Chips follow the pane's tabs in order, one per tab identity, and
//   redraw when a tab's title, tool, colour, lock or place changes.
// - The hole springs to the active chip when the active index or the tab
//   count changes, if "animateTabSwitch" (on when unset) is on and the
//   desktop allows motion; otherwise, and on resizes, it jumps.
// - With kMostTabs tabs the new-tab button is disabled and its tool tip
//   names the limit. Main thread; the pane's tabs are watched while shown.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;
    static constexpr int kSpacing = 2;
    static constexpr int kPadding = 3;
    static constexpr double kLeastChip = 64;
    static constexpr double kWidestChip = 168;

    TabStrip(AppState& app, PaneSide side, QWidget* parent = nullptr);
    TabStrip(AppState& app, PaneSide side, ThemedMenu& menu, QWidget* parent = nullptr);
    ~TabStrip() override;

    PaneSide side() const { return side_; }
    PaneModel& pane() const;

    // The width of every chip in a chip area `areaWidth` wide holding
    // `count` chips.
    static double chipWidth(double areaWidth, qsizetype count);
    // Where the active chip at `index` lies in a chip area `areaHeight` high.
    static QRectF holeRect(double chipWidth, qsizetype index, double areaHeight);

    // What the chips, the cross, the button and the menu do.
    void select(qsizetype index);
    void close(TabModel& tab);
    void newTab();
    void duplicate(TabModel& tab);
    void closeOthers(TabModel& tab);
    void tabMenu(MenuModel& menu, TabModel& tab);
    void colorMenu(MenuModel& menu, TabModel& tab);

    // The chip area's width and the chips' width now.
    double areaWidth() const;
    double currentChipWidth() const;
    const QList<TabChip*>& chips() const { return chips_; }
    ToolbarIconButton& newTabButton() const { return *newTab_; }
    TabTrack& track() const { return *track_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool motionAllowed() const;
    // Makes the chips match the pane's tabs, then their faces and places.
    void rebuild();
    void refreshFaces(bool animated);
    void place(bool animated);
    void refreshButton();
    void watchTabs();

    AppState& app_;
    const PaneSide side_;
    ThemedMenu& menu_;
    TabTrack* track_;
    ToolbarIconButton* newTab_;
    QList<TabChip*> chips_;
    QHash<QUuid, TabChip*> chipByTab_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
