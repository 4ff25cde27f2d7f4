#include "actions/archives/ZipEditing.h"

#include "actions/archives/ArchiveTools.h"
#include "actions/archives/Extraction.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace tarnwick::ArchiveBrowser {
namespace {

const QString kZip = QStringLiteral("/usr/bin/zip");

QString trimmed(QString path)
{
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString lastComponent(const QUrl& url)
{
    const QString path = localPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

PosixError stagingFailure(const QString& name, int code)
{
    return PosixError(code, localized(QStringLiteral("“%1” couldn't be prepared for the archive: %2."))
                                .arg(displayText(nativePath(name)), errorReason(code)));
}

} // namespace

StagedNames stagedNames(const QList<QUrl>& urls, const QString& inner)
{
    const QString folder = trimmed(inner);
    StagedNames result;
    QSet<QString> taken;
    for (const QUrl& url : urls) {
        const QString name = folder.isEmpty() ? lastComponent(url) : folder + u'/' + lastComponent(url);
        if (taken.contains(name)) {
            result.leftOut.append(url);
            continue;
        }
        taken.insert(name);
        result.pairs.append({url, name});
    }
    return result;
}

QStringList conflicts(const QList<StagedPair>& pairs, const QHash<QString, Archive::Entry>& entries)
{
    QStringList found;
    for (const auto& [url, name] : pairs) {
        const QString below = name + u'/';
        const bool held = entries.contains(name)
            || std::any_of(entries.keyBegin(), entries.keyEnd(),
                           [&](const QString& path) { return path.startsWith(below); });
        if (held && !found.contains(name))
            found.append(name);
    }
    return found;
}

QList<QUrl> add(const QList<QUrl>& urls, const QUrl& archive, const QString& inner)
{
    for (const QString& part : trimmed(inner).split(u'/', Qt::KeepEmptyParts)) {
        if ((part.isEmpty() && !trimmed(inner).isEmpty()) || part == u"." || part == u"..")
            throw Archive::UnsafeMember(lastComponent(archive), inner);
    }
    const StagedNames staged = stagedNames(urls, inner);
    if (staged.pairs.isEmpty())
        return {};
    const QByteArray staging =
        makeTemporaryFolder(nativePath(QDir::tempPath() + QStringLiteral("/Tarnwick-zip-XXXXXX")));
    if (staging.isEmpty())
        throw stagingFailure(lastComponent(archive), errno);
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("-q"), localPath(archive)};
    QList<QUrl> added;
    try {
        for (const auto& [url, name] : staged.pairs) {
            const QByteArray link = staging + '/' + nativePath(name);
            if (const int error = makeFolders(link.left(link.lastIndexOf('/'))); error != 0)
                throw stagingFailure(name, error);
            const QByteArray target = canonicalPath(nativePath(url));
            if (target.isEmpty())
                throw stagingFailure(lastComponent(url), ENOENT);
            if (::symlink(target.constData(), link.constData()) != 0)
                throw stagingFailure(name, errno);
            arguments << QStringLiteral("./") + name;
            added.append(url);
        }
        Archive::run(kZip, arguments, pathText(staging));
    } catch (...) {
        removeTree(staging);
        throw;
    }
    removeTree(staging);
    return added;
}

void remove(const QStringList& paths, const QUrl& archive)
{
    const Listing tree = listing(archive);
    QStringList names;
    for (const QString& given : paths) {
        const QString path = trimmed(given);
        if (path.isEmpty())
            continue;
        QStringList matching;
        for (auto it = tree.entries.cbegin(); it != tree.entries.cend(); ++it) {
            if (it.key() == path || it.key().startsWith(path + u'/'))
                matching.append(it.key());
        }
        std::sort(matching.begin(), matching.end());
        for (const QString& member : matching) {
            if (tree.entries.value(member).isDirectory) {
                names.append(member + u'/');
                continue;
            }
            names.append(member);
            const qsizetype slash = member.lastIndexOf(u'/');
            names.append(QStringLiteral("__MACOSX/") + (slash < 0 ? QString() : member.left(slash + 1))
                         + QStringLiteral("._") + member.mid(slash + 1));
        }
        if (matching.isEmpty())
            names.append(path);
    }
    if (names.isEmpty())
        return;
    Archive::run(kZip, QStringList{QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("-nw"),
                                   localPath(archive), QStringLiteral("--")}
                           + names);
}

} // namespace tarnwick::ArchiveBrowser
