#include "platform/media/ScreenCastPortal.h"

#include "platform/Error.h"
#include "platform/media/PortalSignal.h"
#include "platform/media/ScreenCaptureStream.h"
#include "platform/text/Localization.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QRandomGenerator>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kScreenCast = u"org.freedesktop.portal.ScreenCast"_s;

[[noreturn]] void refuse(const QString& reason)
{
    throw Error(localized(u"The desktop's screen-cast portal couldn't share the screen: %1"_s).arg(reason));
}

QString freshToken()
{
    return u"tarnwick%1"_s.arg(QRandomGenerator::global()->generate());
}

// Where the portal puts a request made with `token`: its path names the
// caller's unique name, without the colon and with dots as underscores.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService();
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return kPath + u"/request/"_s + sender + u'/' + token;
}

QDBusMessage portalCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(PortalSignal::portalService, kPath, kScreenCast, method);
    call.setArguments(arguments);
    return call;
}

// The answer to a call that waits at most `deadline`; QtDBus turns a late
// one into its timeout error.
QCoro::Task<QDBusMessage> answerOf(QDBusConnection bus, QDBusMessage call, std::chrono::milliseconds deadline)
{
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call, int(deadline.count())));
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply();
}

// The node of the first of the streams Start answers, a(ua{sv}).
std::optional<quint32> firstNode(const QVariant& streams)
{
    if (!streams.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument list = streams.value<QDBusArgument>();
    if (list.currentSignature() != u"a(ua{sv})"_s)
        return std::nullopt;
    std::optional<quint32> first;
    list.beginArray();
    while (!list.atEnd()) {
        quint32 node = 0;
        QVariantMap properties;
        list.beginStructure();
        list >> node >> properties;
        list.endStructure();
        if (!first)
            first = node;
    }
    list.endArray();
    return first;
}

QVariantMap sessionOptions(const QString& token)
{
    return {{u"handle_token"_s, token}, {u"session_handle_token"_s, freshToken()}};
}

// One source of the type asked for, kept for later recordings until the
// user revokes it, with the pointer as asked where the portal offers it.
QVariantMap sourceOptions(const QString& token, const ScreenCastPortal::Selection& selection,
                          const ScreenCastPortal::Offer& offer)
{
    QVariantMap options{{u"handle_token"_s, token},
                        {u"types"_s, uint(selection.source)},
                        {u"multiple"_s, false},
                        {u"persist_mode"_s, uint(2)}};
    if (const uint mode = ScreenCastPortal::cursorMode(selection.cursorInPicture, offer.cursorModes))
        options.insert(u"cursor_mode"_s, mode);
    if (!selection.restoreToken.isEmpty())
        options.insert(u"restore_token"_s, selection.restoreToken);
    return options;
}

} // namespace

ScreenCastPortal::ScreenCastPortal(QDBusConnection bus, std::chrono::milliseconds deadline)
    : bus_(std::move(bus)), deadline_(deadline)
{
}

