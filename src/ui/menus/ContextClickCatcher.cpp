/*
 * Turns a context click on a widget into a themed menu: an event filter on the receiving widget
 * picks out the click, the make function builds a model for that point, and the menu presents it
 * in the window's coordinates. The free functions at the end wrap a caller's fill function into
 * such a make function and differ in the menu they use and in whether the click point is passed
 * on.
 */
#include "ui/menus/ContextClickCatcher.h"

#include "ui/menus/ThemedMenu.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMouseEvent>

namespace tarnwick {
namespace {

// The widget that receives the view's mouse events: a scroll area hands
// its viewport's events to its own handlers, past the area's filters.
QWidget& receiver(QWidget& view)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&view); area && area->viewport())
        return *area->viewport();
    return view;
}

} // namespace

// The receiver is looked up once, here, so a scroll area must already have its final viewport. The
// parent is the view itself, not the viewport, so the view deletes the catcher.
ContextClickCatcher::ContextClickCatcher(QWidget& view, Make make, ThemedMenu& menu)
    : QObject(&view), view_(&receiver(view)), make_(std::move(make)), menu_(menu)
{
    view_->installEventFilter(this);
}

bool ContextClickCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view_)
        return false;
    if (event->type() == QEvent::ContextMenu) {
        const auto* context = static_cast<QContextMenuEvent*>(event);
        if (context->reason() != QContextMenuEvent::Mouse)
            return false;
        openMenu(context->pos());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !(press->modifiers() & Qt::MetaModifier))
            return false;
        openMenu(press->position().toPoint());
        return true;
    }
    return false;
}

void ContextClickCatcher::openMenu(QPoint viewPoint)
{
    // The guarded pointer is null once the receiver is destroyed, and calling an empty
    // std::function would throw.
    if (!view_ || !make_)
        return;
    std::shared_ptr<MenuModel> model = make_(viewPoint);
    if (!model || model->entries().isEmpty())
        return;
    menu_.present(std::move(model), view_->window(), view_->mapTo(view_->window(), viewPoint));
}

ContextClickCatcher* themedContextMenu(QWidget& view, std::function<void(MenuModel&)> build)
{
    return themedContextMenu(view, std::move(build), ThemedMenu::shared());
}

ContextClickCatcher* themedContextMenu(QWidget& view, std::function<void(MenuModel&)> build, ThemedMenu& menu)
{
    return new ContextClickCatcher(
        view,
        [build = std::move(build)](QPoint) {
            auto model = std::make_shared<MenuModel>();
            build(*model);
            return model;
        },
        menu);
}

ContextClickCatcher* themedContextMenuAt(QWidget& view, std::function<void(MenuModel&, QPoint)> build)
{
    return new ContextClickCatcher(
        view,
        [build = std::move(build)](QPoint at) {
            auto model = std::make_shared<MenuModel>();
            build(*model, at);
            return model;
        },
        ThemedMenu::shared());
}

} // namespace tarnwick
