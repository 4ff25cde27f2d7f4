#pragma once

#include <QWidget>

namespace tarnwick {

class MenuLevelView;
class RoundedWindow;

// The window of one menu level: a frameless top-level that never takes the
// keyboard nor activates (the window the menu came from keeps both), placed
// exactly where the controller puts it, rounded with the level's corner
// radius, showing tool tips although it is never active. It holds one
// level view, which fills it and decides its size. Main thread.
class MenuPanel : public QWidget {
    Q_OBJECT
public:
    MenuPanel();

    void setLevelView(MenuLevelView* view);
    MenuLevelView* levelView() const { return view_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MenuLevelView* view_ = nullptr;
    RoundedWindow* outline_ = nullptr;
};

} // namespace tarnwick
