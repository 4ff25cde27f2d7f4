#pragma once

#include "platform/Error.h"

namespace tarnwick {

// Why a screen recording could not start or be written; the message is the
// sentence shown, in the user's language.
class RecorderError : public Error {
public:
    using Error::Error;

    // The movie writer refused its settings, an input or its start.
    static RecorderError writerRejectedInput();
};

} // namespace tarnwick
