#include "ui/chrome/WindowCorners.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/RoundedWindow.h"

#include <QWidget>

namespace tarnwick {
namespace {

ThemeStyle currentStyle() { return Theme::resolved().style; }

} // namespace

WindowCorners::WindowCorners(QWidget& window)
    : QObject(&window), window_(window),
      outline_(new RoundedWindow(window, cornerRadius(currentStyle()), RoundedWindow::Shaping::masked))
{
    refresh();
}

double WindowCorners::cornerRadius(ThemeStyle style)
{
    switch (style) {
    case ThemeStyle::instrument: return 20;
    case ThemeStyle::teenage: return 14;
    default: return 16;
    }
}

double WindowCorners::radius() const { return outline_->radius(); }

void WindowCorners::refresh()
{
    // The system's own square outline fills the screen; a window in the
    // desktop's frame takes the frame's outline.
    const bool square = window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)
                        || !window_.windowFlags().testFlag(Qt::FramelessWindowHint);
    outline_->setRadius(square ? 0 : cornerRadius(currentStyle()));
}

} // namespace tarnwick
