#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {

// The Google account a sign-in keeps: its refresh token and, when Google's
// ID token named it, its address. Stored as one JSON object, "refreshToken"
// always and "email" when there is one.
struct SavedGoogleSession {
    QString refreshToken;
    std::optional<QString> email{};

    bool operator==(const SavedGoogleSession&) const = default;

    QByteArray json() const;
    // None when the bytes are no JSON object with a non-empty text
    // "refreshToken"; an "email" that is not a text reads as none.
    static std::optional<SavedGoogleSession> fromJson(const QByteArray& json);
};

// Where the sign-in lives: the Secret Service item (service
// "io.local.moorcrest.google", account "session") and nowhere else. Earlier
// runs kept it in a file in the data folder, which `load` moves into the
// item. The OAuth client's secret, when the user gave one, is an item of
// the same service (account "client-secret").
//
// Contract: awaited on the main thread (SecretStore's); never throws.
namespace GoogleSessionStore {

inline constexpr QLatin1StringView kService{"io.local.moorcrest.google"};
inline constexpr QLatin1StringView kSessionAccount{"session"};
inline constexpr QLatin1StringView kClientSecretAccount{"client-secret"};
// The most of a legacy file that is read.
inline constexpr qint64 kLegacyFileLimit = 64 << 10;

// The data folder's ".google-session" of earlier runs.
QString legacyFilePath();

// The item's session; without an item, the one in the legacy file at
// `legacyPath`, which goes only once the item holds it and reads back
// equal (a locked or missing keyring keeps the file, and the sign-in with
// it). Nothing readable yields none.
QCoro::Task<std::optional<SavedGoogleSession>> load(QString legacyPath);

// Stores the session in the item; true only when the item then reads back
// equal. Nothing is ever written to a file.
QCoro::Task<bool> save(SavedGoogleSession session);

// Removes the item and the legacy file; failures are not reported.
QCoro::Task<> clear(QString legacyPath);

// The client secret typed on the Meetings page, trimmed; none when blank.
QCoro::Task<std::optional<QString>> clientSecret();
// Stores a secret, or removes the item for a blank one; true when done.
QCoro::Task<bool> setClientSecret(QString secret);

} // namespace GoogleSessionStore

} // namespace tarnwick
