/*
 * Lists the folders under the GVfs mount folder as shares, each titled from the settings packed
 * into its mount name. sharesAt filters and orders the entries, and shareTitle makes the text.
 */
#include "core/listing/NetworkShares.h"

#include "core/files/ResolvedPath.h"
#include "core/listing/CloudFolders.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QHash>

#include <algorithm>

namespace tarnwick::NetworkShares {
namespace {

// The settings of a mount name ("smb-share:server=nas,share=photos").
QHash<QString, QString> settingsOf(const QString& mountName)
{
    QHash<QString, QString> settings;
    // Splitting comes before unescaping, so an encoded comma (%2C) stays inside its value. Parts
    // without a key or an equals sign are skipped.
    for (const QString& setting : mountName.section(u':', 1).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype equals = setting.indexOf(u'=');
        if (equals > 0)
            settings.insert(setting.left(equals), QUrl::fromPercentEncoding(setting.mid(equals + 1).toUtf8()));
    }
    return settings;
}

} // namespace

QString shareTitle(const QString& mountName)
{
    const QHash<QString, QString> settings = settingsOf(mountName);
    const QString host = settings.value(QStringLiteral("server"), settings.value(QStringLiteral("host")));
    const QString share = settings.value(QStringLiteral("share"), settings.value(QStringLiteral("volume")));
    // Both values go in through one arg call, so a "%2" within a share's name is not taken for a
    // placeholder.
    if (!share.isEmpty() && !host.isEmpty())
        return localized(QStringLiteral("%1 on %2")).arg(share, host);
    return host.isEmpty() ? mountName : host;
}

QList<Share> sharesAt(const QUrl& gvfsMounts)
{
    const QString mounts = standardizedPath(gvfsMounts);
    QStringList names = directoryContents(mounts).names;
    std::sort(names.begin(), names.end());
    QList<Share> shares;
    for (const QString& name : std::as_const(names)) {
        if (gvfsCloudProvider(name))
            continue;
        const QString path = mounts + u'/' + name;
        // An entry whose status cannot be read is left out, like one that is no folder.
        const auto status = targetStatus(nativePath(path));
        if (status && status->isFolder())
            shares.append({fileURL(path), shareTitle(name)});
    }
    return shares;
}

} // namespace tarnwick::NetworkShares
