#pragma once

#include "ui/kit/Motion.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

namespace tarnwick {

class PopoverPanel;

// A small themed panel that opens beside a view, on one of its edges: the
// theme's base colour in a rounded outline with a hairline border. The
// presenting view owns whether it shows (`setPresented`, its binding); the
// popover closes by itself on a click elsewhere (which still reaches its
// target), on Escape (which goes no further) and when the program loses
// activation, and then tells `dismissed` so the view clears its binding.
//
// Contract:
// - Presented while its view is not shown yet, it opens once the view is.
// - Content is built afresh by `content` each time it opens and goes when
//   it closes. The panel is a popup window, so it takes the keyboard: its
//   fields take typing.
// - It is placed 6 points off the chosen edge of the view, centred along
//   it, then kept 8 points inside the screen's available area (the far
//   edge wins for one too big); it never flips to the other edge. It is
//   placed again when its content changes size and when the view's window
//   moves.
// - Clicks on the view itself and inside the panel leave it open; the
//   view's clicks reach the view.
// - It fades in over 0.12 s, at once with reduced motion. Turning the
//   binding off closes it at once without `dismissed`.
// Main thread; it lives as the view's child.
class ThemedPopover : public QObject {
    Q_OBJECT
public:
    using Content = std::function<QWidget*()>;

    static constexpr double kGap = 6;
    static constexpr double kScreenMargin = 8;
    static constexpr int kFadeMilliseconds = 120;

    // The radius defaults to the theme's: 12 instrument, 6 teenage, else 8.
    ThemedPopover(QWidget& view, Content content, Qt::Edge edge = Qt::BottomEdge,
                  std::optional<double> radius = std::nullopt, Motion& motion = Motion::shared());
    ~ThemedPopover() override;

    void setPresented(bool presented);
    bool isPresented() const { return presented_; }
    // The open panel; none while closed or waiting for the view to show.
    QWidget* panel() const;

    // The top-left corner of a panel of `size` beside `anchor` (screen
    // points), kept inside `visible` when there is a screen.
    static QPoint place(QSize size, QRect anchor, Qt::Edge edge, std::optional<QRect> visible);

Q_SIGNALS:
    // The popover closed by itself; the binding is off.
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void reposition();
    void close();
    void panelClosed();

    QPointer<QWidget> view_;
    Content content_;
    Qt::Edge edge_;
    double radius_;
    Motion& motion_;
    bool presented_ = false;
    QPointer<PopoverPanel> panel_;
    QPointer<QWidget> window_;
    QMetaObject::Connection resignObserver_;
};

} // namespace tarnwick
