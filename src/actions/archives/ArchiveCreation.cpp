/*
 * Packs items into one new archive by running bsdtar, zip or xorriso. create picks a free name and
 * hands the work to makeTar, makeZip or makeImage according to the format. The items are gathered
 * in a staging first, except a lone item for zip or dmg, and withStaging deletes the staging's
 * temporary folder afterwards. Failures travel up as exceptions; create removes what a failed tool
 * left behind and checks that a successful one really left a file.
 */
#include "actions/archives/ArchiveCreation.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveNames.h"
#include "actions/archives/ArchiveTools.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QDir>

#include <cerrno>
#include <unistd.h>

namespace tarnwick::Archive {
namespace {

// Absolute paths, so these tools need none of the lookup that ArchiveEngines::find does for the
// optional ones.
const QString kBsdtar = QStringLiteral("/usr/bin/bsdtar");
const QString kZip = QStringLiteral("/usr/bin/zip");
const QString kXorriso = QStringLiteral("/usr/bin/xorriso");

QString lastComponent(const QUrl& url)
{
    const QString path = localPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The folder zip is run in for a lone item: "/home/a.txt" gives "/home". A slash at index 0, as in
// "/a.txt", gives "/" instead of an empty path.
QString parentPath(const QUrl& url)
{
    const QString path = localPath(url);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The name without its last extension; a leading dot is no extension.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// Runs `make` over a staging and deletes its temporary folder afterwards.
template <typename Make>
void withStaging(const Staging& staging, Make make)
{
    // cleanUp runs on both ways out, and the exception goes on unchanged, so create can still tell
    // an ArchiveError from a file-system failure.
    try {
        make();
    } catch (...) {
        staging.cleanUp();
        throw;
    }
    staging.cleanUp();
}

void makeTar(const QList<QUrl>& items, ArchiveFormat format, const QString& destination)
{
    const Staging staging = stage(items, true);
    withStaging(staging, [&] {
        QStringList arguments;
        // Each mode ends in "f", which takes the next argument as the archive, so the destination
        // must follow directly. The default is plain tar; create sends zip and dmg elsewhere.
        switch (format) {
        case ArchiveFormat::tgz: arguments << QStringLiteral("-czf"); break;
        case ArchiveFormat::tbz2: arguments << QStringLiteral("-cjf"); break;
        case ArchiveFormat::txz: arguments << QStringLiteral("-cJf"); break;
        case ArchiveFormat::sevenZip:
            arguments << QStringLiteral("--format") << QStringLiteral("7zip") << QStringLiteral("-cf");
            break;
        default: arguments << QStringLiteral("-cf"); break;
        }
        arguments << destination;
        // With -H bsdtar follows links named on the command line, so a staged link is packed as
        // the item it points to, while links deeper inside a folder stay links.
        if (staging.temp)
            arguments << QStringLiteral("-H");
        arguments << QStringLiteral("-C") << localPath(staging.cwd);
        // The "./" keeps bsdtar from taking a name like "-draft" for an option or "@old" for an
        // archive to read in.
        for (const QString& name : staging.names)
            arguments << QStringLiteral("./") + name;
        run(kBsdtar, arguments);
    });
}

void makeZip(const QList<QUrl>& items, const QString& destination)
{
    if (items.size() == 1) {
        // Run in the item's parent so the item itself is the top entry.
        run(kZip, {QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-y"), destination,
                   QStringLiteral("--"), lastComponent(items.first())},
            parentPath(items.first()));
        return;
    }
    const Staging staging = stage(items, false);
    withStaging(staging, [&] {
        // Checked before zip starts, so one missing item stops the whole job instead of yielding
        // an archive without it.
        verifyItems(staging.names, staging);
        // -y stores links as links, and "--" ends the options, so an item named "-x" is packed,
        // not obeyed.
        run(kZip, QStringList{QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-y"),
                              destination, QStringLiteral("--")}
                      + staging.names,
            localPath(staging.cwd));
    });
}

// An ISO 9660 image; several items are gathered as links in a private
// folder whose links xorriso follows, so the image holds the items.
void makeImage(const QList<QUrl>& items, const QString& destination)
{
    const auto xorriso = [&](const QString& volume, const QString& source, bool followLinks) {
        QStringList arguments{QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                              QStringLiteral("-V"), volumeName(volume), QStringLiteral("-J"),
                              QStringLiteral("-R")};
        // Without -f the image would hold the holder's links themselves. A lone item is passed by
        // its own path and needs no following, so links inside it stay links.
        if (followLinks)
            arguments << QStringLiteral("-f");
        arguments << QStringLiteral("-o") << destination << source;
        run(kXorriso, arguments);
    };
    if (items.size() == 1) {
        xorriso(withoutExtension(lastComponent(items.first())), localPath(items.first()), false);
        return;
    }
    const QByteArray holder =
        makeTemporaryFolder(nativePath(QDir::tempPath() + QStringLiteral("/Tarnwick-dmg-XXXXXX")));
    if (holder.isEmpty())
        throw PosixError(errno, localized(QStringLiteral("A working folder couldn't be made: %1."))
                                    .arg(errorReason(errno)));
    // uniqueNames keeps two items of the same name from different folders apart; otherwise the
    // second symlink would fail because the first exists. The holder is also the temporary folder,
    // so cleaning up deletes it.
    const Staging staging{fileURL(holder), uniqueNames(items), fileURL(holder)};
    withStaging(staging, [&] {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QByteArray link = holder + '/' + nativePath(staging.names[i]);
            if (::symlink(nativePath(items[i]).constData(), link.constData()) != 0)
                throw PosixError(errno, localized(QStringLiteral("“%1” couldn't be gathered: %2."))
                                            .arg(displayText(nativePath(staging.names[i])),
                                                 errorReason(errno)));
        }
        xorriso(QStringLiteral("Archive"), pathText(holder), true);
    });
}

} // namespace

QString volumeName(const QString& name)
{
    // 32 UTF-16 units take at least 32 bytes in UTF-8, so this first cut loses nothing that would
    // fit. The loop then drops whole characters, both halves of a surrogate pair together: 20
    // times "é" is 40 bytes and ends as 16 times "é", 32 bytes.
    QString cut = name.left(32);
    while (cut.toUtf8().size() > 32)
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
    return cut;
}

void verifyItems(const QStringList& names, const Staging& staging)
{
    // All missing names are collected before throwing, so the message lists them together.
    QStringList missing;
    for (const QString& name : names) {
        if (!entryStatus(nativePath(localPath(staging.cwd) + u'/' + name)))
            missing.append(displayText(nativePath(name)));
    }
    if (!missing.isEmpty())
        throw ArchiveError::toolFailed(
            localized(QStringLiteral("Not every item could be found, so the archive was not made: %1"))
                .arg(missing.join(QStringLiteral(", "))));
}

QUrl create(const QList<QUrl>& items, ArchiveFormat format, const QUrl& folder)
{
    if (items.isEmpty())
        throw ArchiveError::toolFailed(localized(QStringLiteral("Nothing to compress.")));
    // One item "report.tar.gz" packed as zip gives "report.tar.zip", since only the last extension
    // goes.
    const QString stem =
        items.size() == 1 ? withoutExtension(lastComponent(items.first())) : QStringLiteral("Archive");
    const QUrl archive =
        uniqueURL(fileURL(localPath(folder) + u'/' + stem + u'.' + format.fileExtension()));
    const QString destination = localPath(archive);
    // Only an ArchiveError leads to removal. The PosixErrors of makeImage are thrown before
    // xorriso starts, when there is no archive to remove.
    try {
        switch (format) {
        case ArchiveFormat::zip: makeZip(items, destination); break;
        case ArchiveFormat::dmg: makeImage(items, destination); break;
        default: makeTar(items, format, destination); break;
        }
    } catch (const ArchiveError&) {
        // The name was free when the tool started: what is there now is its.
        removeTree(nativePath(archive));
        throw;
    }
    // A tool can end without an error and still leave no file.
    if (!entryExists(archive))
        throw ArchiveError::toolFailed(localized(QStringLiteral("The archive was not created.")));
    return archive;
}

} // namespace tarnwick::Archive
