#pragma once

#include "platform/Error.h"

namespace tarnwick::Upscaler {

// A failure of the upscaler; its message is the user's sentence.
class Failure : public Error {
public:
    // "The upscaling model isn't in this copy of Tarnwick."
    static Failure noModel();

private:
    using Error::Error;
};

} // namespace tarnwick::Upscaler
