#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tarnwick {

// The surface behind the main window's title row, the same as the window
// body's below it: always the theme's base; under a glass theme also the
// top strip of the window's glass backdrop and the top strip of the focus
// light for the lit pane (LitPaneFrame), both stretched over the row.
//
// Contract:
// - It draws anew (takes both strips again) on every theme change, every
//   new appearance and when it moves into a window; on a change of the lit
//   pane and on resizes of its host window only under a glass theme.
// - The light cross-fades to its new strip (a QVariantAnimation of 0.25 s)
//   when the lit pane appears, disappears or its left edge jumps by more
//   than 40 points; smaller moves, and every change while the desktop asks
//   for less motion, show the new strip at once.
// - It takes no clicks: they reach the row, the lights and the header.
// Main thread only.
class TitlebarBackdrop : public QWidget {
    Q_OBJECT
public:
    static constexpr double kJump = 40;
    static constexpr int kFadeMs = 250;

    explicit TitlebarBackdrop(QWidget* parent = nullptr);

    // The window content whose size the pictures are made for (the main
    // window's frame, whose coordinates LitPaneFrame uses); without one,
    // the backdrop's own window.
    void attach(QWidget* content);

    // Whether a change of the lit pane from `before` to `after` fades.
    static bool animates(const std::optional<QRectF>& before, const std::optional<QRectF>& after);

    // How often it drew anew (took its strips) and painted; for the tests.
    int draws() const { return draws_; }
    int paints() const { return paints_; }
    // Whether the light is fading to its new strip now.
    bool lightFading() const;
    const QImage& backdropStrip() const { return strip_; }
    const QImage& lightStrip() const { return light_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rewire();
    void redraw();
    // Draws anew only under a glass theme.
    void redrawOnGlass();
    QWidget* host() const;

    QPointer<QWidget> hostWindow_;
    QPointer<QWidget> watched_;
    std::optional<QRectF> litPane_;
    QImage strip_;
    QImage light_;
    // The light fading out while the new one fades in.
    QImage leavingLight_;
    QVariantAnimation* fade_;
    int draws_ = 0;
    int paints_ = 0;
};

} // namespace tarnwick
