/*
 * Checks the errors that the server code raises: it builds them through their factories and
 * compares kind, user-visible sentence and equality. A table drives the text checks, so that a new
 * kind needs one more row there.
 */
#include "remote/servers/RemoteError.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(RemoteErrorTest, EveryKindShowsItsSentence)
{
    const QString host = QStringLiteral("files.example");
    struct Case {
        RemoteError error;
        RemoteError::Kind kind;
        // The rows fill this from narrow literals, which Qt decodes as UTF-8, so the curly quotes
        // and long dashes have to be stored as UTF-8 in this source.
        QString text;
    };
    // The payload for notFound reads like a server reply on purpose: it must come back quoted as a
    // name, without turning the error into a login failure.
    const Case cases[] = {
        {RemoteError::login(host), RemoteError::Kind::login,
         "“files.example” didn’t accept the user name or password."},
        {RemoteError::needsPassword(host), RemoteError::Kind::needsPassword,
         "“files.example” asks for a password. Enter it in Connect to Server, or sign in with an SSH key."},
        {RemoteError::hostKeyChanged(host), RemoteError::Kind::hostKeyChanged,
         "The key of “files.example” has changed since the last connection. This can be an attack — check with "
         "the server’s owner."},
        {RemoteError::notFound(QStringLiteral("Access denied: 550")), RemoteError::Kind::notFound,
         "“Access denied: 550” isn’t on the server."},
        {RemoteError::unreachable(host), RemoteError::Kind::unreachable, "Can’t reach “files.example”."},
        {RemoteError::tls(host), RemoteError::Kind::tls,
         "“files.example” has no valid TLS certificate — it may be self-signed, expired or issued for another "
         "name. Tarnwick doesn’t connect to it until you trust it: choose Trust This Certificate…, ask the "
         "server’s owner, or use SFTP."},
        {RemoteError::certificateChanged(host, QStringLiteral("AA:BB"), QStringLiteral("CC:DD")),
         RemoteError::Kind::certificateChanged,
         "The certificate of “files.example” has changed since you trusted it. This can be an attack — or the "
         "owner renewed it: check with the server’s owner.\nTrusted before: AA:BB\nNow: CC:DD"},
        // The message as it was given, placeholders and all.
        {RemoteError::failed(QStringLiteral("550 %1 “raw”")), RemoteError::Kind::failed, "550 %1 “raw”"},
        {RemoteError::cancelled(), RemoteError::Kind::cancelled, "Stopped."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.message(), c.text);
    }
}

TEST(RemoteErrorTest, EqualityComparesKindAndPayload)
{
    EXPECT_EQ(RemoteError::login(QStringLiteral("a")), RemoteError::login(QStringLiteral("a")));
    EXPECT_NE(RemoteError::login(QStringLiteral("a")), RemoteError::login(QStringLiteral("b")));
    // The payload is the same here, so only the kind can make the two differ.
    EXPECT_NE(RemoteError::login(QStringLiteral("a")), RemoteError::unreachable(QStringLiteral("a")));
    // Host and first fingerprint agree. The last argument alone has to break equality.
    EXPECT_NE(RemoteError::certificateChanged("h", "1", "2"), RemoteError::certificateChanged("h", "1", "3"));
    // With no payload, the kind decides alone.
    EXPECT_EQ(RemoteError::cancelled(), RemoteError::cancelled());
}
