/*
 * Turns what the user types into a share address, remembers addresses as favourites and recents,
 * and mounts shares off the calling thread. Text goes through `url` to be parsed, or through
 * `address` to change its scheme. The stored lists live in `Defaults` and are read and rewritten
 * whole on each change, with `withoutPassword` applied before an entry is added. `mount` checks
 * the address, separates the credentials from it, runs the blocking mounter on the work pool and
 * reports failures as a thrown `MountError`.
 */
#include "remote/mounts/NetworkMount.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/mounts/ShareMounter.h"

#include <cerrno>

namespace tarnwick::NetworkMount {
namespace {

const QString kSeparator = QStringLiteral("://");

// An absent list reads as empty, and entries that are not strings are skipped. The next `store` of
// the result therefore drops them for good.
QStringList storedList(const Defaults& defaults, const QString& key)
{
    QStringList list;
    for (const QVariant& entry : defaults.list(key).value_or(QVariantList()))
        if (entry.typeId() == QMetaType::QString)
            list.append(entry.toString());
    return list;
}

void store(Defaults& defaults, const QString& key, const QStringList& list)
{
    defaults.set(key, QVariant(QVariantList(list.cbegin(), list.cend())));
}

// Narrower than `kinds`: sftp, ftps and ftp are offered there, but `mount` rejects them as a bad
// address.
bool isShareScheme(const QString& scheme)
{
    static const QStringList shares = {QStringLiteral("smb"),  QStringLiteral("cifs"),  QStringLiteral("afp"),
                                       QStringLiteral("nfs"),  QStringLiteral("http"),  QStringLiteral("https"),
                                       QStringLiteral("webdav")};
    return shares.contains(scheme.toLower());
}

} // namespace

QList<Kind> kinds()
{
    // Notes are UTF-16 because some hold a dash outside Latin-1, which `fromLatin1` would garble;
    // schemes and labels are plain ASCII.
    const auto kind = [](const char* scheme, const char* label, const char16_t* note) {
        return Kind{QString::fromLatin1(scheme), localized(QString::fromLatin1(label)),
                    localized(QString::fromUtf16(note))};
    };
    return {
        kind("smb", "SMB", u"Windows and NAS shares (SMB3)"),
        kind("afp", "AFP", u"Older Macs and Time Capsule"),
        kind("nfs", "NFS", u"Unix servers"),
        kind("https", "WebDAV", u"WebDAV over HTTPS"),
        kind("sftp", "SFTP", u"Files over SSH — key or password"),
        kind("ftps", "FTPS", u"FTP over TLS"),
        kind("ftp", "FTP", u"Plain FTP — not encrypted"),
    };
}

std::optional<QUrl> url(const QString& text, const QString& defaultScheme)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QString candidate;
    if (knownScheme(trimmed)) {
        const QString rest = trimmed.mid(trimmed.indexOf(kSeparator) + kSeparator.size());
        if (trimmedOf(rest, QStringLiteral(" \t/")).isEmpty())
            return std::nullopt;
        candidate = trimmed;
    } else if (!trimmed.contains(kSeparator)) {
        // Without "://" the text is taken as host and path, and the default scheme is put in
        // front.
        candidate = defaultScheme + kSeparator + trimmedOf(trimmed, QStringLiteral("/"));
    } else {
        return std::nullopt;
    }
    const QUrl parsed(candidate, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString address(const QString& text, const QString& scheme)
{
    QString rest = text;
    if (const qsizetype separator = rest.indexOf(kSeparator); separator >= 0)
        rest = rest.mid(separator + kSeparator.size());
    return scheme + kSeparator + rest.trimmed();
}

// None for a scheme without an entry, such as nfs. The lookup is case-sensitive, and the keys are
// lower case.
std::optional<int> defaultPort(const QString& scheme)
{
    static const QHash<QString, int> ports = {
        {QStringLiteral("ftp"), 21},  {QStringLiteral("ftps"), 21},   {QStringLiteral("sftp"), 22},
        {QStringLiteral("smb"), 445}, {QStringLiteral("afp"), 548},   {QStringLiteral("https"), 443},
        {QStringLiteral("http"), 80},
    };
    if (const auto found = ports.constFind(scheme); found != ports.cend())
        return *found;
    return std::nullopt;
}

QString withoutPassword(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype separator = trimmed.indexOf(kSeparator);
    if (separator < 0)
        return trimmed;
    const qsizetype start = separator + kSeparator.size();
    // The authority ends at the first "/", "?" or "#", so an "@" further on in the path is not
    // mistaken for the end of the user part.
    qsizetype end = start;
    while (end < trimmed.size() && trimmed[end] != u'/' && trimmed[end] != u'?' && trimmed[end] != u'#')
        ++end;
    // The user part ends at the authority's last "@": a password may hold
    // an "@" of its own that the user did not encode.
    const qsizetype at = trimmed.lastIndexOf(u'@', end - 1);
    if (at < start)
        return trimmed;
    const qsizetype colon = trimmed.indexOf(u':', start);
    if (colon < 0 || colon > at)
        return trimmed;
    const QString user = trimmed.mid(start, colon - start);
    const QString after = trimmed.mid(at + 1);
    return trimmed.left(start) + (user.isEmpty() ? after : user + u'@' + after);
}

void addFavourite(const QString& address, Defaults& defaults)
{
    const QString entry = withoutPassword(address);
    if (entry.isEmpty())
        return;
    QStringList favourites = storedList(defaults, kFavouritesKey);
    if (favourites.contains(entry))
        return;
    favourites.append(entry);
    store(defaults, kFavouritesKey, favourites);
}

void removeFavourite(const QString& address, Defaults& defaults)
{
    const QString bare = withoutPassword(address);
    QStringList favourites = storedList(defaults, kFavouritesKey);
    // Matches the address as given as well as without its password, so an entry that was stored
    // with one can still be removed.
    favourites.removeIf([&](const QString& entry) { return entry == address || entry == bare; });
    store(defaults, kFavouritesKey, favourites);
}

void addRecent(const QString& address, Defaults& defaults)
{
    const QString entry = withoutPassword(address);
    if (entry.isEmpty())
        return;
    QStringList recents = storedList(defaults, kRecentsKey);
    // Removing first moves a known address to the front instead of listing it twice; the oldest
    // entries beyond `kRecentLimit` fall off the end.
    recents.removeAll(entry);
    recents.prepend(entry);
    store(defaults, kRecentsKey, recents.mid(0, kRecentLimit));
}

QStringList favourites(const Defaults& defaults) { return storedList(defaults, kFavouritesKey); }

QStringList recents(const Defaults& defaults) { return storedList(defaults, kRecentsKey); }

// Takes the errno values a `MountOutcome` carries. A cancellation has no text, as there is nothing
// to tell the user; a code without a sentence of its own is shown by number, so EIO on Linux reads
// "error 5".
QString MountError::description(int code)
{
    switch (code) {
    case EPERM:
    case EACCES:
        return localized(QStringLiteral("The server refused those credentials."));
    case ENOENT:
        return localized(QStringLiteral("The server has no such share."));
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        return localized(QStringLiteral("The server could not be reached. Check the address and the network."));
    case ETIMEDOUT:
        return localized(QStringLiteral("The server did not answer."));
    case ECANCELED:
        return {};
    default:
        return localizedNumbers(QStringLiteral("Could not connect (error %lld)."), {code});
    }
}

MountError MountError::failed(int code) { return MountError(Kind::failed, code, description(code)); }

MountError MountError::badAddress()
{
    return MountError(Kind::badAddress, 0,
                      localized(QStringLiteral("That does not look like a server address. Try smb://server/share.")));
}

// The arguments are taken by value because the coroutine outlives the caller's expressions while
// suspended. `mounter` is only referenced and must live until the task has finished.
QCoro::Task<QString> mount(QUrl url, std::optional<QString> user, std::optional<QString> password,
                           const ShareMounter& mounter)
{
    if (!url.isValid() || !isShareScheme(url.scheme()) || url.host().isEmpty())
        throw MountError::badAddress();
    // A password typed into the address is the mount's, and goes no further
    // than the mounter.
    if (!password && !url.password().isEmpty())
        password = url.password();
    // Credentials passed in win over those in the address. Those in the address are read before
    // `setUserInfo` clears them, so the mounter gets a URL without any.
    if (!user && !url.userName().isEmpty())
        user = url.userName();
    url.setUserInfo(QString());
    // An empty name or password counts as not given, which lets the mounter try an anonymous
    // login.
    if (user && user->isEmpty())
        user.reset();
    if (password && password->isEmpty())
        password.reset();
    QCoro::Task<MountOutcome> mounting = onWorkPool([&mounter, url, user, password] {
        return mounter.mount(url, user, password);
    });
    const MountOutcome outcome = co_await mounting;
    if (outcome.code != 0)
        throw MountError::failed(outcome.code);
    // A mount that succeeded without a local folder gives the caller nothing to open, so it is
    // reported as a missing share.
    if (!outcome.path || outcome.path->isEmpty())
        throw MountError::failed(ENOENT);
    co_return *outcome.path;
}

} // namespace tarnwick::NetworkMount
