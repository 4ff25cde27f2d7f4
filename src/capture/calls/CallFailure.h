#pragma once

#include "platform/Error.h"

namespace tarnwick {

// Why a call could not be recorded or saved; the message is the sentence
// shown, looked up in the user's language each time one is made.
class CallFailure : public Error {
public:
    using Error::Error;

    static CallFailure nothingToRecord();
    // No output whose monitor the call audio can be taken from.
    static CallFailure noOutput();
    // The sound server refused or is not there.
    static CallFailure noServer();
    static CallFailure nothingRecorded();
    static CallFailure couldNotSave();
};

} // namespace tarnwick
