#pragma once

#include "remote/sharing/ShareDestination.h"

#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QHBoxLayout;

namespace tarnwick {

class AppState;
class MenuModel;
class ThemedMenuButton;

// The share section's header switch: where the shelf sends dropped files.
//
// Contract:
// - The offer is the shown destinations that are set up on this computer
//   (ShareSetUp.h), looked at off the main thread as the switch is made and
//   again when the shown destinations or their accounts change (the latest
//   look started wins); before the first answer, and when nothing is set
//   up, there is no offer and the switch draws nothing.
// - Two offered destinations or fewer: one button per destination in a
//   row, its short name, the current one on the accent. Three or more: one
//   themed menu button with the current short name and a chevron; its menu
//   lists the offered destinations by title, the current one checked.
// - Choosing sets the state's destination when it differs and saves the
//   settings in every case.
// - While a share runs the switch takes no clicks and is drawn at half
//   opacity. It follows the offer, the destination and the run as they
//   change.
// Main thread; the state outlives the switch.
class ShareDestinationSwitch : public QWidget {
    Q_OBJECT
public:
    explicit ShareDestinationSwitch(AppState& app, QWidget* parent = nullptr);

    // The inline buttons, in offer order; empty while the menu stands.
    const QList<QAbstractButton*>& buttons() const { return buttons_; }
    // The menu button; none while the buttons stand.
    ThemedMenuButton* menuButton() const { return menu_; }
    void buildMenu(MenuModel& menu);
    double opacity() const;
    // The destinations the last look found set up; none before it answered.
    const std::optional<QSet<ShareDestination>>& setUp() const { return setUp_; }
    QList<ShareDestination> offered() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Chip;
    class MenuLabel;

    void rebuild();
    void follow();
    void choose(ShareDestination destination);
    void lookAgain();

    AppState& app_;
    QHBoxLayout* row_;
    QList<QAbstractButton*> buttons_;
    ThemedMenuButton* menu_ = nullptr;
    QGraphicsOpacityEffect* fade_;
    std::optional<QSet<ShareDestination>> setUp_;
    quint64 looks_ = 0;
};

} // namespace tarnwick
