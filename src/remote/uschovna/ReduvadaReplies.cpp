/*
 * Turns the service's JSON replies into values the send can act on. Each reader parses the reply
 * into an object, reads its status through the tolerant number reader and returns nothing, or a
 * rejection, when a needed field is absent or malformed. Nothing here throws for a bad reply; the
 * caller decides whether that ends the send.
 */
#include "remote/uschovna/ReduvadaReplies.h"

#include "platform/text/Localization.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Reduvada {
namespace {

// Caps what replyDetail quotes, so a failure's sentence stays short however long the reply is.
constexpr qsizetype kDetailBytes = 300;

std::optional<QJsonObject> object(const QByteArray& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// A value as the service's page would print it: a text as it is, a
// number as its digits.
QString fieldText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Below 9.0e15 a double holds every whole number exactly, so a numeric code prints as
        // plain digits without an exponent.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        // Seventeen significant digits are enough to tell any two doubles apart.
        return QString::number(number, 'g', 17);
    }
    return {};
}

bool isLoopback(const QString& host)
{
    return host == u"localhost"_s || QHostAddress(host).isLoopback();
}

} // namespace

std::optional<qint64> numberField(const QJsonObject& reply, const QString& name)
{
    const QJsonValue value = reply.value(name);
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // Keeps the cast below in range: qint64 ends near 9.22e18, and converting a larger double
        // is undefined.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            return std::nullopt;
        return qint64(number);
    }
    if (!value.isString())
        return std::nullopt;
    static const QRegularExpression decimal(u"^[+-]?[0-9]+$"_s);
    const QString text = value.toString();
    // toLongLong alone would also take blanks around the digits. Digits too many for qint64 pass
    // this pattern but fail the conversion, which gives none.
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<QString> packageCode(const QByteArray& reply)
{
    const std::optional<QJsonObject> fields = object(reply);
    // An absent status compares unequal to 1, so it fails like a wrong one.
    if (!fields || numberField(*fields, u"status"_s) != 1)
        return std::nullopt;
    const QString code = fieldText(fields->value(u"code"_s));
    if (code.isEmpty() || code == u"0"_s)
        return std::nullopt;
    return code;
}

std::optional<QUrl> uploadServer(const QByteArray& reply, const QUrl& service)
{
    const std::optional<QJsonObject> fields = object(reply);
    if (!fields || numberField(*fields, u"status"_s) != 1)
        return std::nullopt;
    const QJsonValue nameValue = fields->value(u"name"_s);
    if (!nameValue.isString())
        return std::nullopt;
    const QString name = nameValue.toString();
    const QString serviceHost = service.host().toLower();
    if (isLoopback(serviceHost)) {
        static const QRegularExpression hostAndPort(u"^(127\\.0\\.0\\.1|localhost):[0-9]{1,5}$"_s);
        if (!hostAndPort.match(name).hasMatch())
            return std::nullopt;
        return QUrl(u"http://"_s + name + u'/', QUrl::StrictMode);
    }
    // Dot-separated labels of letters, digits and inner hyphens leave no room for a port, a path
    // or a user part in the address built below.
    static const QRegularExpression bareHost(u"^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"_s);
    if (!bareHost.match(name).hasMatch())
        return std::nullopt;
    const QString domain = serviceHost.startsWith(u"www."_s) ? serviceHost.sliced(4) : serviceHost;
    const QString host = name.toLower();
    if (host != domain && !host.endsWith(u'.' + domain))
        return std::nullopt;
    const QUrl server(u"https://"_s + host + u'/', QUrl::StrictMode);
    return server.isValid() ? std::optional(server) : std::nullopt;
}

UploadReply uploadReply(const QByteArray& reply)
{
    const std::optional<QJsonObject> fields = object(reply);
    // A reply that is no object leaves `result` empty, so `fields` is dereferenced only where it
    // is known to be set.
    const std::optional<qint64> result = fields ? numberField(*fields, u"res"_s) : std::nullopt;
    if (result == 1) {
        const std::optional<qint64> offset = numberField(*fields, u"usize"_s);
        if (!offset)
            return {UploadReply::Kind::rejected, 0, {}, u"no offset in reply"_s};
        return {UploadReply::Kind::accepted, *offset, fieldText(fields->value(u"tmp"_s)), {}};
    }
    if (result == 2)
        return {UploadReply::Kind::complete, 0, {}, {}};
    return {UploadReply::Kind::rejected, 0, {}, replyDetail(reply)};
}

QString replyDetail(const QByteArray& reply)
{
    const QString text = QString::fromUtf8(reply.first(std::min(reply.size(), kDetailBytes))).trimmed();
    // The text is trimmed first, so blank lines before the markup do not hide a web page.
    if (text.startsWith(u'<'))
        return localized(u"a web page instead of an answer — the site may have changed how it takes uploads, or be "
                         u"down for maintenance"_s);
    return text;
}

} // namespace tarnwick::Reduvada
