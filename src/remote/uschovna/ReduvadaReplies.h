#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// Reading the service's JSON answers. A reply that is not JSON, or not an
// object at its top, says nothing. Pure; any thread.
namespace tarnwick::Reduvada {

// A number field: a JSON number (its whole part) or a text holding a
// decimal integer with an optional sign; none otherwise.
std::optional<qint64> numberField(const QJsonObject& reply, const QString& name);

// The code of a package (replies of creating and finishing it): "status" 1
// and a "code", as its text or digits, that is neither empty nor "0".
std::optional<QString> packageCode(const QByteArray& reply);

// The upload server the package-target reply names, as "https://" + its
// "name" when "status" is 1. Only a bare host name under the service's
// own domain is taken (the service's host without a leading "www."), so a
// reply cannot send the user's files to a host of its choosing; when the
// service itself is on loopback, a loopback host with a port is taken
// instead, over http.
std::optional<QUrl> uploadServer(const QByteArray& reply, const QUrl& service);

// What a chunk reply says.
struct UploadReply {
    enum class Kind { accepted, complete, rejected };
    Kind kind = Kind::rejected;
    qint64 offset = 0;  // accepted: what the service now holds of the file
    QString token;      // accepted: "tmp", sent with the next chunk
    QString detail;     // rejected: why

    friend bool operator==(const UploadReply&, const UploadReply&) = default;
};
// "res" 1 with "usize" accepted, 2 complete, anything else rejected.
UploadReply uploadReply(const QByteArray& reply);

// The first 300 bytes of a reply as trimmed text (a cut character becomes
// U+FFFD); a web page is named as such instead of quoted.
QString replyDetail(const QByteArray& reply);

} // namespace tarnwick::Reduvada
