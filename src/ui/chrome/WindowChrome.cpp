/*
 * Gives the window around this frame a title row of its own. configure builds the parts once,
 * corrects what may have changed and ends in relayout, which places buttons, header, backdrop and
 * lid blur. Event filters on the window and its native handle, and the frame's own events, lead
 * back to these two methods. The handle may come later than the widget or be replaced, so
 * configure is also queued on the event loop and watch compares handles on each pass. Settings
 * given before the frame is in a window are stored until configure can use them.
 */
#include "ui/chrome/WindowChrome.h"

#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeStore.h"
#include "platform/system/LidSensor.h"
#include "platform/time/Clock.h"
#include "ui/chrome/LidBlurOverlay.h"
#include "ui/chrome/TitlebarBackdrop.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/chrome/WindowEdgeBand.h"
#include "ui/chrome/WindowLights.h"
#include "ui/theme/ApplyAppearance.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace tarnwick {
namespace {

// A place another part of the window fills later: no paint, no clicks.
QWidget* emptyPlace(QWidget* parent)
{
    auto* place = new QWidget(parent);
    place->setAttribute(Qt::WA_TransparentForMouseEvents);
    place->setFocusPolicy(Qt::NoFocus);
    return place;
}

} // namespace

WindowChrome::WindowChrome(QWidget& content, QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(&content, 1);
    configure();
}

// At 1000 wide the header gets 912; from 288 down it stays at 200, so a narrower window cuts the
// row off instead of squeezing it.
int WindowChrome::headerWidth(int windowWidth) { return std::max(windowWidth - kLightsStrip, kLeastHeaderWidth); }

namespace {

WindowLights::Light lightOf(WindowButtonLayout::Button button)
{
    switch (button) {
    case WindowButtonLayout::Button::close: return WindowLights::close;
    case WindowButtonLayout::Button::minimize: return WindowLights::minimize;
    case WindowButtonLayout::Button::maximize: return WindowLights::zoom;
    }
    return WindowLights::close;
}

} // namespace

void WindowChrome::setButtonLayout(const WindowButtonLayout::Layout& layout)
{
    buttonLayout_ = layout;
    relayout();
}

void WindowChrome::setDesktopFrame(bool desktop)
{
    if (std::exchange(desktopFrame_, desktop) == desktop)
        return;
    configure();
}

void WindowChrome::configure()
{
    QWidget* window = this->window();
    // Without a parent the frame is its own window and there is nothing to configure yet; the
    // ParentChange event leads back here.
    if (window == this)
        return;
    // Equal means wrong here, as the frameless flag must be the opposite of desktopFrame_. show()
    // can enter configure again through the Show event, but the flag is right by then, so the
    // nested pass skips this block.
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint) == desktopFrame_) {
        // Changing the flags hides a shown window.
        const bool shown = window->isVisible();
        window->setWindowFlag(Qt::FramelessWindowHint, !desktopFrame_);
        if (shown)
            window->show();
    }
    Theme::takeAppearance(*window);
    if (!titleRow_)
        buildTitleRow(*window);
    if (!lidBlur_) {
        lidBlur_ = emptyPlace(this);
        lidBlur_->hide();
    }
    if (!corners_) {
        corners_ = new WindowCorners(*window);
        connect(&ThemeStore::shared(), &ThemeStore::currentChanged, corners_, &WindowCorners::refresh);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, corners_, &WindowCorners::refresh);
    }
    // Sets window_, without which relayout returns at once; relayout uses lidBlur_ and corners_
    // unchecked, so both must be made before this.
    watch(*window);
    installLidBlur();
    relayout();
}

void WindowChrome::setLidBlurSetting(std::function<bool()> enabled)
{
    lidBlurSetting_ = std::move(enabled);
    installLidBlur();
}

void WindowChrome::installLidBlur()
{
    // Called from configure and from setLidBlurSetting, since either the widgets or the setting
    // may come first; the call that finds both goes on.
    if (lidBlurInstalled_ || !lidBlurSetting_ || !lidBlur_ || !corners_)
        return;
    LidBlurOverlay* overlay = LidBlurOverlay::install(
        *this, {.enabled = lidBlurSetting_,
                .sensor = &LidSensor::shared(),
                .clock = Clock::system(),
                .builtIn = &DisplayBoostWatcher::isBuiltIn,
                .cornerRadius = [corners = corners_] { return corners->radius(); }});
    if (!overlay)
        return;
    lidBlurInstalled_ = true;
    // The overlay takes over the placeholder's pointer, so relayout and the resize handling size
    // it in the same way.
    delete lidBlur_;
    lidBlur_ = overlay;
}

