/*
 * Adds items to a zip archive and deletes members from it by running zip. add settles the member
 * names, builds a temporary tree of symbolic links in the shape of those names, runs zip there on
 * a copy of the archive and then renames the copy over the archive. remove expands each given path
 * to the members listed at and below it and lets zip work on the archive itself. add does not call
 * conflicts, so a caller who wants to ask about clashes must do so first.
 */
#include "actions/archives/ZipEditing.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTools.h"
#include "actions/archives/Extraction.h"
#include "platform/PosixError.h"
#include "platform/files/CopyFile.h"
#include "platform/files/EntryIdentity.h"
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

// Slashes inside the path stay: "/a/b//" becomes "a/b", and "/" becomes empty, which stands for
// the top of the archive.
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

// What the archive file is now: a change by anyone else shows in one of these.
struct Version {
    EntryIdentity identity;
    qint64 size = 0;
    std::optional<qint64> modified;

    bool operator==(const Version&) const = default;
};

std::optional<Version> versionOf(const QByteArray& path)
{
    const auto identity = entryIdentity(path);
    const auto status = entryStatus(path);
    if (!identity || !status)
        return std::nullopt;
    return Version{*identity, status->size, status->modified};
}

// A copy of the archive in a private folder beside it, for zip to work on:
// zip rewrites the archive it is given even when it then fails on one of
// the files (exit 18: an unreadable file, a socket), so the archive itself
// is replaced by the copy only once zip has succeeded, and only while
// nobody else changed it meanwhile. The folder goes with this object.
class WorkingCopy {
public:
    explicit WorkingCopy(const QUrl& archive) : name_(lastComponent(archive))
    {
        // The canonical path is used because renaming over a symbolic link would replace the link
        // and not the archive it leads to.
        original_ = canonicalPath(nativePath(archive));
        // Taken before the copy starts, so that a change made while copying also shows in the
        // later comparison.
        const auto version = original_.isEmpty() ? std::nullopt : versionOf(original_);
        if (!version)
            throw failure(ENOENT);
        version_ = *version;
        // The folder lies beside the archive so that both are on one file system, which the final
        // rename needs.
        folder_ = makeTemporaryFolder(original_.left(original_.lastIndexOf('/')) + "/.tarnwick-zip-XXXXXX");
        if (folder_.isEmpty())
            throw failure(errno);
        copy_ = folder_ + original_.mid(original_.lastIndexOf('/'));
        const CopyResult copied = copyItem(original_, copy_, true, [](const CopyStatus& status) {
            return status.stage == CopyStage::error ? CopyAnswer::quit : CopyAnswer::proceed;
        });
        if (copied.error != 0) {
            // A constructor that throws gets no destructor call, so the folder has to be removed
            // here.
            removeTree(folder_);
            throw failure(copied.error);
        }
    }
    ~WorkingCopy() { removeTree(folder_); }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    QString path() const { return pathText(copy_); }

    // Puts the copy in the archive's place.
    void replaceOriginal() const
    {
        // An archive that has vanished has no version, which also differs from the recorded one
        // and stops the replacement.
        if (versionOf(original_) != version_)
            throw Archive::ArchiveError::toolFailed(
                localized(QStringLiteral("“%1” was changed by another program meanwhile, so nothing was "
                                         "added to it."))
                    .arg(displayText(nativePath(name_))));
        if (const int error = renameItem(copy_, original_, false))
            throw failure(error);
    }

private:
    // Uses just name_, which is set before the constructor's body runs, so the constructor can
    // throw this at any of its steps.
    PosixError failure(int code) const
    {
        return PosixError(code, localized(QStringLiteral("A working copy of “%1” couldn't be made: %2."))
                                    .arg(displayText(nativePath(name_)), errorReason(code)));
    }

    QString name_;
    QByteArray original_;
    Version version_;
    QByteArray folder_;
    QByteArray copy_;
};

} // namespace

