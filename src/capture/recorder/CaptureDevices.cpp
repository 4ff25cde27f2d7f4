/*
 * Lists audio and video inputs through Qt and settles whether capture may begin, consulting the
 * replaceable functions of the struct so that callers can supply other devices or answers.
 */
#include "capture/recorder/CaptureDevices.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

namespace tarnwick {

QCoro::Task<bool> CaptureDevices::requestAccess(Media media) const
{
    switch (access(media)) {
    case Access::granted: co_return true;
    case Access::denied: co_return false;
    case Access::notDecided: co_return co_await ask(media);
    }
    // Reached only by a value outside the enum, which counts as refused.
    co_return false;
}

CaptureDevices CaptureDevices::standard()
{
    // The four functions fill the fields by position: microphones, cameras, access, ask.
    // Reordering the fields would break this.
    return {[] {
                QList<Device> devices;
                for (const QAudioDevice& input : QMediaDevices::audioInputs())
                    devices.append({QString::fromUtf8(input.id()), input.description()});
                return devices;
            },
            [] {
                QList<Device> devices;
                for (const QCameraDevice& input : QMediaDevices::videoInputs())
                    devices.append({QString::fromUtf8(input.id()), input.description()});
                return devices;
            },
            [](Media) { return Access::granted; },
            [](Media) -> QCoro::Task<bool> { co_return true; }};
}

} // namespace tarnwick
