/*
 * Keeps the open menu as a vector of levels, where a level's depth is its index and 0 is the top
 * one. Presenting a menu fills the vector and starts the event watch. Pointer reports from the
 * level views then move highlights, open or close deeper levels after a delay, or end in a chosen
 * entry; dismissing empties the vector and stops the watch. Delayed steps sleep in a coroutine and
 * carry a ticket, so cancelling one means making its ticket stale rather than stopping it.
 */
#include "ui/menus/ThemedMenu.h"

#include "ui/menus/MenuLevelView.h"
#include "ui/menus/MenuPanel.h"
#include "ui/menus/TagCircles.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace tarnwick {
namespace {

// A rectangle holds its top and left edges but not its bottom and right
// ones, so a point on the line between two stacked rows is the lower row's.
bool holds(const QRectF& rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

} // namespace

ThemedMenu::ThemedMenu(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock))
{
}

ThemedMenu::~ThemedMenu()
{
    // The panels are created without a parent, so destroying the controller would leave them on
    // screen; this hides them and queues their deletion.
    dismiss();
}

ThemedMenu& ThemedMenu::shared()
{
    // The application owns the controller. Once it has deleted it, the QPointer reads null and a
    // later call builds a new one instead of returning a dangling reference.
    static QPointer<ThemedMenu> menu;
    if (!menu) {
        menu = new ThemedMenu(Clock::system());
        menu->setParent(qApp);
    }
    return *menu;
}

void ThemedMenu::present(std::shared_ptr<MenuModel> model, QWidget* window, QPoint point)
{
    // Empties levels_, so that front() below is the new level, and makes the tickets of the former
    // menu's delayed steps stale.
    dismiss();
    // placeLevel right-aligns only while both anchor values are set. A menu opened at a point must
    // not inherit them, and presentBelow sets them after this call.
    anchorRight_.reset();
    anchorWindow_.clear();
    // Window and screen are set before makeLevel, which reads them for the transient parent and
    // the greatest height.
    window_ = window;
    screen_ = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    levels_.push_back(makeLevel(std::move(model), 0, std::nullopt));
    const QPointF topLeft = window ? window->mapToGlobal(QPointF(point)) : QPointF(point);
    placeLevel(levels_.front(), nullptr, topLeft);
    levels_.front().panel->show();
    openedAt_ = clock_->now();
    installMonitors();
}

void ThemedMenu::presentBelow(std::shared_ptr<MenuModel> model, QWidget* window, QRect anchor)
{
    present(std::move(model), window, QPoint(anchor.x(), anchor.y() + anchor.height() + 4));
    if (!window || levels_.empty())
        return;
    // present placed the level without the anchor, so it is placed again from the corner it got.
    // With a button spanning x 700 to 780 in a window ending at 800, a menu 160 wide would reach
    // 860, so its left edge moves to 780 - 160 = 620.
    anchorRight_ = window->mapToGlobal(QPointF(anchor.x() + anchor.width(), anchor.y() + anchor.height())).x();
    anchorWindow_ = window->window();
    placeLevel(levels_.front(), nullptr, levels_.front().panel->geometry().topLeft());
}

ThemedMenu::Level ThemedMenu::makeLevel(std::shared_ptr<MenuModel> model, int depth, std::optional<QUuid> parentEntry)
{
    Level level{std::move(model), std::make_shared<MenuLevelState>(), new MenuPanel, parentEntry};
    const double maxHeight = screen_ ? screen_->availableGeometry().height() - 24 : 776;
    level.panel->setLevelView(new MenuLevelView(level.model, level.state, depth, *this, maxHeight));
    // Wayland places a window only relative to its parent, as a popup.
    if (window_ && window_->window()->windowHandle()) {
        // Asking for the id forces the native window into being; before that windowHandle() is
        // null.
        level.panel->winId();
        level.panel->windowHandle()->setTransientParent(window_->window()->windowHandle());
    }
    return level;
}

QRectF ThemedMenu::visibleFrame() const
{
    // The QPointer clears when the screen goes away, so a menu placed after that falls back to the
    // primary screen.
    if (screen_)
        return screen_->availableGeometry();
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    return QRectF(0, 0, 1440, 900);
}

