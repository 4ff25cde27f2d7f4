#pragma once

#include "platform/Error.h"

namespace tarnwick::Upscaler {

// A failure of the upscaler; its message is the user's sentence.
class Failure : public Error {
public:
    // "Couldn't read “<name>” as a picture."
    static Failure unreadable(const QString& name);
    // "“<name>” would become <width> × <height> — too large. Try ×2, or a
    // smaller picture."
    static Failure tooLarge(const QString& name, qint64 width, qint64 height);
    // "Upscaling “<name>” failed."
    static Failure failed(const QString& name);
    // "The upscaling model isn't in this copy of Tarnwick."
    static Failure noModel();
    // "Stopped."
    static Failure cancelled();

private:
    using Error::Error;
};

} // namespace tarnwick::Upscaler
