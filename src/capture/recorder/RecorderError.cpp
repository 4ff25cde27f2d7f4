/*
 * Pairs each way a recording can fail with its kind, for code that branches, and its localized
 * sentence, for the user. Each factory only builds the error; the caller throws or passes it on.
 */
#include "capture/recorder/RecorderError.h"

#include "platform/text/Localization.h"

namespace tarnwick {

RecorderError RecorderError::noDisplay()
{
    return {Kind::noDisplay, localized(QStringLiteral("No display available to record."))};
}

// Shares the kind noDisplay, so code that branches on the kind treats both alike; only the
// sentence differs.
RecorderError RecorderError::noCaptureRoad()
{
    return {Kind::noDisplay,
            localized(QStringLiteral("Screen recording needs the desktop's screen-cast portal or an X11 display."))};
}

RecorderError RecorderError::regionTooSmall()
{
    return {Kind::regionTooSmall, localized(QStringLiteral("The selected region is too small to record."))};
}

RecorderError RecorderError::writerRejectedInput()
{
    return {Kind::writerRejectedInput, localized(QStringLiteral("Could not start the video file."))};
}

RecorderError RecorderError::windowGone()
{
    return {Kind::windowGone,
            localized(QStringLiteral("The window closed before recording started. Choose another window."))};
}

// The reason goes in after the lookup, so the translated sentence must keep its %1.
RecorderError RecorderError::notFinished(const QString& reason)
{
    return {Kind::notFinished, localized(QStringLiteral("The recording could not be finished: %1")).arg(reason)};
}

} // namespace tarnwick
