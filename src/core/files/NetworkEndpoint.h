#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A server address taken apart: what the connect sheet types, what a saved
// server is, and the URL text both are written as (saved-server file names
// are made from it). Pure; any thread.
namespace tarnwick::NetworkMount {

// The schemes an address may start with, lower case.
const QStringList& knownSchemes();

// The scheme of `text` when it begins with one of the known schemes and
// "://" (any letter case, blanks around it allowed), lower-cased; else none.
std::optional<QString> knownScheme(const QString& text);

struct Endpoint {
    QString scheme;
    QString host;               // may be empty
    std::optional<int> port;
    std::optional<QString> user;
    QString path;               // may be empty

    friend bool operator==(const Endpoint&, const Endpoint&) = default;

    // What the user typed: the known scheme it starts with, else
    // `defaultScheme` (also for a scheme outside the list), and the host,
    // port, user and path it names, user and path percent-decoded. Text
    // that does not parse gives the scheme alone. Never fails.
    static Endpoint fromAddress(const QString& address, const QString& defaultScheme);
    // The address field with the sheet's separate port and user fields: a
    // port field of 1 to 65535 replaces the address's port, a user field
    // that is not blank its user.
    static Endpoint fromAddress(const QString& address, const QString& scheme, const QString& portField,
                                const QString& userField);

    // The URL text: scheme, host when not empty, port when set, user when
    // set and not empty, path with a leading "/" put in front; user and path
    // percent-encoded where a URL needs it. When no URL can be formed,
    // scheme, "://" and host.
    QString address() const;
};

} // namespace tarnwick::NetworkMount
