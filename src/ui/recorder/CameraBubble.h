#pragma once

#include <QPointer>
#include <QRect>
#include <QRectF>

#include <optional>

class QVideoSink;

namespace tarnwick {

class CameraBubbleView;

// The round floating window that shows the live camera picture while a
// recording runs with the camera on, so the user sees themself and drags
// the bubble where the camera should sit in the edited video. It never
// takes focus from the program being recorded.
//
// No capture here leaves a window out of the recording, so while the area
// records the bubble waits just outside it (`moveOutside`); the camera's
// place is where the user left it over the area (`spotFrame`).
//
// Contract:
// - `show` makes the bubble when none is shown, 170 × 170, inside the area
//   40 from its right and bottom edges; a second `show` leaves it as it is.
// - `attach` puts the camera's pictures into a shown bubble, aspect-filled
//   and mirrored when asked, once: a later sink is ignored, and without a
//   bubble nothing happens (a later `show` has no picture until the next
//   `attach`).
// - `hide` removes the bubble and its picture; the next `show` makes a new
//   one at the new area.
// Main thread only.
class CameraBubble {
public:
    static CameraBubble& shared();

    // The area being recorded, in desktop coordinates (top-left origin).
    void show(const QRectF& area);
    // The running camera's sink; its pictures come on any thread.
    void attach(QVideoSink* sink, bool mirrored);
    void hide();

    // Moves the bubble just outside the area (BubblePlacement::outsideFrame)
    // for the recording. False, leaving it where it is, when no screen has
    // room there: the caller then hides it once the countdown ends.
    bool moveOutside(const QRectF& area);

    // The bubble's window while shown.
    CameraBubbleView* panel() const;
    // Where it is now.
    std::optional<QRect> frame() const;
    // Where the user placed it over the area: its start, or where it was
    // dragged to before `moveOutside`. Its centre is the camera's place.
    std::optional<QRect> spotFrame() const { return spot_; }

private:
    CameraBubble() = default;

    QPointer<CameraBubbleView> panel_;
    std::optional<QRect> spot_;
    bool outside_ = false;
};

} // namespace tarnwick
