#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QWindow;

namespace tarnwick {

// The band along the edges of a frameless window by which it is resized,
// since no frame of the window manager is left: within kBand pixels of an
// edge the pointer shows the resize shape of that edge or corner, and a
// press there starts the window manager's resize
// (QWindow::startSystemResize). A maximised or full-screen window has no
// band. Where there is no window manager to ask, the press goes on to the
// widget beneath. It watches the window's own events, before its widgets
// see them. Main thread.
class WindowEdgeBand : public QObject {
    Q_OBJECT
public:
    static constexpr int kBand = 6;

    explicit WindowEdgeBand(QWidget& window);

    // The edges a point of a window of `size` lies in the band of.
    static Qt::Edges edgesAt(QPointF position, QSize size);

    // Starts watching the window's platform window, once it has one.
    void attach();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showShape(Qt::Edges edges);

    QWidget& window_;
    QPointer<QWindow> watched_;
    bool shaped_ = false;
};

} // namespace tarnwick
