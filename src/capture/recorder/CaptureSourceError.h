#pragma once

#include "platform/Error.h"

namespace tarnwick {

// Why a microphone or camera capture could not start; the message is the
// sentence shown, in the user's language.
class CaptureSourceError : public Error {
public:
    using Error::Error;

    enum class Kind { microphone, camera };
    // No device of the kind (none chosen and no default), or the capture
    // refused it.
    static CaptureSourceError noDevice(Kind kind);
};

} // namespace tarnwick
