#pragma once

#include "platform/Error.h"

// A file-system failure that has no type of its own: the error number (an
// errno value, compared by name: EEXIST, ECANCELED, ...) and the sentence
// the user reads.
namespace tarnwick {

class PosixError : public Error {
public:
    PosixError(int code, const QString& message) : Error(message), code_(code) {}

    int code() const { return code_; }

private:
    int code_;
};

// The system's short text for an error number ("Permission denied").
QString errorReason(int code);

} // namespace tarnwick
