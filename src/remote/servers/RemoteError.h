#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick {

// A failure talking to a remote server. The kinds the certificate reader
// gives: the host could not be reached or answered nothing usable in time
// (`unreachable`, "Can’t reach “host”."), an item that is not on the
// server (`notFound`), or a failure with its own sentence.
class RemoteError : public Error {
public:
    enum class Kind { unreachable, notFound, failed };

    static RemoteError unreachable(const QString& host);
    // "“name” isn’t on the server."
    static RemoteError notFound(const QString& name);
    static RemoteError failed(const QString& message);

    Kind kind() const { return kind_; }

private:
    RemoteError(Kind kind, const QString& message) : Error(message), kind_(kind) {}

    Kind kind_;
};

} // namespace tarnwick
