#include "remote/servers/RemoteError.h"

#include "platform/text/Localization.h"

namespace tarnwick {

RemoteError RemoteError::unreachable(const QString& host)
{
    return {Kind::unreachable, localized(QStringLiteral("Can’t reach “%1”.")).arg(host)};
}

RemoteError RemoteError::notFound(const QString& name)
{
    return {Kind::notFound, localized(QStringLiteral("“%1” isn’t on the server.")).arg(name)};
}

RemoteError RemoteError::failed(const QString& message)
{
    return {Kind::failed, message};
}

} // namespace tarnwick
