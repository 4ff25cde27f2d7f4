#pragma once

#include "remote/sharing/ShareDestination.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QGraphicsOpacityEffect;
class QHBoxLayout;

namespace tarnwick {

class AppState;
class MenuModel;
class ThemedMenuButton;

// The share section's header switch: where the shelf sends dropped files.
//
// Contract:
// - Two offered destinations or fewer (AppState::shareShown): one button
//   per destination in a row, its short name, the current one on the
//   accent. Three or more: one themed menu button with the current short
//   name and a chevron; its menu lists the offered destinations by title,
//   the current one checked.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Chip;
    class MenuLabel;

    void rebuild();
    void follow();
    void choose(ShareDestination destination);

    AppState& app_;
    QHBoxLayout* row_;
    QList<QAbstractButton*> buttons_;
    ThemedMenuButton* menu_ = nullptr;
    QGraphicsOpacityEffect* fade_;
};

} // namespace tarnwick
