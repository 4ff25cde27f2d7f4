/*
 * Moves the connect form's fields into an endpoint and back, and words endpoints and announced
 * servers for display. Two questions steer the rest: isCredentialScheme decides whether user and
 * port live in their own fields, and label whether a scheme has a row among NetworkMount::kinds().
 */
#include "remote/connect/ConnectRules.h"

#include "remote/mounts/NetworkMount.h"

#include <pwd.h>
#include <unistd.h>

namespace tarnwick::ConnectRules {

bool isCredentialScheme(const QString& scheme)
{
    return scheme == u"ftp" || scheme == u"ftps" || scheme == u"sftp";
}

NetworkMount::Endpoint formEndpoint(const Form& form)
{
    const bool credential = isCredentialScheme(form.scheme);
    // Blanks stand in for the port and user fields of other schemes, because filled leaves old
    // text there that must not slip into this endpoint.
    return NetworkMount::Endpoint::fromAddress(form.hostText.trimmed(), form.scheme,
                                               credential ? form.portText : QString(),
                                               credential ? form.userText : QString());
}

Form filled(const Form& form, const NetworkMount::Endpoint& endpoint, const QString& scheme)
{
    Form result = form;
    result.scheme = scheme;
    if (isCredentialScheme(scheme)) {
        // An absent user or port empties its field, so nothing from the previous endpoint remains
        // beside the new host.
        result.hostText = endpoint.host + endpoint.path;
        result.userText = endpoint.user.value_or(QString());
        result.portText = endpoint.port ? QString::number(*endpoint.port) : QString();
        return result;
    }
    // The parts go back in address order: user "ann", host "nas", port 4450 and path "/share" read
    // "ann@nas:4450/share".
    QString host;
    if (endpoint.user)
        host += *endpoint.user + u'@';
    host += endpoint.host;
    if (endpoint.port)
        host += u':' + QString::number(*endpoint.port);
    result.hostText = host + endpoint.path;
    return result;
}

std::optional<QString> label(const QString& scheme)
{
    for (const NetworkMount::Kind& kind : NetworkMount::kinds())
        if (kind.scheme == scheme)
            return kind.label;
    return std::nullopt;
}

QString adoptedScheme(const QString& typedScheme)
{
    if (label(typedScheme))
        return typedScheme;
    // WebDAV is offered over HTTPS only; a plain one typed in is taken as
    // the secure kind rather than left matching no row.
    if (typedScheme == u"webdav" || typedScheme == u"http")
        return QStringLiteral("https");
    return typedScheme;
}

QString pickedScheme(const QString& addressScheme, const QString& current)
{
    return label(addressScheme) ? addressScheme : current;
}

QString summary(const NetworkMount::Endpoint& endpoint)
{
    if (endpoint.host.isEmpty())
        return QStringLiteral("Incomplete address · click to finish");
    // A scheme without a picker row is shown by its own name in capitals.
    QStringList parts{label(endpoint.scheme).value_or(endpoint.scheme.toUpper())};
    if (endpoint.user)
        parts.append(QStringLiteral("as ") + *endpoint.user);
    if (endpoint.port)
        parts.append(QStringLiteral("port ") + QString::number(*endpoint.port));
    return parts.join(QStringLiteral(" · "));
}

QString address(const NetworkBrowser::Server& server)
{
    // The replacement works on a copy, as QString::replace changes its object. "Living Room"
    // becomes "Living-Room.local", while "nas.lan" keeps its ending.
    QString host = server.host.value_or(QString(server.name).replace(u' ', u'-'));
    if (!host.contains(u'.'))
        host += QStringLiteral(".local");
    return server.scheme + QStringLiteral("://") + host;
}

QString loginName()
{
    const passwd* account = ::getpwuid(::getuid());
    return account && account->pw_name ? QString::fromLocal8Bit(account->pw_name) : QString();
}

} // namespace tarnwick::ConnectRules
