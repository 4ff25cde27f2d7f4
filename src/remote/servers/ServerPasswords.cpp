#include "remote/servers/ServerPasswords.h"

namespace tarnwick {

ServerPasswords& ServerPasswords::shared()
{
    static ServerPasswords passwords;
    return passwords;
}

std::optional<QString> ServerPasswords::password(const QString& serverFile) const
{
    const std::lock_guard guard(lock_);
    if (const auto kept = passwords_.constFind(serverFile); kept != passwords_.cend())
        return *kept;
    return std::nullopt;
}

void ServerPasswords::remember(const std::optional<QString>& password, const QString& serverFile)
{
    const std::lock_guard guard(lock_);
    if (password && !password->isEmpty())
        passwords_.insert(serverFile, *password);
    else
        passwords_.remove(serverFile);
}

void ServerPasswords::forget(const QString& serverFile)
{
    const std::lock_guard guard(lock_);
    passwords_.remove(serverFile);
}

ServerPasswords::Item ServerPasswords::keychainQuery(const QString& host, const QString& user, const QString& scheme,
                                                     std::optional<int> port)
{
    QString account = scheme + QStringLiteral("://") + user + u'@' + (host.contains(u':') ? u'[' + host + u']' : host);
    if (port)
        account += u':' + QString::number(*port);
    return {QStringLiteral("Tarnwick servers"), account};
}

} // namespace tarnwick
