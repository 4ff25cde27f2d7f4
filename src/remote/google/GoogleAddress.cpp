/*
 * Decides whether a configured address is acceptable, refusing it whole rather than repairing it.
 */
#include "remote/google/GoogleAddress.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace tarnwick {

std::optional<QUrl> safeGoogleAddress(const QString& setting)
{
    const QUrl url(setting, QUrl::StrictMode);
    const bool secure = url.scheme() == u"https"_s;
    const bool loopback = url.scheme() == u"http"_s && QHostAddress(url.host()).isLoopback();
    if (!url.isValid() || url.host().isEmpty() || !(secure || loopback) || !url.userInfo().isEmpty()
        || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return url;
}

} // namespace tarnwick
