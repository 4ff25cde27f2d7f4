#pragma once

#include "platform/media/DesktopSound.h"
#include "platform/media/PipeWireFrames.h"
#include "platform/media/ScreenCastPortal.h"
#include "platform/media/ScreenCaptureStream.h"

#include <QDBusConnection>
#include <QRectF>

#include <chrono>
#include <memory>

namespace tarnwick {

class Defaults;
class PortalSignal;

// The screen through the desktop's screen-cast portal: the user picks a
// display (a region is cut out of the display picked, in proportion to the
// request's `screen`) or a window in the portal's dialog, and the pictures
// come from the PipeWire node the portal hands over (PipeWireFrames). The
// pick is kept, by the portal's restore token in `defaults`, one for
// displays and one for windows, so the next recording need not ask again.
// Sound is the desktop's (DesktopSound). A session the desktop closes ends
// the capture by itself.
class PortalCaptureStream final : public ScreenCaptureStream {
public:
    PortalCaptureStream(Request request, QDBusConnection bus, ScreenCastPortal::Offer offer, Defaults& defaults,
                        std::chrono::milliseconds deadline = std::chrono::seconds(10));
    ~PortalCaptureStream() override;

    QCoro::Task<> start(Handlers handlers) override;
    QCoro::Task<> stop() override;

    // The part of the display a request reads, in fractions of it.
    static QRectF cropOf(const Request& request);
    // The keys of the kept picks.
    static const QString monitorTokenKey;
    static const QString windowTokenKey;

private:
    const Request request_;
    QDBusConnection bus_;
    const ScreenCastPortal::Offer offer_;
    Defaults& defaults_;
    const std::chrono::milliseconds deadline_;
    Handlers handlers_;
    QString session_;
    std::unique_ptr<PortalSignal> closed_;
    std::shared_ptr<PipeWireFrames> frames_;
    std::unique_ptr<DesktopSound> sound_;
    bool started_ = false;
};

} // namespace tarnwick
