#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick {

// The one failure of talking to a server. The message is the sentence the
// user sees; `failed` carries its own sentence unchanged, every other kind
// builds a localised one from its payload. Two errors are equal when kind
// and payload are.
class RemoteError : public Error {
public:
    enum class Kind {
        login,              // the server refused the user name or password
        needsPassword,      // a password is wanted and none is stored
        hostKeyChanged,     // the SSH host key differs from the recorded one
        newHostKey,         // the SSH host key is not recorded yet
        notFound,           // the path is not there or access to it was denied
        unreachable,        // not resolved, connected or answered in time
        tls,                // the certificate cannot be verified or the handshake failed
        certificateChanged, // the pinned certificate no longer matches
        failed,             // anything else
        cancelled,          // the user stopped it
    };

    static RemoteError login(const QString& host);
    static RemoteError needsPassword(const QString& host);
    static RemoteError hostKeyChanged(const QString& host);
    // `keyType` is the kind of key ssh looked for ("ED25519", "ECDSA", "RSA").
    static RemoteError newHostKey(const QString& host, const QString& keyType);
    // "“name” isn’t on the server."; `name` may be the server's own refusal.
    static RemoteError notFound(const QString& name);
    static RemoteError unreachable(const QString& host);
    static RemoteError tls(const QString& host);
    static RemoteError certificateChanged(const QString& host, const QString& trustedBefore, const QString& now);
    static RemoteError failed(const QString& message);
    static RemoteError cancelled();

    Kind kind() const { return kind_; }
    // The host, the name or the message the error was made with.
    const QString& subject() const { return subject_; }
    // Of `certificateChanged`: the fingerprints trusted before and seen now.
    const QString& trustedBefore() const { return trustedBefore_; }
    const QString& now() const { return now_; }
    // Of `newHostKey`: the kind of key ssh looked for.
    const QString& keyType() const { return now_; }

    friend bool operator==(const RemoteError& a, const RemoteError& b)
    {
        return a.kind_ == b.kind_ && a.subject_ == b.subject_ && a.trustedBefore_ == b.trustedBefore_
            && a.now_ == b.now_;
    }

private:
    RemoteError(Kind kind, const QString& message, const QString& subject, const QString& trustedBefore = {},
                const QString& now = {})
        : Error(message), kind_(kind), subject_(subject), trustedBefore_(trustedBefore), now_(now)
    {
    }

    Kind kind_;
    QString subject_;
    QString trustedBefore_;
    QString now_;
};

} // namespace tarnwick
