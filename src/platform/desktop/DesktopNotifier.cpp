/*
 * Posts notifications over D-Bus and reports clicks on them by the caller's own key. post() sends
 * the call without waiting; the reply brings the ID the service chose, and `keys_` maps that ID to
 * the key. When ActionInvoked later names the ID, actionInvoked() looks the key up and emits
 * `joined` or `opened`.
 */
#include "platform/desktop/DesktopNotifier.h"

#include "platform/bus/BusSignal.h"
#include "platform/text/Localization.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;

} // namespace

DesktopNotifier& DesktopNotifier::shared()
{
    static DesktopNotifier* notifier = new DesktopNotifier(QDBusConnection::sessionBus());
    return *notifier;
}

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus))
{
    connectBusSignal(bus_, kService, kPath, kService, u"ActionInvoked"_s, this, SLOT(actionInvoked(uint, QString)));
}

void DesktopNotifier::post(const QString& key, const QString& title, const QString& body, bool withJoin,
                           const QString& category)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, u"Notify"_s);
    // The actions go as pairs of identifier and label; "default" stands for a click on the
    // notification itself, so its label is left empty.
    QStringList actions{u"default"_s, QString()};
    if (withJoin)
        actions << QString(kJoinAction) << localized(u"Join"_s);
    // The 0 asks for a new notification instead of replacing one, and the -1 leaves the display
    // time to the service.
    call << u"Tarnwick"_s << uint(0) << QString() << title << body << actions
         << QVariantMap{{u"category"_s, category}} << int(-1);
    // No activation: a session without a notification service starts none.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key] {
        const QDBusPendingReply<uint> reply = *watcher;
        // A failed call has no ID to remember, so nothing is stored and the post is dropped
        // silently.
        if (!reply.isError())
            keys_.insert(reply.value(), key);
        watcher->deleteLater();
    });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action)
{
    const auto found = keys_.constFind(id);
    // The service may announce actions on other programs' notifications too; an ID that is not in
    // the table is ignored.
    if (found == keys_.cend())
        return;
    // Copied out of the table, so the key stays valid even if a slot lets further replies in and
    // the table grows.
    const QString key = *found;
    if (action == kJoinAction)
        Q_EMIT joined(key);
    else if (action == u"default"_s)
        Q_EMIT opened(key);
}

} // namespace tarnwick
