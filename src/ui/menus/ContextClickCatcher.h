#pragma once

#include "ui/menus/MenuModel.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tarnwick {

class ThemedMenu;

// Opens a themed menu where the user right-clicks a view, or left-clicks it
// with Meta held (Ctrl+click toggles the selection here, so the Mac's
// Control-click becomes Meta-click). The menu is built afresh for each
// click and opens at the pointer.
//
// Contract:
// - The catcher watches the view (for a scroll area, its viewport): a
//   context-menu event of the mouse and a Meta left press. Plain clicks,
//   and the menu key, pass untouched.
// - Qt offers the events to the innermost widget under the pointer first
//   and passes one it ignores outwards, so a catcher inside another's view
//   (a row in a list) takes the clicks inside it and the outer catcher
//   those outside; a hidden view gets none.
// - A context click the catcher takes goes no further, also when the build
//   leaves the menu empty, which opens nothing. The right press before it
//   reaches the view as usual (a list selects the row under it).
// Main thread; it lives as the view's child.
class ContextClickCatcher : public QObject {
    Q_OBJECT
public:
    // Makes the menu for one click at a point of the view (of its viewport,
    // for a scroll area); none for no menu.
    using Make = std::function<std::shared_ptr<MenuModel>(QPoint)>;

    ContextClickCatcher(QWidget& view, Make make, ThemedMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMenu(QPoint viewPoint);

    QPointer<QWidget> view_;
    Make make_;
    ThemedMenu& menu_;
};

// Gives `view` a context menu: on each context click a fresh model with
// its defaults is filled by `build` and shown by `menu`.
ContextClickCatcher* themedContextMenu(QWidget& view, std::function<void(MenuModel&)> build);
ContextClickCatcher* themedContextMenu(QWidget& view, std::function<void(MenuModel&)> build, ThemedMenu& menu);
// The same, for a menu that depends on where the view was clicked (a point
// of the view, or of its viewport for a scroll area).
ContextClickCatcher* themedContextMenuAt(QWidget& view, std::function<void(MenuModel&, QPoint)> build);

} // namespace tarnwick
