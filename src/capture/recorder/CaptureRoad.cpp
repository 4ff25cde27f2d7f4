/*
 * Chooses between portal and X11 capture at each call, trying the portal first and throwing when
 * neither answers.
 */
#include "capture/recorder/CaptureRoad.h"

#include "capture/recorder/RecorderError.h"
#include "platform/media/PortalCaptureStream.h"
#include "platform/media/X11GrabStream.h"

namespace tarnwick {

std::unique_ptr<ScreenCaptureStream> CaptureRoad::open(const ScreenCaptureStream::Request& request) const
{
    // The portal stream needs the settings by reference, so without them the portal is not even
    // asked.
    if (defaults) {
        if (const std::optional<ScreenCastPortal::Offer> offer = ScreenCastPortal::offer(bus, deadline))
            return std::make_unique<PortalCaptureStream>(request, bus, *offer, *defaults);
    }
    if (!X11GrabStream::displayAnswers(display))
        throw RecorderError::noCaptureRoad();
    ScreenCaptureStream::Request onDisplay = request;
    onDisplay.display = display;
    return std::make_unique<X11GrabStream>(onDisplay);
}

bool CaptureRoad::windowShown(quint32 window) const
{
    // With no display to ask, the window counts as shown.
    if (!X11GrabStream::displayAnswers(display))
        return true;
    return X11GrabStream::windowShown(display, window);
}

} // namespace tarnwick
