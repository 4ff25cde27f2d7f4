/*
 * Asks the desktop's file manager to select the given items and, where that cannot be done, opens
 * the folder of the first one instead. The fallback has two ways in: at once when the bus is not
 * connected, and from the finished reply when the call ends in an error.
 */
#include "platform/desktop/FileManagerReveal.h"

#include "platform/desktop/Workspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

namespace tarnwick::FileManagerReveal {

void showItems(const QList<QUrl>& urls, const QDBusConnection& bus)
{
    if (urls.isEmpty())
        return;
    QStringList uris;
    for (const QUrl& url : urls)
        uris.append(QString::fromLatin1(url.toEncoded()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    QDBusConnection connection = bus;
    if (!connection.isConnected()) {
        Workspace::open(urls.first().adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, kTimeoutMilliseconds));
    const QUrl folder = urls.first().adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
    // The watcher has no parent, so it must delete itself once the reply is in. The folder is
    // captured by value because `urls` may be gone by then.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, folder] {
        if (watcher->isError())
            Workspace::open(folder);
        watcher->deleteLater();
    });
}

} // namespace tarnwick::FileManagerReveal
