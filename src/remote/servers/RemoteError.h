#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick {

// A failure talking to a remote server. The kinds the certificate reader
// gives: the host could not be reached or answered nothing usable in time
// (`unreachable`, "Can’t reach “host”."), or a failure with its own sentence.
class RemoteError : public Error {
public:
    enum class Kind { unreachable, failed };

    static RemoteError unreachable(const QString& host);
    static RemoteError failed(const QString& message);

    Kind kind() const { return kind_; }

private:
    RemoteError(Kind kind, const QString& message) : Error(message), kind_(kind) {}

    Kind kind_;
};

} // namespace tarnwick