QPointF ThemedMenu::place(QSizeF size, const Anchor& anchor, QRectF visibleFrame, std::optional<QRectF> parentFrame)
{
    const double w = size.width();
    const double h = size.height();
    const QRectF& v = visibleFrame;
    double x = anchor.topLeft.x();
    double y = anchor.topLeft.y();
    // Right alignment comes first, so the screen checks below judge the position it yields.
    if (!parentFrame && anchor.anchorRight && anchor.windowRight && x + w > *anchor.windowRight)
        x = *anchor.anchorRight - w;
    // For a parent spanning x 1200 to 1400 on an area ending at 1440, a submenu 200 wide starts at
    // 1397 and would reach 1597; it goes to 1200 - 200 + 3 = 1003 instead.
    if (x + w > v.right())
        x = parentFrame ? parentFrame->left() - w + 3 : anchor.topLeft.x() - w;
    // In an area from 0 to 900, a first level 300 high at y 800 flips up to 500, and one 700 high
    // at y 250 stops at the top, 0. A submenu 300 high at y 800 is pushed up to 600.
    if (y + h > v.bottom())
        y = parentFrame ? v.bottom() - h : std::max(v.top(), anchor.topLeft.y() - h);
    // The outer max wins for a level larger than the area, so its top-left corner stays visible
    // and the excess runs over the right or bottom edge.
    x = std::max(v.left(), std::min(x, v.right() - w));
    y = std::max(v.top(), std::min(y, v.bottom() - h));
    return QPointF(x, y);
}

void ThemedMenu::placeLevel(const Level& level, const MenuPanel* parent, QPointF topLeft)
{
    if (!level.panel)
        return;
    const QSize size = level.panel->sizeHint();
    Anchor anchor{topLeft, std::nullopt, std::nullopt};
    if (!parent && anchorRight_ && anchorWindow_) {
        const QRect frame = anchorWindow_->frameGeometry();
        anchor.anchorRight = anchorRight_;
        // QRect::right() is x + width - 1, so the true edge is summed here.
        anchor.windowRight = frame.x() + frame.width();
    }
    const std::optional<QRectF> parentFrame =
        parent ? std::optional<QRectF>(QRectF(parent->geometry())) : std::nullopt;
    const QPointF origin = place(QSizeF(size), anchor, visibleFrame(), parentFrame);
    level.panel->setGeometry(QRect(QPoint(int(std::lround(origin.x())), int(std::lround(origin.y()))), size));
}

void ThemedMenu::dismiss()
{
    // A step still asleep is not interrupted; it wakes later, finds its ticket outdated and does
    // nothing.
    cancel(openWork_);
    cancel(closeWork_);
    // Hiding a level under the pointer reports that the pointer left it;
    // by then no level is open any more.
    std::vector<Level> closing;
    closing.swap(levels_);
    for (Level& level : closing)
        closeLevel(level);
    removeMonitors();
}

void ThemedMenu::closeLevel(Level& level)
{
    if (!level.panel)
        return;
    if (MenuLevelView* view = level.panel->levelView())
        view->detach();
    level.panel->hide();
    // The level may be closing from inside its own mouse handler.
    level.panel->deleteLater();
}

void ThemedMenu::closeLevels(int after)
{
    // `after` is the depth of the last level to keep: with three levels open, 0 closes two,
    // deepest first. Each level leaves the vector before its panel hides, so a pointer report
    // caused by hiding finds its depth out of range and is ignored.
    while (int(levels_.size()) > after + 1) {
        Level last = std::move(levels_.back());
        levels_.pop_back();
        closeLevel(last);
    }
}

