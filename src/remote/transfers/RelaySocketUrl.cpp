/*
 * Both functions work on text and QUrl values alone, and relayRoomURL takes the URL that
 * relaySocketURL has accepted.
 */
#include "remote/transfers/RelaySocketUrl.h"

namespace tarnwick::DirectTransfer {

std::optional<QUrl> relaySocketURL(const QString& address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(QLatin1String("https://")))
        text.replace(0, 8, QStringLiteral("wss://"));
    else if (text.startsWith(QLatin1String("http://")))
        text.replace(0, 7, QStringLiteral("ws://"));
    else if (!text.startsWith(QLatin1String("ws://")) && !text.startsWith(QLatin1String("wss://")))
        text.prepend(QStringLiteral("wss://"));
    while (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl relayRoomURL(const QUrl& relay, const QString& roomId)
{
    QUrl room = relay;
    QString path = room.path();
    // An empty base path gives "/room/<id>", and "/relay" gives "/relay/room/<id>".
    if (!path.endsWith(u'/'))
        path += u'/';
    room.setPath(path + QStringLiteral("room/") + roomId);
    return room;
}

} // namespace tarnwick::DirectTransfer
