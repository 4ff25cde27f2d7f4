#pragma once

#include "core/files/NetworkEndpoint.h"
#include "platform/Error.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {
class Defaults;
class ShareMounter;
} // namespace tarnwick

// The model behind the connect-to-server sheet: the kinds of server it
// offers, what the user types turned into a URL, the default ports, the
// favourite and recent addresses, and file shares mounted without root.
// FTP, FTPS and SFTP addresses are never mounted: they become saved servers.
// Everything but `mount` is pure or touches only the settings store.
namespace tarnwick::NetworkMount {

struct Kind {
    QString scheme;
    QString label;
    QString note;
    friend bool operator==(const Kind&, const Kind&) = default;
};

// The sheet's choice of server kinds, in the order it shows them; labels and
// notes localised.
QList<Kind> kinds();

// The URL to connect to or mount; none for empty text, a known scheme with
// nothing after it, a scheme outside the list, or text that is no URL. Text
// without "://" is taken as `defaultScheme`'s, trimmed of slashes at both
// ends. Scheme and host come back lower case (letter case means nothing in
// either); the path keeps the case typed.
std::optional<QUrl> url(const QString& text, const QString& defaultScheme);

// The text with its scheme replaced by `scheme` (when the user picks another
// kind).
QString address(const QString& text, const QString& scheme);

// The scheme's usual port: ftp and ftps 21, sftp 22, smb 445, afp 548,
// https 443, http 80; none for the others.
std::optional<int> defaultPort(const QString& scheme);

// The trimmed text without the password of its user part, and without the
// user part when its user is empty; everything else stays as typed. Done on
// the text itself, so an address that is no valid URL loses its password
// too.
QString withoutPassword(const QString& text);

// "networkFavourites": password-free addresses in the order added, no
// repeats. Empty addresses are ignored.
void addFavourite(const QString& address, Defaults& defaults);
// Drops the entries equal to `address` or to its password-free form.
void removeFavourite(const QString& address, Defaults& defaults);
// "networkRecents": password-free addresses newest first, no repeats, at
// most ten. Empty addresses are ignored.
void addRecent(const QString& address, Defaults& defaults);
// The stored lists; an absent key, or one that holds no list, reads as
// empty.
QStringList favourites(const Defaults& defaults);
QStringList recents(const Defaults& defaults);

inline const QString kFavouritesKey = QStringLiteral("networkFavourites");
inline const QString kRecentsKey = QStringLiteral("networkRecents");
inline constexpr int kRecentLimit = 10;

// A mount that did not happen. `failed` carries this system's error number
// by meaning (EPERM or EACCES refused, ENOENT no such share, ENETDOWN,
// ENETUNREACH, EHOSTDOWN or EHOSTUNREACH unreachable, ETIMEDOUT no answer,
// ECANCELED cancelled, which has no sentence of its own); the message is the
// sentence the sheet shows.
class MountError : public Error {
public:
    enum class Kind { failed, badAddress };

    static MountError failed(int code);
    static MountError badAddress();

    Kind kind() const { return kind_; }
    int code() const { return code_; }
    friend bool operator==(const MountError& a, const MountError& b)
    {
        return a.kind_ == b.kind_ && a.code_ == b.code_;
    }

    // The sentence for a code; empty for 89.
    static QString description(int code);

private:
    MountError(Kind kind, int code, const QString& message) : Error(message), kind_(kind), code_(code) {}
    Kind kind_;
    int code_;
};

// Mounts the share at `url` (smb, cifs, afp, nfs, http, https, webdav) with
// the user and password when given (else the ones of the URL, which the
// mounter gets apart from it), on the work pool; answers the mounted
// share's local folder. Throws MountError: badAddress for a scheme that is
// not a share's, failed 2 when the mount has no local folder.
QCoro::Task<QString> mount(QUrl url, std::optional<QString> user, std::optional<QString> password,
                           const ShareMounter& mounter);

} // namespace tarnwick::NetworkMount
