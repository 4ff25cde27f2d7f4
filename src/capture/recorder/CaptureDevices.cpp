#include "capture/recorder/CaptureDevices.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

namespace tarnwick {

CaptureDevices CaptureDevices::standard()
{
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
            }};
}

} // namespace tarnwick
