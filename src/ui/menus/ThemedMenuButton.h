#pragma once

#include "ui/menus/MenuModel.h"

#include <QAbstractButton>

#include <functional>

namespace tarnwick {

class ThemedMenu;

// A button that opens a themed menu right below itself, built afresh by
// `build` on every press. It draws nothing of its own: its label is a
// widget laid over it (setLabel), or a subclass paints.
//
// Contract:
// - A completed click opens the menu under the button's rectangle in its
//   window; a button not shown in a window does nothing, nor does a build
//   that leaves the menu empty.
// - The menu is at least 120 points wide and at least as wide as the
//   button, whatever `build` set.
// Main thread.
class ThemedMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    using Build = std::function<void(MenuModel&)>;

    static constexpr double kLeastMenuWidth = 120;

    explicit ThemedMenuButton(Build build, QWidget* parent = nullptr);
    ThemedMenuButton(Build build, ThemedMenu& menu, QWidget* parent = nullptr);

    // Lays `label` over the whole button; it takes no clicks.
    void setLabel(QWidget* label);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void open();

    Build build_;
    ThemedMenu& menu_;
    QWidget* label_ = nullptr;
};

} // namespace tarnwick