void WindowChrome::buildTitleRow(QWidget& window)
{
    titleRow_ = new WindowDragArea(this);
    titleRow_->setFixedHeight(kTitleHeight);
    backdrop_ = new TitlebarBackdrop(titleRow_);
    // The pictures are made for the window's content: this frame, under
    // the menu bar.
    backdrop_->attach(this);
    QPointer<QWidget> target(&window);
    lights_ = new WindowLights(
        [target] {
            if (target)
                target->close();
        },
        [target] {
            if (target)
                target->showMinimized();
        },
        [target] {
            if (target)
                WindowDragArea::zoom(*target);
        },
        titleRow_);
    // Until the header fills it, its place is the row's own: it drags.
    header_ = new QWidget(titleRow_);
    column_->insertWidget(0, titleRow_);
}

void WindowChrome::watch(QWidget& window)
{
    if (window_ != &window) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = &window;
        window.installEventFilter(this);
        delete edges_;
        edges_ = new WindowEdgeBand(window);
    }
    // Runs on every pass, even for the same window, because its native handle may have appeared or
    // changed since.
    edges_->attach();
    QWindow* handle = window.windowHandle();
    if (!handle || handle == handle_)
        return;
    if (handle_) {
        handle_->removeEventFilter(this);
        disconnect(handle_, nullptr, this, nullptr);
    }
    handle_ = handle;
    handle->installEventFilter(this);
    // relayout also updates the lights, so they are repainted when the window gains or loses
    // activation.
    connect(handle, &QWindow::activeChanged, this, &WindowChrome::relayout);
}

void WindowChrome::relayout()
{
    if (!window_ || !header_)
        return;
    const int width = window_->width();
    // One group of buttons: the side the desktop puts them on (the right
    // when it puts some there), in its order.
    buttonsAtLeft_ = buttonLayout_.right.isEmpty() && !buttonLayout_.left.isEmpty();
    QList<WindowLights::Light> order;
    for (const WindowButtonLayout::Button button : buttonsAtLeft_ ? buttonLayout_.left : buttonLayout_.right)
        order.append(lightOf(button));
    // With no buttons on either side the lights keep the order they had.
    if (!order.isEmpty())
        lights_->setOrder(order);
    // At 1000 wide the right strip starts at 912 and lights 60 wide would stand at 926; at 250 it
    // starts at 200, where the header ends, so the two do not overlap.
    const int strip = buttonsAtLeft_ ? 0 : std::max(width - kLightsStrip, kLeastHeaderWidth);
    const QPoint lightsAt(strip + (kLightsStrip - lights_->width()) / 2, (kTitleHeight - lights_->height()) / 2);
    if (lights_->pos() != lightsAt)
        lights_->move(lightsAt);
    lights_->setVisible(!desktopFrame_);
    const QRect wanted(headerLeft(), 0, desktopFrame_ ? std::max(width, kLeastHeaderWidth) : headerWidth(width),
                       kTitleHeight);
    if (header_->geometry() != wanted)
        header_->setGeometry(wanted);
    if (backdrop_->size() != QSize(width, kTitleHeight))
        backdrop_->setGeometry(0, 0, width, kTitleHeight);
    if (lidBlur_->geometry() != rect())
        lidBlur_->setGeometry(rect());
    corners_->refresh();
    lights_->update();
    Q_EMIT relaidOut();
}

bool WindowChrome::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        configure();
        // A second pass once the event loop runs, when a native handle missing during this event
        // can be there; `this` as context drops the call if the frame is gone.
        QTimer::singleShot(0, this, &WindowChrome::configure);
        break;
    case QEvent::Resize:
        // The frame can be resized without its window, which the event filter would not see.
        if (lidBlur_)
            lidBlur_->setGeometry(rect());
        break;
    default: break;
    }
    return handled;
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == window_) {
        if (type == QEvent::Resize || type == QEvent::WindowStateChange)
            relayout();
        else if (type == QEvent::Show)
            QTimer::singleShot(0, this, &WindowChrome::configure);
    } else if (watched == handle_ && type == QEvent::Expose) {
        relayout();
    }
    return false;
}

} // namespace tarnwick
