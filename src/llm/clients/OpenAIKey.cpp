// The key store of OpenAIClient: the API key lives in the Secret Service
// only, and nothing here writes it anywhere else or logs it.
#include "llm/clients/OpenAIClient.h"

#include "platform/secrets/SecretStore.h"

#include <QStringDecoder>

namespace tarnwick {

QCoro::Task<std::optional<QString>> OpenAIClient::readKey(QString service, QString account)
{
    auto reading = SecretStore::read(service, account);
    const std::optional<QByteArray> stored = co_await reading;
    if (!stored)
        co_return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString key = QString(utf8(*stored)).trimmed();
    if (utf8.hasError() || key.isEmpty())
        co_return std::nullopt;
    co_return key;
}

QCoro::Task<bool> OpenAIClient::saveKey(QString key, QString service, QString account)
{
    // The Secret Service replaces an item of the same attributes, so the old
    // key goes only once the new one is stored: a failed write keeps it.
    auto writing = SecretStore::write(service, account, key.toUtf8());
    co_return co_await writing;
}

QCoro::Task<> OpenAIClient::deleteKey(QString service, QString account)
{
    auto removing = SecretStore::remove(service, account);
    co_await removing;
}

} // namespace tarnwick