StagedNames stagedNames(const QList<QUrl>& urls, const QString& inner)
{
    const QString folder = trimmed(inner);
    StagedNames result;
    QSet<QString> taken;
    for (const QUrl& url : urls) {
        const QString name = folder.isEmpty() ? lastComponent(url) : folder + u'/' + lastComponent(url);
        // Each name becomes one link in the staging tree, so it can be used once and the first
        // item wins. With "/docs/" as the folder, "/a/x.txt" becomes "docs/x.txt" and a later
        // "/b/x.txt" is left out.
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
        // An archive can hold "doc/a" without an entry for "doc", so members below the name count
        // as well. The slash keeps "docs/a" from counting for "doc".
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
        // An empty part is allowed just when the whole path is empty; "a//b" is refused. A ".."
        // would place links outside the staging folder.
        if ((part.isEmpty() && !trimmed(inner).isEmpty()) || part == u"." || part == u"..")
            throw Archive::UnsafeMember(lastComponent(archive), inner);
    }
    const StagedNames staged = stagedNames(urls, inner);
    if (staged.pairs.isEmpty())
        return {};
    const WorkingCopy working(archive);
    const QByteArray staging =
        makeTemporaryFolder(nativePath(QDir::tempPath() + QStringLiteral("/Tarnwick-zip-XXXXXX")));
    if (staging.isEmpty())
        throw stagingFailure(lastComponent(archive), errno);
    // Without -y zip stores what a symbolic link leads to, so the links go in as the files and
    // folders behind them.
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("-q"), working.path()};
    QList<QUrl> added;
    try {
        for (const auto& [url, name] : staged.pairs) {
            const QByteArray link = staging + '/' + nativePath(name);
            if (const int error = makeFolders(link.left(link.lastIndexOf('/'))); error != 0)
                throw stagingFailure(name, error);
            // The link's target has to be a full path, since a relative one would be looked up
            // from the staging folder. An item that is gone stops the work here, before zip runs.
            const QByteArray target = canonicalPath(nativePath(url));
            if (target.isEmpty())
                throw stagingFailure(lastComponent(url), ENOENT);
            if (::symlink(target.constData(), link.constData()) != 0)
                throw stagingFailure(name, errno);
            // The "./" keeps a name that starts with "-" from being read as an option; zip leaves
            // it out of the stored name.
            arguments << QStringLiteral("./") + name;
            added.append(url);
        }
        Archive::run(kZip, arguments, pathText(staging));
        // Reached only when the run has not thrown, so a failed run leaves the archive as it was.
        working.replaceOriginal();
    } catch (...) {
        // No object owns the staging folder, so it is removed here as well as on the normal way
        // out. The working copy's folder goes with its destructor in both cases.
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
            // The slash keeps "docs/a" from being deleted along with "doc".
            if (it.key() == path || it.key().startsWith(path + u'/'))
                matching.append(it.key());
        }
        std::sort(matching.begin(), matching.end());
        for (const QString& member : matching) {
            if (tree.entries.value(member).isDirectory) {
                // Zip stores a folder's own entry with a closing slash and finds it just under
                // that name.
                names.append(member + u'/');
                continue;
            }
            names.append(member);
            // A file's macOS metadata lies in a parallel tree and is named for deletion too,
            // whether or not the listing has it: "docs/a.txt" adds "__MACOSX/docs/._a.txt", and
            // "a.txt" adds "__MACOSX/._a.txt".
            const qsizetype slash = member.lastIndexOf(u'/');
            names.append(QStringLiteral("__MACOSX/") + (slash < 0 ? QString() : member.left(slash + 1))
                         + QStringLiteral("._") + member.mid(slash + 1));
        }
        // A path the listing does not know is passed on as given, which leaves the answer to zip.
        if (matching.isEmpty())
            names.append(path);
    }
    if (names.isEmpty())
        return;
    // -nw turns off wildcards, so a "*" or "[" in a member's name matches just itself. After "--"
    // a name starting with "-" is no longer read as an option.
    Archive::run(kZip, QStringList{QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("-nw"),
                                   localPath(archive), QStringLiteral("--")}
                           + names);
}

} // namespace tarnwick::ArchiveBrowser