void ThemedMenu::openSubmenu(const MenuEntry& entry, int depth, bool selectFirst)
{
    if (entry.kind() != MenuEntry::Kind::submenu || !entry.isEnabled || depth >= int(levels_.size()))
        return;
    cancel(openWork_);
    cancel(closeWork_);
    // The row's submenu is already open, so it stays as it is instead of being rebuilt. A key
    // still moves the highlight into it.
    if (depth + 1 < int(levels_.size()) && levels_[size_t(depth) + 1].parentEntry == entry.id) {
        if (selectFirst)
            moveHighlight(+1, depth + 1);
        return;
    }
    closeLevels(depth);
    levels_[size_t(depth)].state->setHighlighted(entry.id);
    auto child = std::make_shared<MenuModel>();
    const QUuid parentEntry = entry.id;
    entry.content()(*child);
    levels_.push_back(makeLevel(std::move(child), depth + 1, parentEntry));
    // Looked up only after push_back, which may move the vector's storage and invalidate earlier
    // references.
    const Level& parent = levels_[size_t(depth)];
    const QRectF row = parent.state->rowFrames().value(parentEntry);
    const QRectF frame(parent.panel->geometry());
    // The child overlaps the parent's right edge by 3 points and starts 5 above the row: with a
    // right edge of 500, a top of 100 and the row at 40, its corner is (497, 135).
    placeLevel(levels_.back(), parent.panel, QPointF(frame.right() - 3, frame.top() + row.top() - 5));
    levels_.back().panel->show();
    if (selectFirst)
        moveHighlight(+1, depth + 1);
}

void ThemedMenu::refitLevel(int depth)
{
    if (depth < 0 || depth >= int(levels_.size()))
        return;
    const Level& level = levels_[size_t(depth)];
    if (!level.panel)
        return;
    // Starting from the present corner, the level moves only if its new size passes an edge; a
    // submenu also needs the parent's frame to know which side to flip to.
    placeLevel(level, depth > 0 ? levels_[size_t(depth) - 1].panel.data() : nullptr,
               level.panel->geometry().topLeft());
}

void ThemedMenu::moveHighlight(int step, int depth)
{
    if (depth < 0 || depth >= int(levels_.size()))
        return;
    const Level& level = levels_[size_t(depth)];
    MenuModel::EntryList selectable;
    for (const std::shared_ptr<MenuEntry>& entry : level.model->visibleEntries()) {
        if (entry->isSelectable())
            selectable.append(entry);
    }
    if (selectable.isEmpty())
        return;
    const qsizetype count = selectable.size();
    // Used when no selectable row is highlighted: going down starts at the first row, going up at
    // the last.
    qsizetype index = step < 1 ? count - 1 : 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (level.state->highlighted() == selectable[i]->id) {
            // Adding count keeps the remainder from being negative: among 4 rows, up from 0 gives
            // (0 - 1 + 4) % 4 = 3, and down from 3 gives 8 % 4 = 0.
            index = (i + step + count) % count;
            break;
        }
    }
    level.state->setHighlighted(selectable[index]->id);
}

std::shared_ptr<MenuEntry> ThemedMenu::entry(const Level& level, QPointF point) const
{
    const QHash<QUuid, QRectF>& frames = level.state->rowFrames();
    // A QHash has no fixed order, so this relies on row frames not overlapping; the half-open test
    // in `holds` gives a shared border to one row.
    for (auto frame = frames.cbegin(); frame != frames.cend(); ++frame) {
        if (holds(frame.value(), point))
            return level.model->entry(frame.key());
    }
    return nullptr;
}

void ThemedMenu::pointerMoved(std::optional<QPointF> point, int depth)
{
    if (depth < 0 || depth >= int(levels_.size()))
        return;
    const Level& level = levels_[size_t(depth)];
    const std::shared_ptr<MenuEntry> hit = point ? entry(level, *point) : nullptr;
    // Cleared on each report and set again below only over a tags row, so no ring stays behind
    // when the pointer moves off.
    level.state->setTagHover(std::nullopt);
    const bool deeperOpen = depth + 1 < int(levels_.size());
    if (!hit) {
        // The row of an open submenu stays highlighted.
        if (!deeperOpen)
            level.state->setHighlighted(std::nullopt);
        return;
    }
    if (hit->kind() == MenuEntry::Kind::tags && level.state->rowFrames().contains(hit->id)) {
        const QRectF row = level.state->rowFrames().value(hit->id);
        level.state->setTagHover(TagCircles::tagCircleIndex(TagCircles::kTargets, *point - row.topLeft(), row.height()));
    }
    // Reaching a row of the deeper level before the close delay ends cancels the close, so a
    // slanting move across the parent's other rows does not lose the submenu.
    if (depth > 0) {
        // The row that opened this level stays highlighted while the pointer is inside.
        cancel(closeWork_);
        levels_[size_t(depth) - 1].state->setHighlighted(level.parentEntry);
    }
    level.state->setHighlighted(hit->isSelectable() ? std::optional<QUuid>(hit->id) : std::nullopt);
    if (!hit->isSelectable())
        return;
    if (deeperOpen && levels_[size_t(depth) + 1].parentEntry == hit->id) {
        cancel(closeWork_);
        return;
    }
    cancel(openWork_);
    if (hit->kind() == MenuEntry::Kind::submenu) {
        // The captured shared_ptr keeps the entry alive during the wait, and openSubmenu checks
        // the depth again in case levels have closed since. Each further move over the row
        // restarts the delay.
        schedule(&ThemedMenu::openWork_, kOpenDelay,
                 [hit, depth](ThemedMenu& menu) { menu.openSubmenu(*hit, depth, false); });
        return;
    }
    if (!deeperOpen)
        return;
    schedule(&ThemedMenu::closeWork_, kCloseDelay, [depth](ThemedMenu& menu) { menu.closeLevels(depth); });
}

