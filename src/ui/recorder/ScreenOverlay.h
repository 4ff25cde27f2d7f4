#pragma once

#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>

class QPainter;

namespace tarnwick {

// A frameless window over the whole of one screen, above every other
// window, on which a region is dragged out or a window picked. Where a
// compositor blends windows it is translucent and dims what lies under it;
// on a bare X server, which shows translucent pixels black, it shows a
// snapshot of its screen taken before it came up instead, dimmed the same
// way, so cutting an area out of the dim shows the screen in both cases.
// An overlay that comes up on a screen within a second of another going
// down there shows that one's snapshot: what lay under the last overlay is
// drawn again by its programs only some time after it went, so a new grab
// would show the last overlay itself. Main thread.
class ScreenOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ScreenOverlay(QScreen& screen);

    // The screen it covers (none once that screen went away).
    QScreen* overlaidScreen() const { return screen_; }
    // Shows it over its screen in front of every window; `takeKeys` gives
    // it the keyboard, so Escape reaches it.
    void present(bool takeKeys);
    // Lets go of the snapshots kept from overlays that went down, so the
    // next overlay grabs its screen as it is now: for when what lay under
    // them is known to be gone (a desktop that starts over).
    static void forgetSnapshots();

protected:
    void hideEvent(QHideEvent* event) override;

    // The whole view dimmed by black at this alpha.
    void paintDim(QPainter& painter, double alpha) const;
    // An area of the view (its own coordinates) shown undimmed.
    void paintClear(QPainter& painter, const QRectF& area) const;

private:
    QPointer<QScreen> screen_;
    bool translucent_;
    QPixmap snapshot_;
};

} // namespace tarnwick
