#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The desktop's Secret Service (through QtKeychain), where passwords, tokens
// and keys live; never settings, logs or plain files. An item is named by a
// service and an account.
//
// Contract: each call is awaited on a thread with a running event loop (the
// main thread); it never throws. With no Secret Service on the session bus a
// read finds nothing and a write answers false; QtKeychain never falls back
// to a plain file here.
namespace tarnwick::SecretStore {

// The stored secret, or nothing when there is none or it cannot be read.
QCoro::Task<std::optional<QByteArray>> read(QString service, QString account);

// Stores the secret in place of any earlier one; true when it was stored.
QCoro::Task<bool> write(QString service, QString account, QByteArray secret);

// Removes the item; a missing item or a refusal is not reported.
QCoro::Task<> remove(QString service, QString account);

} // namespace tarnwick::SecretStore
