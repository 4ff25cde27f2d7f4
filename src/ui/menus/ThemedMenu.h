#pragma once

#include "platform/time/Clock.h"
#include "ui/menus/MenuLevelState.h"
#include "ui/menus/MenuModel.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QScreen;

namespace tarnwick {

class MenuPanel;

// Shows a menu model as a cascade of themed level windows and runs it
// until an entry is chosen or the menu is dismissed. One menu is open at a
// time: presenting another closes the first. Submenus open 0.15 s after
// the pointer last moved over their row (at once on a click) and deeper
// levels close 0.25 s after the pointer moved on to an action row, both
// on the clock. A chosen action or tag colour runs on a later turn of the
// event loop, after every level is hidden and nothing watches events any
// more, so it may present another menu; closing never runs anything.
//
// While a menu is open the controller watches the application's events:
// keys (`handleKey`, always on the deepest level; Ctrl chords close the
// menu and go on), presses outside every level (they close it; only a
// right press goes on, to open the next context menu), wheel turns outside
// (they close it unless within 0.45 s of opening, with momentum, or of at
// most 2 points), and the application losing activation (it closes).
//
// Coordinates: window and screen points are Qt's (top-left origin); points
// from a level and its row frames are in that level's own coordinates.
// Main thread only.
class ThemedMenu : public QObject {
    Q_OBJECT
public:
    // One open level: its model and state, the window that shows it, and
    // the id of the submenu entry above that opened it (none at the top).
    struct Level {
        std::shared_ptr<MenuModel> model;
        std::shared_ptr<MenuLevelState> state;
        QPointer<MenuPanel> panel;
        std::optional<QUuid> parentEntry;
    };

    // Where a first level goes: its top-left corner, and for a menu below
    // a button the button's right edge and the right edge of its window.
    struct Anchor {
        QPointF topLeft;
        std::optional<double> anchorRight = std::nullopt;
        std::optional<double> windowRight = std::nullopt;
    };

    static constexpr Clock::Duration kOpenDelay = std::chrono::milliseconds(150);
    static constexpr Clock::Duration kCloseDelay = std::chrono::milliseconds(250);
    static constexpr Clock::Duration kScrollGrace = std::chrono::milliseconds(450);

    explicit ThemedMenu(std::shared_ptr<Clock> clock = Clock::system());
    ~ThemedMenu() override;

    // The program's controller.
    static ThemedMenu& shared();

    // Opens `model` with its first level's top-left at `point` of `window`.
    void present(std::shared_ptr<MenuModel> model, QWidget* window, QPoint point);
    // Opens `model` 4 points below `anchor` (window coordinates), at its
    // left edge, or right-aligned with it when it would pass the window's
    // right edge.
    void presentBelow(std::shared_ptr<MenuModel> model, QWidget* window, QRect anchor);
    // Closes every level without running anything.
    void dismiss();

    bool isOpen() const { return !levels_.empty(); }
    const std::vector<Level>& levels() const { return levels_; }
    const std::shared_ptr<Clock>& clock() const { return clock_; }

    // From the level views: the pointer is at `point` of the level at
    // `depth`, or left it; a button was released there; the number of the
    // level's entries changed, so its window is fitted again keeping its
    // top-left corner. A depth beyond the open levels is ignored.
    void pointerMoved(std::optional<QPointF> point, int depth);
    void pointerClicked(int depth, QPointF point);
    void refitLevel(int depth);

    // A key pressed while the menu is open; true when the menu took it.
    bool handleKey(const QKeyEvent& event);

    // The top-left of a level of `size` over the screen's available area
    // `visibleFrame`: to the left of the point when it would pass the right
    // edge (a submenu, `parentFrame` given, to the left of its parent,
    // overlapping it by 3 points), upward from the point when it would pass
    // the bottom but never above the top (a submenu is pushed up instead);
    // right-aligned with an anchor that would pass its window's right edge;
    // and always inside the area.
    static QPointF place(QSizeF size, const Anchor& anchor, QRectF visibleFrame,
                         std::optional<QRectF> parentFrame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A delayed step that a newer one or a cancel replaces.
    struct Delayed {
        quint64 ticket = 0;
    };

    Level makeLevel(std::shared_ptr<MenuModel> model, int depth, std::optional<QUuid> parentEntry);
    void placeLevel(const Level& level, const MenuPanel* parent, QPointF topLeft);
    QRectF visibleFrame() const;
    void installMonitors();
    void removeMonitors();
    void closeLevels(int after);
    void closeLevel(Level& level);
    void openSubmenu(const MenuEntry& entry, int depth, bool selectFirst);
    void moveHighlight(int step, int depth);
    void activate(const MenuEntry& entry, int depth);
    std::shared_ptr<MenuEntry> entry(const Level& level, QPointF point) const;
    bool isMenuEvent(QObject* watched) const;
    void typeToSelect(const QString& text, int depth);

    void schedule(Delayed ThemedMenu::*slot, Clock::Duration after, std::function<void(ThemedMenu&)> step);
    static void cancel(Delayed& work) { ++work.ticket; }
    static QCoro::Task<> runLater(QPointer<ThemedMenu> menu, std::shared_ptr<Clock> clock, Clock::Duration after,
                                  Delayed ThemedMenu::*slot, quint64 ticket, std::function<void(ThemedMenu&)> step);

    std::shared_ptr<Clock> clock_;
    std::vector<Level> levels_;
    bool monitoring_ = false;
    QMetaObject::Connection resignObserver_;
    Delayed openWork_;
    Delayed closeWork_;
    QPointer<QWidget> window_;
    QPointer<QScreen> screen_;
    Clock::Duration openedAt_{};
    std::optional<double> anchorRight_;
    QPointer<QWidget> anchorWindow_;
};

} // namespace tarnwick
