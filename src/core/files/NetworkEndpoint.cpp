/*
 * Takes typed server addresses apart and writes the parts back as URL text. Both fromAddress forms
 * end in the two-argument one, which picks the scheme through knownScheme and hands the rest to
 * QUrl; the longer form then lays the separate fields over the result. address() goes the other
 * way through a fresh QUrl, so Qt does the percent-coding in both directions.
 */
#include "core/files/NetworkEndpoint.h"

#include <QStringList>
#include <QUrl>

namespace tarnwick::NetworkMount {

const QStringList& knownSchemes()
{
    static const QStringList schemes = {
        QStringLiteral("smb"),  QStringLiteral("cifs"), QStringLiteral("afp"),  QStringLiteral("nfs"),
        QStringLiteral("ftp"),  QStringLiteral("ftps"), QStringLiteral("sftp"), QStringLiteral("http"),
        QStringLiteral("https"), QStringLiteral("webdav")};
    return schemes;
}

std::optional<QString> knownScheme(const QString& text)
{
    const qsizetype separator = text.indexOf(QStringLiteral("://"));
    if (separator < 0)
        return std::nullopt;
    const QString scheme = text.left(separator).toLower().trimmed();
    if (!knownSchemes().contains(scheme))
        return std::nullopt;
    return scheme;
}

Endpoint Endpoint::fromAddress(const QString& address, const QString& defaultScheme)
{
    const QString text = address.trimmed();
    const QString scheme = knownScheme(text).value_or(defaultScheme);
    const qsizetype separator = text.indexOf(QStringLiteral("://"));
    const QString rest = separator < 0 ? text : text.mid(separator + 3);
    const QUrl url(scheme + QStringLiteral("://") + rest, QUrl::StrictMode);
    if (!url.isValid())
        return Endpoint{scheme, {}, std::nullopt, std::nullopt, {}};
    Endpoint endpoint{scheme, url.host(), std::nullopt, std::nullopt, url.path(QUrl::FullyDecoded)};
    // QUrl answers -1 for an address without a port, which leaves the field unset.
    if (url.port() >= 0)
        endpoint.port = url.port();
    if (!url.userName().isEmpty())
        endpoint.user = url.userName(QUrl::FullyDecoded);
    return endpoint;
}

Endpoint Endpoint::fromAddress(const QString& address, const QString& scheme, const QString& portField,
                               const QString& userField)
{
    Endpoint endpoint = fromAddress(address.trimmed(), scheme);
    bool isNumber = false;
    const int port = portField.trimmed().toInt(&isNumber, 10);
    // Blank, non-numeric or out-of-range text such as "70000" leaves the address's own port in
    // place.
    if (isNumber && port >= 1 && port <= 65535)
        endpoint.port = port;
    if (const QString user = userField.trimmed(); !user.isEmpty())
        endpoint.user = user;
    return endpoint;
}

QString Endpoint::address() const
{
    QUrl url;
    url.setScheme(scheme);
    if (!host.isEmpty())
        url.setHost(host);
    if (port)
        url.setPort(*port);
    if (user && !user->isEmpty())
        url.setUserName(*user, QUrl::DecodedMode);
    // Decoded mode takes "%" as a plain character and writes it as "%25", which matches the
    // decoded path that fromAddress stores.
    if (!path.isEmpty())
        url.setPath(path.startsWith(u'/') ? path : u'/' + path, QUrl::DecodedMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return scheme + QStringLiteral("://") + host;
    return url.toString(QUrl::FullyEncoded);
}

} // namespace tarnwick::NetworkMount
