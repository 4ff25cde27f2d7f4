/*
 * Builds the message for a missing device from separately translated parts: the device word goes
 * into the first sentence, and the advice follows after a space.
 */
#include "capture/recorder/CaptureSourceError.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

CaptureSourceError CaptureSourceError::noDevice(Kind kind)
{
    const QString word = kind == Kind::microphone ? localized(u"microphone"_s) : localized(u"camera"_s);
    return CaptureSourceError(localized(u"No %1 found."_s).arg(word) + u' '
                              + localized(u"Connect one or choose another in Settings › Screen Recording."_s));
}

} // namespace tarnwick
