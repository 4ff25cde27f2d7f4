/*
 * Turns the three handshake greetings into JSON and back. Writing goes through two small helpers
 * for Base64 and compact output. Reading passes the fields through one Reader, which gathers
 * faults in a single flag, so a fromJson fills the whole struct first and then asks once whether
 * to return it or nothing.
 */
#include "remote/transfers/TransferGreetings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tarnwick::DirectTransfer {

namespace {

QString base64(const QByteArray& bytes)
{
    // Base64 output is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray compact(const QJsonObject& object)
{
    // QJsonObject orders its keys itself, so the order written in the json() methods does not
    // reach the wire. The signatures cover raw key bytes and not this text, so that does no harm.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Reads the fields of one greeting, remembering whether any was missing or
// of the wrong type.
class Reader {
public:
    explicit Reader(const QByteArray& json)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        // A text that parses but holds an array fails here too. In either case object() gives an
        // empty object, so the field reads below still run and just find nothing.
        valid_ = error.error == QJsonParseError::NoError && document.isObject();
        object_ = document.object();
    }
    bool valid() const { return valid_; }

    qint64 integer(QStringView key)
    {
        const QJsonValue value = object_.value(key);
        // JSON numbers arrive as doubles: a whole one within the range a
        // double holds exactly.
        const double number = value.toDouble();
        if (!value.isDouble() || number != std::trunc(number) || std::fabs(number) > 9'007'199'254'740'992.0) {
            valid_ = false;
            return 0;
        }
        return qint64(number);
    }
    QString text(QStringView key)
    {
        const QJsonValue value = object_.value(key);
        // The flag is only ever lowered after construction, so a good field cannot hide an earlier
        // bad one. An empty string is accepted.
        valid_ = valid_ && value.isString();
        return value.toString();
    }
    QByteArray bytes(QStringView key)
    {
        const QJsonValue value = object_.value(key);
        // Without this test a number or a missing key would become an empty string, which decodes
        // without error to empty bytes.
        if (!value.isString()) {
            valid_ = false;
            return {};
        }
        QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Latin-1 turns other characters into '?', which the strict decoder
        // refuses, so a text beyond ASCII never decodes.
        valid_ = valid_ && bool(decoded);
        return std::move(decoded.decoded);
    }

private:
    QJsonObject object_;
    bool valid_ = false;
};

} // namespace

QByteArray Hello1::json() const
{
    return compact({{QStringLiteral("v"), v},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("id"), base64(id)},
                    {QStringLiteral("commit"), base64(commit)}});
}

std::optional<Hello1> Hello1::fromJson(const QByteArray& json)
{
    Reader reader(json);
    // Braces evaluate left to right and fill the members in declaration order. id and commit share
    // a type, so a swap would compile unnoticed.
    Hello1 hello{reader.integer(u"v"), reader.text(u"name"), reader.bytes(u"id"), reader.bytes(u"commit")};
    if (!reader.valid())
        return std::nullopt;
    return hello;
}

QByteArray Hello2::json() const
{
    return compact({{QStringLiteral("v"), v},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("id"), base64(id)},
                    {QStringLiteral("eph"), base64(eph)},
                    {QStringLiteral("sig"), base64(sig)}});
}

std::optional<Hello2> Hello2::fromJson(const QByteArray& json)
{
    Reader reader(json);
    // eph and sig must keep the struct's order as well, since the three byte fields are
    // interchangeable to the compiler.
    Hello2 hello{reader.integer(u"v"), reader.text(u"name"), reader.bytes(u"id"), reader.bytes(u"eph"),
                 reader.bytes(u"sig")};
    if (!reader.valid())
        return std::nullopt;
    return hello;
}

QByteArray Hello3::json() const
{
    return compact({{QStringLiteral("eph"), base64(eph)},
                    {QStringLiteral("nonce"), base64(nonce)},
                    {QStringLiteral("sig"), base64(sig)}});
}

std::optional<Hello3> Hello3::fromJson(const QByteArray& json)
{
    Reader reader(json);
    // This greeting has no version or name: the receiver already took both from the first one.
    Hello3 hello{reader.bytes(u"eph"), reader.bytes(u"nonce"), reader.bytes(u"sig")};
    if (!reader.valid())
        return std::nullopt;
    return hello;
}

} // namespace tarnwick::DirectTransfer
