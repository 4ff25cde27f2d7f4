#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::ModelConvert {

// A model that was read but could not be written in the requested format:
// the one message the user sees for every writing failure, whatever the
// writer's own words were.
class Failure : public Error {
public:
    // "<source name>: Tarnwick couldn't write <format title> from this model."
    static Failure cantWrite(const QString& sourceName, const QString& formatTitle);

private:
    explicit Failure(const QString& message) : Error(message) {}
};

} // namespace tarnwick::ModelConvert
