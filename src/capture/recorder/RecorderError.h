#pragma once

#include "platform/Error.h"

namespace tarnwick {

// Why a screen recording could not start or be written; the message is the
// sentence shown, in the user's language.
class RecorderError : public Error {
public:
    enum class Kind { noDisplay, regionTooSmall, writerRejectedInput, windowGone, notFinished };

    RecorderError(Kind kind, const QString& message) : Error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

    // No display can be found for the area.
    static RecorderError noDisplay();
    // Neither the desktop's screen-cast portal nor an X11 display answers.
    static RecorderError noCaptureRoad();
    // The region's part on its display, or the window, is under 16 points
    // wide or high.
    static RecorderError regionTooSmall();
    // The movie writer refused its settings, an input or its start.
    static RecorderError writerRejectedInput();
    // The chosen window is no longer shown.
    static RecorderError windowGone();
    // The movie could not be completed; `reason` says why.
    static RecorderError notFinished(const QString& reason);

private:
    Kind kind_;
};

} // namespace tarnwick
