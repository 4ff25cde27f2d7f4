#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace tarnwick {

// Shows a sheet inside the window instead of in a window of its own: the
// whole of its parent is dimmed, clicks there are swallowed, and the sheet
// sits centred on a rounded card with a shadow.
//
// Contract:
// - The host covers its parent and follows its size. The scrim (black at
//   38%) swallows every click, which neither closes the sheet nor reaches
//   what lies below. The card (the theme's base colour, a corner of 20, 14
//   or 16 points by style, a 1-point stroke inside, a shadow of black at 45%
//   blurred by 24 points and 10 points down) takes the size its content
//   asks for, within the host less 12 points on every side, and is centred.
// - Inside the card, the environment's SheetDismissKey closes the sheet
//   (`onDismiss`) and OnGlassKey is false, so the content draws solid.
// - Escape pressed in the host's window (with any modifiers) runs
//   `onDismiss` and goes no further, unless the host is blocking; while a
//   popup menu or a modal dialog is open, or when the key is for another
//   window, the host leaves it alone. Any other key passes.
// - `enter` fades the host in over 0.12 s and `leave` fades it out and
//   deletes it; with reduced motion (Motion::reduced) both are immediate.
//   From `leave` on, Escape is no longer taken.
// - Main thread only.
class OverlayHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMilliseconds = 120;
    static constexpr int kCardPadding = 12;

    OverlayHost(bool isBlocking, std::function<void()> onDismiss, QWidget* parent);
    ~OverlayHost() override;

    bool isBlocking() const { return blocking_; }
    void setBlocking(bool blocking) { blocking_ = blocking; }
    void setOnDismiss(std::function<void()> onDismiss) { onDismiss_ = std::move(onDismiss); }

    // The hosted view; the card owns it, and a new one deletes the one
    // before. None: an empty card.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    QWidget& card() const { return *card_; }

    void enter();
    void leave();
    bool isLeaving() const { return leaving_; }
    // How opaque the host is drawn now (1 when it is not fading).
    double opacity() const;

    // The card's corner radius in the current theme style.
    static double cornerRadius();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void dismiss();
    void placeCard();
    void fade(double to, std::function<void()> finished);
    bool takesEscape(QObject* watched, QEvent* event) const;

    bool blocking_;
    std::function<void()> onDismiss_;
    QWidget* card_;
    QWidget* rim_;
    QPointer<QWidget> content_;
    bool catchingEscape_ = false;
    bool leaving_ = false;
    QPointer<QGraphicsOpacityEffect> effect_;
    QPointer<QPropertyAnimation> animation_;
    // The card's blurred shadow, made for one card size, corner radius and
    // device pixel ratio.
    QImage shadow_;
    QSize shadowSize_;
    double shadowRadius_ = 0;
};

} // namespace tarnwick
