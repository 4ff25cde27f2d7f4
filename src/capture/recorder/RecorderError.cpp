#include "capture/recorder/RecorderError.h"

#include "platform/text/Localization.h"

namespace tarnwick {

RecorderError RecorderError::writerRejectedInput()
{
    return RecorderError(localized(QStringLiteral("Could not start the video file.")));
}

} // namespace tarnwick
