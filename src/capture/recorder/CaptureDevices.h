#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tarnwick {

// The microphones and cameras a recording can take, in the order the
// system reports them; the id is what the settings store as the chosen
// device. Asked afresh on every call; nothing watches for devices coming
// and going. Main thread.
struct CaptureDevices {
    struct Device {
        QString id;
        QString name;
        friend bool operator==(const Device&, const Device&) = default;
    };

    std::function<QList<Device>()> microphones;
    std::function<QList<Device>()> cameras;

    // The audio and video inputs Qt Multimedia finds.
    static CaptureDevices standard();
};

} // namespace tarnwick
