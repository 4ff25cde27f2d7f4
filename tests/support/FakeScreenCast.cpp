/*
 * Plays the ScreenCast portal on a private bus through one virtual object. After publish, calls
 * arrive in handleMessage, which picks by interface and then by member; CreateSession,
 * SelectSources and Start finish in respond, which sends the request's path and then its Response
 * signal. CreateSession sets the session path that closeSession later signals on. The mutex covers
 * that path and the recorded calls and options, shared between the test and QtDBus's thread.
 */
#include "support/FakeScreenCast.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QTimer>

#include <unistd.h>

namespace tarnwick::test {

namespace {

// One entry of Start's "streams", (ua{sv}).
struct CastStream {
    uint node = 0;
    QVariantMap properties;
};

// Writes (ua{sv}); the reading operator below must take the same fields in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const CastStream& stream)
{
    argument.beginStructure();
    argument << stream.node << stream.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, CastStream& stream)
{
    argument.beginStructure();
    argument >> stream.node >> stream.properties;
    argument.endStructure();
    return argument;
}

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Turns the caller's unique name into a path element, so ":1.42" becomes "1_42".
QString senderPart(const QDBusMessage& call)
{
    QString sender = call.service();
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    return sender.replace(u'.', u'_');
}

} // namespace

} // namespace tarnwick::test

// The macro specialises a template of the global namespace, so the namespace is closed around it.
Q_DECLARE_METATYPE(tarnwick::test::CastStream)

namespace tarnwick::test {

bool FakeScreenCast::publish(PrivateSessionBus& bus)
{
    // Both the entry and its list must be registered before Start's "streams" can be marshalled.
    qDBusRegisterMetaType<CastStream>();
    qDBusRegisterMetaType<QList<CastStream>>();
    connection_ = bus.connect(QStringLiteral("screencast"));
    // SubPath also brings calls on the session paths below the portal's path to handleMessage. The
    // object is not registered if the name cannot be had.
    return connection_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))
           && connection_.registerVirtualObject(kPortalPath, this, QDBusConnection::SubPath);
}

QStringList FakeScreenCast::calls() const
{
    const std::lock_guard lock(mutex_);
    return calls_;
}

QVariantMap FakeScreenCast::selectOptions() const
{
    const std::lock_guard lock(mutex_);
    return selectOptions_;
}

void FakeScreenCast::closeSession()
{
    const std::lock_guard lock(mutex_);
    connection_.send(QDBusMessage::createSignal(session_, QStringLiteral("org.freedesktop.portal.Session"),
                                                QStringLiteral("Closed")));
}

QString FakeScreenCast::introspect(const QString&) const { return {}; }

void FakeScreenCast::respond(const QDBusMessage& call, const QDBusConnection& connection, uint code,
                             const QVariantMap& results, int delayMs)
{
    // The options are the last argument of each request method, whatever precedes them, so the
    // list must not be empty. With sender ":1.42" and handle_token "t1" the path ends in
    // "/request/1_42/t1".
    const QVariantList arguments = call.arguments();
    const QVariantMap options = qdbus_cast<QVariantMap>(arguments.constLast());
    const QString path = kPortalPath + QStringLiteral("/request/") + senderPart(call) + u'/'
                         + options.value(QStringLiteral("handle_token")).toString();
    connection.send(call.createReply(QVariant::fromValue(QDBusObjectPath(path))));
    QDBusMessage response =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response.setArguments({code, results});
    if (delayMs <= 0) {
        connection.send(response);
        return;
    }
    // Captures copies because the call has returned by the time the timer fires.
    QTimer::singleShot(delayMs, [connection, response] { QDBusConnection(connection).send(response); });
}

bool FakeScreenCast::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") && member == QStringLiteral("GetAll")) {
        connection.send(message.createReply(QVariant::fromValue(QVariantMap{
            {QStringLiteral("version"), version},
            {QStringLiteral("AvailableSourceTypes"), sourceTypes},
            {QStringLiteral("AvailableCursorModes"), cursorModes}})));
        return true;
    }
    // Answers the close without a Closed signal; only closeSession sends that.
    if (message.interface() == QStringLiteral("org.freedesktop.portal.Session") && member == QStringLiteral("Close")) {
        const std::lock_guard lock(mutex_);
        calls_ << QStringLiteral("Session.Close");
        connection.send(message.createReply());
        return true;
    }
    if (message.interface() != QStringLiteral("org.freedesktop.portal.ScreenCast"))
        return false;
    // Held to the end of the call, including while `remote` runs, so that function must not call
    // calls(), selectOptions() or closeSession(): the mutex is not recursive.
    const std::lock_guard lock(mutex_);
    // Recorded before the member is matched, so an unknown method is listed too, although it
    // returns false.
    calls_ << member;
    const QVariantList arguments = message.arguments();
    if (member == QStringLiteral("CreateSession")) {
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(0));
        session_ = kPortalPath + QStringLiteral("/session/") + senderPart(message) + u'/'
                  + options.value(QStringLiteral("session_handle_token")).toString();
        // The session path is already set here; only the Response is withheld.
        if (silent) {
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(
                kPortalPath + QStringLiteral("/request/") + senderPart(message) + QStringLiteral("/silent")))));
            return true;
        }
        respond(message, connection, 0, {{QStringLiteral("session_handle"), session_}});
    } else if (member == QStringLiteral("SelectSources")) {
        selectOptions_ = qdbus_cast<QVariantMap>(arguments.value(1));
        respond(message, connection, 0, {});
    } else if (member == QStringLiteral("Start")) {
        QVariantMap results;
        if (startCode == 0) {
            // With any other start code the results stay empty. The u suffixes make the numbers
            // travel as D-Bus uint32, not int32.
            results.insert(QStringLiteral("streams"),
                           QVariant::fromValue(QList<CastStream>{{node, {{QStringLiteral("source_type"), 1u}}}}));
            results.insert(QStringLiteral("restore_token"), tokenGiven);
            results.insert(QStringLiteral("persist_mode"), 2u);
        }
        respond(message, connection, startCode, results, startDelayMs);
    } else if (member == QStringLiteral("OpenPipeWireRemote")) {
        // An unset `remote` counts as a failure, like a negative descriptor.
        const int fd = remote ? remote() : -1;
        if (fd < 0) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                                     QStringLiteral("No PipeWire")));
            return true;
        }
        // Duplicates the descriptor, so the one `remote` made is owned here and closed at once.
        QDBusUnixFileDescriptor handed(fd);
        ::close(fd);
        connection.send(message.createReply(QVariant::fromValue(handed)));
    } else {
        return false;
    }
    return true;
}

} // namespace tarnwick::test
