/*
 * Ties a partial local file to one state of one server file by storing a short text in an extended
 * attribute and later comparing it byte for byte. If the listing's size or time has changed, the
 * texts differ and the part is not continued.
 */
#include "remote/servers/DownloadPart.h"

#include "platform/files/ExtendedAttributes.h"
#include "platform/files/NativePath.h"

#include <QLatin1StringView>

#include <sys/stat.h>

namespace tarnwick::ServerBrowser {
namespace {

constexpr QLatin1StringView kPartAttribute{"tarnwick.download-part"};

// The server file's address, its listed size and its listed time in
// milliseconds (empty when the listing gave none), one a line.
QByteArray markOf(const QUrl& source, const RemoteEntry& entry)
{
    // A size of 1000 and a time five seconds after the epoch give the address, "1000" and "5000".
    return source.toEncoded() + '\n' + QByteArray::number(entry.size) + '\n'
        + (entry.modified ? QByteArray::number(entry.modified->toMSecsSinceEpoch()) : QByteArray());
}

} // namespace

bool markDownloadPart(const QByteArray& path, const QUrl& source, const RemoteEntry& entry)
{
    return writeXattr(markOf(source, entry), kPartAttribute, pathText(path));
}

bool isDownloadPart(const QByteArray& path, const QUrl& source, const RemoteEntry& entry)
{
    struct stat status {};
    // Of a file listed with 1000 bytes, a part of 400 qualifies; 0 and 1000 do not, as there is
    // nothing to continue.
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0
        || status.st_size >= entry.size)
        return false;
    const std::optional<QByteArray> mark = readNativeXattrValue(path, systemAttributeName(kPartAttribute));
    return mark && *mark == markOf(source, entry);
}

void unmarkDownloadPart(const QByteArray& path)
{
    removeXattr(kPartAttribute, pathText(path));
}

} // namespace tarnwick::ServerBrowser
