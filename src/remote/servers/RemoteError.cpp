/*
 * Builds server failures as a kind, the sentence the user reads and the raw values behind it. Each
 * factory's braces go straight to the private constructor, so their order matters: kind, message,
 * subject, then two optional strings. Equality looks at the kind and the raw values but not at the
 * message.
 */
#include "remote/servers/RemoteError.h"

#include "platform/text/Localization.h"

namespace tarnwick {

RemoteError RemoteError::login(const QString& host)
{
    return {Kind::login, localized(QStringLiteral("“%1” didn’t accept the user name or password.")).arg(host), host};
}

RemoteError RemoteError::needsPassword(const QString& host)
{
    return {Kind::needsPassword,
            localized(QStringLiteral(
                "“%1” asks for a password. Enter it in Connect to Server, or sign in with an SSH key."))
                .arg(host),
            host};
}

RemoteError RemoteError::hostKeyChanged(const QString& host)
{
    return {Kind::hostKeyChanged,
            localized(QStringLiteral("The key of “%1” has changed since the last connection. This can be an "
                                     "attack — check with the server’s owner."))
                .arg(host),
            host};
}

RemoteError RemoteError::newHostKey(const QString& host, const QString& keyType)
{
    // The empty string fills the slot of the earlier fingerprint so that the key type lands in the
    // last one, `now_`, which keyType() reads; without it keyType() would return nothing.
    return {Kind::newHostKey,
            localized(QStringLiteral("“%1” shows a key this computer has not seen before. Connect to it from Connect "
                                     "to Server to check and trust the key."))
                .arg(host),
            host, {}, keyType};
}

RemoteError RemoteError::notFound(const QString& name)
{
    return {Kind::notFound, localized(QStringLiteral("“%1” isn’t on the server.")).arg(name), name};
}

RemoteError RemoteError::unreachable(const QString& host)
{
    return {Kind::unreachable, localized(QStringLiteral("Can’t reach “%1”.")).arg(host), host};
}

RemoteError RemoteError::tls(const QString& host)
{
    return {Kind::tls,
            localized(QStringLiteral(
                "“%1” has no valid TLS certificate — it may be self-signed, expired or issued for another name. "
                "Tarnwick doesn’t connect to it until you trust it: choose Trust This Certificate…, ask the "
                "server’s owner, or use SFTP."))
                .arg(host),
            host};
}

RemoteError RemoteError::certificateChanged(const QString& host, const QString& trustedBefore, const QString& now)
{
    // One arg() call with three values replaces all markers in a single pass, so a "%2" inside the
    // host stays text; chained calls could fill it in.
    return {Kind::certificateChanged,
            localized(QStringLiteral("The certificate of “%1” has changed since you trusted it. This can be an "
                                     "attack — or the owner renewed it: check with the server’s owner.\n"
                                     "Trusted before: %2\nNow: %3"))
                .arg(host, trustedBefore, now),
            host, trustedBefore, now};
}

RemoteError RemoteError::failed(const QString& message)
{
    // The text isn't localised here, so callers pass it ready to show. It is also the subject, so
    // failures with different texts are unequal.
    return {Kind::failed, message, message};
}

RemoteError RemoteError::cancelled()
{
    return {Kind::cancelled, localized(QStringLiteral("Stopped.")), {}};
}

} // namespace tarnwick
