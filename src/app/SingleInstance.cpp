/*
 * Decides over the session bus whether this start runs or passes its folders on. start() exports
 * the object, then tries to claim the name; when another program holds it, the folders travel in
 * an Open call, which arrives in that program's Open slot and leaves it as openRequested.
 */
#include "app/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QLoggingCategory>

namespace tarnwick {
namespace {

Q_LOGGING_CATEGORY(lcInstance, "tarnwick.instance")

const QString kService = QStringLiteral("org.tarnwick.Tarnwick");
const QString kPath = QStringLiteral("/org/tarnwick/Tarnwick");
const QString kInterface = QStringLiteral("org.tarnwick.Tarnwick");

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent)
{
    qDBusRegisterMetaType<QByteArrayList>();
}

SingleInstance::Start SingleInstance::start(const QByteArrayList& folders)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcInstance) << "no session bus, so this start runs on its own:" << bus.lastError().message();
        return Start::alone;
    }
    // The object answers before the name is taken, so no later start can
    // find the name without it.
    if (!bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcInstance) << "cannot offer" << kPath << "on the session bus; this start runs on its own";
        return Start::alone;
    }
    // Twice: the owner may end between our claim and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (bus.registerService(kService))
            return Start::first;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Open"));
        call << QVariant::fromValue(folders);
        // Blocks until the owner replies or the call fails, so the caller knows the outcome before
        // it goes on.
        const QDBusMessage reply = bus.call(call);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            bus.unregisterObject(kPath);
            return Start::handedOver;
        }
        // Only a name without an owner is worth a second claim. Any other error, a timeout among
        // them, ends the loop, since claiming again would not make the owner answer.
        if (reply.errorName() != QDBusError::errorString(QDBusError::ServiceUnknown)) {
            qCWarning(lcInstance) << "the running program did not take the folders:" << reply.errorMessage()
                                  << "- this start runs on its own";
            break;
        }
    }
    // Reached without the name, so the object is withdrawn from the bus as well.
    bus.unregisterObject(kPath);
    return Start::alone;
}

void SingleInstance::Open(const QByteArrayList& folders)
{
    Q_EMIT openRequested(folders);
}

} // namespace tarnwick