void ThemedMenu::pointerClicked(int depth, QPointF point)
{
    if (depth < 0 || depth >= int(levels_.size()))
        return;
    const Level& level = levels_[size_t(depth)];
    const std::shared_ptr<MenuEntry> hit = entry(level, point);
    if (!hit)
        return;
    if (hit->kind() == MenuEntry::Kind::tags && level.state->rowFrames().contains(hit->id)) {
        const QRectF row = level.state->rowFrames().value(hit->id);
        const std::optional<int> target =
            TagCircles::tagCircleIndex(TagCircles::kTargets, point - row.topLeft(), row.height());
        // A click on the tags row beside the targets leaves the menu open.
        if (!target)
            return;
        // An index past the colours means the cross, and the callback then receives an empty tag.
        const std::optional<FinderTag> tag =
            *target < int(FinderTag::allCases.size()) ? std::optional<FinderTag>(FinderTag::allCases[size_t(*target)])
                                                      : std::nullopt;
        // The queued call owns this copy, so it does not depend on the entry once dismiss has
        // dropped the level.
        MenuEntry::Pick pick = hit->pick();
        dismiss();
        // With qApp as context rather than this controller, the choice still runs if the
        // controller is destroyed before the next turn.
        if (pick)
            QTimer::singleShot(0, qApp, [pick, tag] { pick(tag); });
        return;
    }
    activate(*hit, depth);
}

void ThemedMenu::activate(const MenuEntry& entry, int depth)
{
    if (!entry.isEnabled)
        return;
    switch (entry.kind()) {
    case MenuEntry::Kind::action: {
        MenuEntry::Action action = entry.action();
        dismiss();
        // On a later turn, with every level hidden and nothing watching
        // events: the action may open another menu.
        if (action)
            QTimer::singleShot(0, qApp, std::move(action));
        break;
    }
    case MenuEntry::Kind::submenu:
        openSubmenu(entry, depth, false);
        break;
    // Other kinds run nothing and leave the menu open; a tags row needs a pointer position and is
    // handled in pointerClicked.
    default:
        break;
    }
}

void ThemedMenu::schedule(Delayed ThemedMenu::*slot, Clock::Duration after, std::function<void(ThemedMenu&)> step)
{
    Delayed& work = this->*slot;
    // Cancelling raises the ticket and the new step takes the raised value: from 4 it becomes 5,
    // and a later cancel makes it 6, so the sleeper holding 5 gives up.
    cancel(work);
    runLater(QPointer<ThemedMenu>(this), clock_, after, slot, work.ticket, std::move(step));
}

// Static, with its parameters by value, because the controller may be destroyed during the sleep;
// the coroutine frame keeps its own copies and reaches the slot through the QPointer only after
// the null check.
QCoro::Task<> ThemedMenu::runLater(QPointer<ThemedMenu> menu, std::shared_ptr<Clock> clock, Clock::Duration after,
                                   Delayed ThemedMenu::*slot, quint64 ticket, std::function<void(ThemedMenu&)> step)
{
    QCoro::Task<> waiting = clock->sleep(after);
    co_await waiting;
    if (!menu || (menu.data()->*slot).ticket != ticket)
        co_return;
    // The ticket is retired before the step runs; doing it afterwards would cancel work the step
    // itself had scheduled in the same slot.
    cancel(menu.data()->*slot);
    step(*menu);
}

} // namespace tarnwick