std::optional<ScreenCastPortal::Offer> ScreenCastPortal::offer(QDBusConnection bus, std::chrono::milliseconds deadline)
{
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(PortalSignal::portalService, kPath,
                                                       u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
    call.setArguments({kScreenCast});
    const QDBusMessage reply = bus.call(call, QDBus::Block, int(deadline.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    Offer offered;
    offered.version = properties.value(u"version"_s).toUInt();
    offered.sourceTypes = properties.value(u"AvailableSourceTypes"_s).toUInt();
    offered.cursorModes = properties.value(u"AvailableCursorModes"_s).toUInt();
    if (offered.version < 4 || (offered.sourceTypes & (monitor | window)) == 0)
        return std::nullopt;
    return offered;
}

uint ScreenCastPortal::cursorMode(bool cursorInPicture, uint offered)
{
    if (cursorInPicture)
        return offered & embedded ? uint(embedded) : 0;
    if (offered & metadata)
        return metadata;
    return offered & hidden ? uint(hidden) : 0;
}

QCoro::Task<QVariantMap> ScreenCastPortal::request(QDBusMessage call, QString token, bool waitsForUser)
{
    // Listening before the call, at the path the portal will use, so that
    // no answer comes before anyone hears it.
    PortalSignal response(bus_, requestPath(bus_, token), u"org.freedesktop.portal.Request"_s, u"Response"_s);
    const QDBusMessage reply = co_await answerOf(bus_, call, deadline_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        refuse(reply.errorMessage().isEmpty() ? localized(u"it did not answer"_s) : reply.errorMessage());
    const QString handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (!handle.isEmpty())
        response.follow(handle);
    const std::optional<QDBusMessage> answer =
        co_await response.next(waitsForUser ? std::chrono::milliseconds(-1) : deadline_);
    if (!answer) {
        if (!handle.isEmpty())
            bus_.asyncCall(QDBusMessage::createMethodCall(PortalSignal::portalService, handle,
                                                          u"org.freedesktop.portal.Request"_s, u"Close"_s),
                           int(deadline_.count()));
        refuse(localized(u"it did not answer"_s));
    }
    if (answer->type() == QDBusMessage::ErrorMessage)
        refuse(answer->errorMessage());
    const QVariantList arguments = answer->arguments();
    if (arguments.size() < 2)
        refuse(localized(u"its answer was not understood"_s));
    switch (arguments[0].toUInt()) {
    case 0: break;
    case 1: throw CaptureDeclined();
    default: refuse(localized(u"the desktop ended the request"_s));
    }
    co_return qdbus_cast<QVariantMap>(arguments[1]);
}

QCoro::Task<ScreenCastPortal::Cast> ScreenCastPortal::open(Selection selection, Offer offer)
{
    if ((offer.sourceTypes & selection.source) == 0)
        refuse(selection.source == window ? localized(u"it cannot share a window"_s)
                                          : localized(u"it cannot share a display"_s));
    // The calls are made before they are awaited: GCC 12 mishandles
    // temporaries built inside a co_await.
    Cast cast;
    QString token = freshToken();
    QVariantMap options = sessionOptions(token);
    QDBusMessage call = portalCall(QStringLiteral("CreateSession"), {options});
    const QVariantMap made = co_await request(call, token, false);
    cast.session = made.value(QStringLiteral("session_handle")).toString();
    if (cast.session.isEmpty())
        refuse(localized(u"it made no session"_s));
    const QVariant session = QVariant::fromValue(QDBusObjectPath(cast.session));
    try {
        token = freshToken();
        options = sourceOptions(token, selection, offer);
        call = portalCall(QStringLiteral("SelectSources"), {session, options});
        co_await request(call, token, false);

        token = freshToken();
        options = QVariantMap{{QStringLiteral("handle_token"), token}};
        call = portalCall(QStringLiteral("Start"), {session, QString(), options});
        const QVariantMap started = co_await request(call, token, true);
        const std::optional<quint32> node = firstNode(started.value(QStringLiteral("streams")));
        if (!node)
            refuse(localized(u"it shared nothing"_s));
        cast.node = *node;
        cast.restoreToken = started.value(QStringLiteral("restore_token")).toString();

        call = portalCall(QStringLiteral("OpenPipeWireRemote"), {session, QVariantMap()});
        const QDBusMessage remote = co_await answerOf(bus_, call, deadline_);
        if (remote.type() != QDBusMessage::ReplyMessage || remote.arguments().isEmpty())
            refuse(remote.errorMessage().isEmpty() ? localized(u"it did not answer"_s) : remote.errorMessage());
        cast.remote = qdbus_cast<QDBusUnixFileDescriptor>(remote.arguments().constFirst());
        if (!cast.remote.isValid())
            refuse(localized(u"it handed over no PipeWire connection"_s));
    } catch (...) {
        close(cast.session);
        throw;
    }
    co_return cast;
}

void ScreenCastPortal::close(const QString& session)
{
    if (session.isEmpty() || !bus_.isConnected())
        return;
    bus_.asyncCall(QDBusMessage::createMethodCall(PortalSignal::portalService, session,
                                                  u"org.freedesktop.portal.Session"_s, u"Close"_s),
                   int(deadline_.count()));
}

} // namespace tarnwick
