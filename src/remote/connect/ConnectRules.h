#pragma once

#include "core/files/NetworkEndpoint.h"
#include "remote/mounts/NetworkBrowser.h"

#include <QString>

// The rules of the connect-to-server form that the address rules of
// NetworkMount do not cover: which schemes sign in, the form's endpoint and
// how an endpoint goes back into the form, which scheme a typed or picked
// address selects, the one-line row summary and the address of a server
// announced on the local network. Pure; any thread.
namespace tarnwick::ConnectRules {

// ftp, ftps and sftp: servers opened with a user and password rather than
// shares mounted by the desktop.
bool isCredentialScheme(const QString& scheme);

// The form's fields as the rules read and write them.
struct Form {
    QString scheme;
    QString hostText;
    QString userText;
    QString portText;
    friend bool operator==(const Form&, const Form&) = default;
};

// The endpoint of the server field (trimmed of spaces) with the chosen
// scheme; for a sign-in scheme a port field of 1 to 65535 replaces the
// field's port and a user field that is not blank its user. The other
// schemes ignore both fields.
NetworkMount::Endpoint formEndpoint(const Form& form);

// The form showing `endpoint` under `scheme`: a sign-in scheme splits user
// and port into their own fields; any other scheme writes them into the
// server field and leaves the user and port fields as they were.
Form filled(const Form& form, const NetworkMount::Endpoint& endpoint, const QString& scheme);

// The scheme a scheme typed into the server field selects: the picker's row
// when there is one, WebDAV's "https" for "webdav" and "http", else the
// typed scheme itself ("cifs" stays).
QString adoptedScheme(const QString& typedScheme);

// The scheme a picked address selects: the picker's row when there is one,
// else the current scheme.
QString pickedScheme(const QString& addressScheme, const QString& current);

// The picker row's label of a scheme, or none.
std::optional<QString> label(const QString& scheme);

// "SFTP · as ann · port 2222"; "Incomplete address · click to finish" for an
// endpoint without a host.
QString summary(const NetworkMount::Endpoint& endpoint);

// The address of an announced server: its scheme, "://" and its host, else
// its name with blanks made "-"; ".local" after a host or name without a dot.
QString address(const NetworkBrowser::Server& server);

// The user this program runs as, the user field's placeholder.
QString loginName();

} // namespace tarnwick::ConnectRules
