/*
 * Keeps a refresh token and optional address as compact JSON in one keyring item, and a client
 * secret in a second. Loading tries the item first and falls back to the legacy file, whose
 * session is saved to the item before the file is removed. Saving proves itself by reading the
 * item back, and the move out of the file relies on that result. Nothing is held here between
 * calls.
 */
#include "remote/google/GoogleSessionStore.h"

#include "platform/files/WholeFile.h"
#include "platform/secrets/SecretStore.h"
#include "platform/store/AppFolders.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {

QByteArray SavedGoogleSession::json() const
{
    QJsonObject object{{u"refreshToken"_s, refreshToken}};
    // Without an address the key is left out rather than written as null, so fromJson gives back
    // an equal session.
    if (email)
        object.insert(u"email"_s, *email);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SavedGoogleSession> SavedGoogleSession::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue token = document.object().value(u"refreshToken"_s);
    // Broken JSON or an array gives an empty object above, so the lookup needs no test of its own
    // and the refusal happens here.
    if (!document.isObject() || !token.isString() || token.toString().isEmpty())
        return std::nullopt;
    SavedGoogleSession session{.refreshToken = token.toString()};
    if (const QJsonValue email = document.object().value(u"email"_s); email.isString())
        session.email = email.toString();
    return session;
}

namespace GoogleSessionStore {

namespace {

QString service()
{
    return QString(kService);
}

WholeFile legacyFile(const QString& path)
{
    return readWholeFile(QFile::encodeName(path), kLegacyFileLimit);
}

// Removes the legacy file only while it still holds what was read: one
// that something put there meanwhile stays.
void removeLegacyFile(const QString& path, const QByteArray& read)
{
    // The second read matters because `load` waits on the keyring between its own read and this
    // call.
    const WholeFile now = legacyFile(path);
    if (now.error == 0 && now.content == read)
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace

QString legacyFilePath()
{
    return AppFolders::applicationDataPath() + u"/.google-session"_s;
}

QCoro::Task<std::optional<SavedGoogleSession>> load(QString legacyPath)
{
    const std::optional<QByteArray> stored = co_await SecretStore::read(service(), QString(kSessionAccount));
    // An item that exists settles the answer even when its JSON is unreadable: the legacy file is
    // not consulted then.
    if (stored)
        co_return SavedGoogleSession::fromJson(*stored);
    const WholeFile file = legacyFile(legacyPath);
    if (file.error != 0)
        co_return std::nullopt;
    const std::optional<SavedGoogleSession> legacy = SavedGoogleSession::fromJson(file.content);
    // A failed save does not fail the load: the session is returned all the same, and a later load
    // that finds no item tries the move again.
    if (legacy && co_await save(*legacy))
        removeLegacyFile(legacyPath, file.content);
    co_return legacy;
}

QCoro::Task<bool> save(SavedGoogleSession session)
{
    const QByteArray json = session.json();
    if (!co_await SecretStore::write(service(), QString(kSessionAccount), json))
        co_return false;
    const std::optional<QByteArray> readBack = co_await SecretStore::read(service(), QString(kSessionAccount));
    // No read-back is an empty optional, which never equals the bytes, so it counts as a failure
    // just as a different value does.
    co_return readBack == json;
}

QCoro::Task<> clear(QString legacyPath)
{
    co_await SecretStore::remove(service(), QString(kSessionAccount));
    const WholeFile file = legacyFile(legacyPath);
    if (file.error == 0)
        removeLegacyFile(legacyPath, file.content);
}

QCoro::Task<std::optional<QString>> clientSecret()
{
    const std::optional<QByteArray> stored = co_await SecretStore::read(service(), QString(kClientSecretAccount));
    const QString secret = stored ? QString::fromUtf8(*stored).trimmed() : QString();
    co_return secret.isEmpty() ? std::nullopt : std::optional<QString>(secret);
}

QCoro::Task<bool> setClientSecret(QString secret)
{
    const QString trimmed = secret.trimmed();
    if (trimmed.isEmpty()) {
        co_await SecretStore::remove(service(), QString(kClientSecretAccount));
        // The outcome of the removal is not looked at; reading the item again decides.
        const std::optional<QByteArray> left = co_await SecretStore::read(service(), QString(kClientSecretAccount));
        co_return !left;
    }
    const bool written = co_await SecretStore::write(service(), QString(kClientSecretAccount), trimmed.toUtf8());
    co_return written;
}

} // namespace GoogleSessionStore

} // namespace tarnwick
