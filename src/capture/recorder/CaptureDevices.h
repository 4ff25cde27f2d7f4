#pragma once

#include <QCoro/QCoroTask>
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

    enum class Media { audio, video };
    enum class Access { granted, denied, notDecided };

    std::function<QList<Device>()> microphones;
    std::function<QList<Device>()> cameras;
    // Whether capture of the kind is allowed, and the question put to the
    // user when it is not decided yet.
    std::function<Access(Media)> access;
    std::function<QCoro::Task<bool>(Media)> ask;

    // Whether capture of the kind may start: granted gives true, denied
    // false without asking, not decided asks once and gives the answer.
    QCoro::Task<bool> requestAccess(Media media) const;

    // The audio and video inputs Qt Multimedia finds. The desktop asks no
    // permission per application for them, so access is granted.
    static CaptureDevices standard();
};

} // namespace tarnwick
