/*
 * Sets up a window that shows without taking focus and keeps its single level view stretched over
 * its whole area. The view supplies the size hint, `setLevelView` and each resize push the panel's
 * rectangle back into it, and a theme change renews the corner radius.
 */
#include "ui/menus/MenuPanel.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/kit/RoundedWindow.h"
#include "ui/menus/MenuLevelView.h"

namespace tarnwick {

MenuPanel::MenuPanel()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    outline_ = new RoundedWindow(*this, MenuLevelView::cornerRadius());
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this,
            [this] { outline_->setRadius(MenuLevelView::cornerRadius()); });
}

void MenuPanel::setLevelView(MenuLevelView* view)
{
    view_ = view;
    view_->setParent(this);
    view_->setGeometry(rect());
}

QSize MenuPanel::sizeHint() const
{
    return view_ ? view_->sizeHint() : QSize(0, 0);
}

void MenuPanel::resizeEvent(QResizeEvent*)
{
    // A resize can arrive before `setLevelView` has been called.
    if (view_)
        view_->setGeometry(rect());
}

} // namespace tarnwick
