/*
 * Unpacks archives by way of a staging folder inside the destination. The three extract overloads
 * fill a Request and pass it to extractChecked, which makes the destination, picks the tool and
 * has the listing checked before extractThroughStaging runs an engine. The engine's output is then
 * judged again on disk by checkLinks, and only after that moved in; moving it earlier would put a
 * link in place before it was resolved. decompress handles a file that is only compressed and is
 * also what runEngine calls for such a file. Cleanup relies on scopes: the staging folder goes
 * with its object, and a destination made for a failed call is removed if empty.
 */
#include "actions/archives/Extraction.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveListing.h"
#include "actions/archives/ArchiveNames.h"
#include "actions/archives/ArchiveTools.h"
#include "actions/archives/EngineListing.h"
#include "actions/archives/SingleDecompressors.h"
#include "platform/PosixError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarnwick::Archive {
namespace {

using ArchiveEngines::Renamed;
using ArchiveEngines::Tool;

const QString kMacMetadata = QStringLiteral("__MACOSX");

QString fileName(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    // Without a "/" lastIndexOf gives -1, so mid(0) keeps the whole path.
    return displayText(path.mid(path.lastIndexOf('/') + 1));
}

PosixError fileFailure(const QString& sentence, const QUrl& item, int code)
{
    // Both values go into one arg call, so a file name that itself contains "%2" is not filled in
    // a second time.
    return PosixError(code, localized(sentence).arg(fileName(item), errorReason(code)));
}

bool isEmptyFolder(const QUrl& folder)
{
    const DirectoryContents listed = directoryContents(localPath(folder));
    // A folder that cannot be listed counts as not empty, which keeps extractChecked from removing
    // it.
    return listed.error == 0 && listed.names.isEmpty();
}

// The destination, made with its parents; whether this call made it.
bool makeDestination(const QUrl& destination)
{
    // Asked before makeFolders, since afterwards the folder exists either way and the answer would
    // be lost.
    const bool existed = entryExists(destination);
    if (const int error = makeFolders(nativePath(destination)); error != 0)
        throw fileFailure(QStringLiteral("The folder “%1” couldn't be made: %2."), destination, error);
    return !existed;
}

// Whether a link at `depth` folders below the destination, holding
// `target`, leads out of the destination.
bool leadsOut(QStringView target, int depth)
{
    if (target.startsWith(u'/'))
        return true;
    // Works on the text alone and tests after each component, so a path that climbs out and comes
    // back is refused too. For a link at "a/b/l" the depth is 2: "../../x" goes 1, 0, 1 and stays,
    // while "../../../x" reaches -1 and leads out.
    for (const QStringView part : target.split(u'/')) {
        if (part == u"..")
            --depth;
        else if (!part.isEmpty() && part != u".")
            ++depth;
        if (depth < 0)
            return true;
    }
    return false;
}

// The path without "./" prefixes, empty components and a trailing "/".
QString plainPath(const QString& memberPath)
{
    // "./docs//a.txt/" becomes "docs/a.txt". A ".." is kept as it is; checkMembers has refused
    // such member paths before it calls this.
    QStringList parts = memberPath.split(u'/', Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts.join(u'/');
}

// Refuses the archive when its listing names a member outside its own tree
// (checkMembers).
void checkListing(const QUrl& archive, const ArchiveEngines::Locate& locate)
{
    checkMembers(fileName(archive), entries(archive, locate));
}

// Runs one engine once, writing into `folder`; `members` narrow it to those
// paths. bsdtar drops `strip` levels and the Mac metadata itself when asked.
void runEngine(const QUrl& archive, const QUrl& folder, const Tool& tool,
               const std::optional<QStringList>& members, int strip, bool dropMetadata,
               const ArchiveEngines::Locate& locate)
{
    const QString archivePath = localPath(archive);
    const QString folderPath = localPath(folder);
    if (const auto* seven = std::get_if<ArchiveEngines::SevenZip>(&tool)) {
        QStringList arguments{QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-p"),
                              QStringLiteral("-o") + folderPath, archivePath};
        // The "--" ends the switches, so a member whose name begins with "-" is read as a name.
        if (members)
            arguments << QStringLiteral("--") << *members;
        run(seven->executable, arguments);
    } else if (const auto* unar = std::get_if<ArchiveEngines::Unar>(&tool)) {
        // "-D" stops unar from adding a folder of its own around the output, which would shift the
        // levels that are dropped later.
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-f"), QStringLiteral("-D"),
                              QStringLiteral("-o"), folderPath, archivePath};
        if (members) {
            const QString listing = run(unar->lsar, {QStringLiteral("-j"), archivePath});
            // unar is given index numbers here, not paths, so lsar's listing is read first to turn
            // the wanted paths into indices.
            const QList<qint64> chosen =
                ArchiveEngines::indices(ArchiveEngines::parseLsarJSON(listing.toUtf8()), *members);
            // With no "-i" at all unar would unpack the whole archive, so an empty choice must not
            // reach it.
            if (chosen.isEmpty())
                return;
            for (const qint64 index : chosen)
                arguments << QStringLiteral("-i") << QString::number(index);
        }
        run(unar->unar, arguments);
    } else if (std::holds_alternative<ArchiveEngines::Bsdtar>(tool)) {
        QStringList arguments{QStringLiteral("-xf"), archivePath, QStringLiteral("-C"), folderPath};
        if (dropMetadata)
            arguments << QStringLiteral("--exclude") << kMacMetadata << QStringLiteral("--exclude")
                      << kMacMetadata + QStringLiteral("/*");
        if (strip > 0)
            arguments << QStringLiteral("--strip-components") << QString::number(strip);
        if (members)
            arguments << QStringLiteral("--") << *members;
        tar(arguments);
    } else {
        // Members, strip and dropMetadata have no part here. The returned URL is not needed,
        // because extractThroughStaging finds the output by listing the staging folder.
        decompress(archive, folder, locate);
    }
}

// How many links one resolution may pass through before it is taken to
// lead nowhere it can be followed (the kernel's own limit).
constexpr int kLinkHops = 40;

} // namespace

bool resolvesOutside(const QByteArray& root, QByteArrayView relative)
{
    // `folder` holds the components of the place reached so far below root, `pending` those still
    // to walk. For "a/l" holding "../b/x", folder starts as [a] and pending as [.., b, x]; the
    // walk goes through [] and [b] to [b, x] and stays inside. With "../../x" the second ".."
    // meets an empty folder and the answer is true.
    QList<QByteArray> folder = relative.toByteArray().split('/');
    // A link's target is relative to the folder that holds the link, so the link's own name is
    // dropped.
    folder.removeLast();
    QList<QByteArray> pending;
    bool onDisk = true;
    int hops = 0;
    const auto follow = [&](const QByteArray& link) {
        QByteArray target(4096, '\0');
        const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
        // readlink cuts a long target without saying so, so a result that fills the buffer counts
        // as unreadable. An absolute target and the 41st link, which ends a loop of links, fail as
        // well; both callers take false as leading out.
        if (length < 0 || length >= target.size() || target.startsWith('/') || ++hops > kLinkHops)
            return false;
        QList<QByteArray> parts = target.left(length).split('/');
        // The target's components go before what was left: at a link holding "x/y" with "z" still
        // pending, the walk continues with x, y, z.
        pending = parts + pending;
        return true;
    };
    if (!follow(root + '/' + relative.toByteArray()))
        return true;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // Once a component is missing or is no folder, later ones are only appended and never
            // looked up, so where a ".." would climb from there is unknown and it is refused.
            if (folder.isEmpty() || !onDisk)
                return true;
            folder.removeLast();
            continue;
        }
        folder.append(part);
        if (!onDisk)
            continue;
        const QByteArray path = root + '/' + folder.join('/');
        const auto status = entryStatus(path);
        if (!status) {
            onDisk = false;
        } else if (status->type == EntryStatus::Type::link) {
            // The link's name gives way to its target, which is resolved from the folder the link
            // lies in.
            folder.removeLast();
            if (!follow(path))
                return true;
        } else if (!status->isFolder()) {
            onDisk = false;
        }
    }
    return false;
}

namespace {

// Fails when a link the engine wrote would lead out of the destination once
// `levels` leading levels are dropped: every link is resolved inside the
// folder it will land in, through the links staged beside it.
void checkLinks(const QUrl& archive, const QUrl& staging, int levels)
{
    const QByteArray root = nativePath(staging);
    std::optional<QString> escaping;
    walkTree(root, [&](const TreeEntry& entry) {
        const auto status = entryStatus(entry.path);
        if (!status || status->type != EntryStatus::Type::link)
            return true;
        // Finds where the path starts once the levels are dropped. For "a/b/l" and one level,
        // start is 2, so the landing folder is "a" below the staging root and the rest is "b/l". A
        // link "a/l" holding "../x" stays inside the staging folder, but with one level dropped it
        // would lead out of the destination, and this catches it.
        qsizetype start = 0;
        for (int level = 0; level < levels; ++level) {
            start = entry.relative.indexOf('/', start);
            if (start < 0)
                return true;  // left behind with the staging folder
            ++start;
        }
        const QByteArray landing = start == 0 ? root : root + '/' + entry.relative.first(start - 1).toByteArray();
        if (resolvesOutside(landing, entry.relative.sliced(start))) {
            escaping = pathText(entry.relative);
            return false;
        }
        return true;
    });
    if (escaping)
        throw UnsafeMember(fileName(archive), *escaping);
}

// A fresh private staging folder inside `destination`, removed with
// everything in it when this goes.
class StagingFolder {
public:
    explicit StagingFolder(const QUrl& destination)
    {
        // The template lies inside the destination, so makeDestination must have run before.
        path_ = makeTemporaryFolder(nativePath(destination) + "/.tarnwick-unpack-XXXXXX");
        if (path_.isEmpty())
            throw fileFailure(QStringLiteral("A working folder couldn't be made in “%1”: %2."),
                              destination, errno);
    }
    ~StagingFolder() { removeTree(path_); }
    // A copy would remove the same folder a second time, perhaps while the other is still in use.
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    QUrl url() const { return fileURL(path_); }

private:
    QByteArray path_;
};

struct Request {
    // No value means the whole archive.
    std::optional<QStringList> members;
    int strip = 0;
    bool dropMetadata = false;
};

// Runs `tool` (and the fallback after a failing bsdtar) into a staging
// folder, checks its links and moves the output in.
QList<Renamed> extractThroughStaging(const QUrl& archive, const QUrl& destination,
                                     const Tool& tool, const Request& request,
                                     const ArchiveEngines::Locate& locate)
{
    const auto attempt = [&](const Tool& engine) {
        // Each attempt gets its own folder, gone when the attempt ends, so what a failing bsdtar
        // left behind never mixes with the fallback's output.
        StagingFolder staging(destination);
        const bool bsdtar = std::holds_alternative<ArchiveEngines::Bsdtar>(engine);
        runEngine(archive, staging.url(), engine, request.members, bsdtar ? request.strip : 0,
                  request.dropMetadata, locate);
        // The levels still to be dropped after the engine ran. With strip 1, bsdtar has dropped it
        // already and 0 remain; 7-Zip and unar write full paths and leave 1. A decompressed file
        // has no folders to drop. checkLinks needs the same number as flatten, or it would judge
        // links at places where they don't land.
        const int levels =
            bsdtar || std::holds_alternative<ArchiveEngines::Single>(engine) ? 0 : request.strip;
        checkLinks(archive, staging.url(), levels);
        if (request.dropMetadata || levels > 0)
            return ArchiveEngines::flatten(staging.url(), destination, levels);
        QList<Renamed> renamed;
        for (const QString& name : directoryContents(localPath(staging.url())).names)
            renamed += ArchiveEngines::merge(fileURL(localPath(staging.url()) + u'/' + name),
                                             fileURL(localPath(destination) + u'/' + name));
        return renamed;
    };
    try {
        return attempt(tool);
    } catch (const ArchiveError&) {
        // Only a tool's failure leads here. UnsafeMember is no ArchiveError, so an archive refused
        // by checkLinks is not tried again with another engine.
        const auto fallback = ArchiveEngines::fallbackTool(locate);
        if (!std::holds_alternative<ArchiveEngines::Bsdtar>(tool) || !fallback)
            throw;
        return attempt(*fallback);
    }
}

QList<Renamed> extractChecked(const QUrl& archive, const QUrl& destination,
                              const Request& request, const ArchiveEngines::Locate& locate)
{
    const bool made = makeDestination(destination);
    try {
        const Tool tool = ArchiveEngines::tool(archive, locate);
        // A file that is only compressed has no member paths to check; decompress names its output
        // from the archive.
        if (!std::holds_alternative<ArchiveEngines::Single>(tool))
            checkListing(archive, locate);
        return extractThroughStaging(archive, destination, tool, request, locate);
    } catch (...) {
        // Unwinding has already removed the staging folder by now, so it doesn't make the
        // destination look filled. Parents made along with the destination stay.
        if (made && isEmptyFolder(destination))
            removeTree(nativePath(destination));
        throw;
    }
}

} // namespace

UnsafeMember::UnsafeMember(const QString& archiveName, const QString& member)
    : Error(localized(QStringLiteral("“%1” wasn't extracted: its member “%2” would be written "
                                     "outside the destination folder."))
                .arg(archiveName, member))
{
}

UnreadableLink::UnreadableLink(const QString& archiveName, const QString& member)
    : Error(localized(QStringLiteral("“%1” wasn't extracted: where its link “%2” points can't be "
                                     "read, so it could lead outside the destination folder."))
                .arg(archiveName, member))
{
}

bool staysInside(const QString& memberPath)
{
    if (memberPath.startsWith(u'/'))
        return false;
    const QStringList parts = memberPath.split(u'/');
    // Compares whole components: "a..b/c" passes, while "a/../b" is refused although it would end
    // up inside.
    return !parts.contains(QStringLiteral(".."));
}

void checkMembers(const QString& archiveName, const QList<Entry>& members)
{
    // Links are gathered in a first pass because a member that passes through a link may be listed
    // before it.
    QSet<QString> links;
    for (const Entry& entry : members) {
        if (!staysInside(entry.path))
            throw UnsafeMember(archiveName, entry.path);
        if (entry.isLink && !entry.linkTarget)
            throw UnreadableLink(archiveName, entry.path);
        if (entry.linkTarget) {
            const QString path = plainPath(entry.path);
            // The number of slashes is the link's depth: "docs/a/l" lies 2 folders down.
            if (leadsOut(*entry.linkTarget, int(path.count(u'/'))))
                throw UnsafeMember(archiveName, entry.path);
            links.insert(path);
        }
    }
    for (const Entry& entry : members) {
        const QString path = plainPath(entry.path);
        // Tests each leading folder but not the full path: for "a/b/c" these are "a" and "a/b". A
        // link member is therefore not refused for being in the set itself.
        for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1)) {
            if (links.contains(path.left(slash)))
                throw UnsafeMember(archiveName, entry.path);
        }
    }
}

QList<Renamed> extract(const QUrl& archive, const QUrl& destination,
                       const ArchiveEngines::Locate& locate)
{
    return extractChecked(archive, destination, {}, locate);
}

QList<Renamed> extract(const QUrl& archive, const QUrl& destination, int stripComponents,
                       const ArchiveEngines::Locate& locate)
{
    // dropMetadata is set even for 0 components, so this overload goes through flatten in any
    // case.
    return extractChecked(archive, destination, {std::nullopt, stripComponents, true}, locate);
}

QList<Renamed> extract(const QUrl& archive, const QStringList& entries, const QUrl& destination,
                       const ArchiveEngines::Locate& locate)
{
    // Checks the paths the caller asks for before anything is made on disk. The listing check that
    // follows in extractChecked covers the whole archive, so an unsafe member refuses it even when
    // it was not asked for.
    for (const QString& member : entries) {
        if (!staysInside(member))
            throw UnsafeMember(fileName(archive), member);
    }
    return extractChecked(archive, destination, {entries, 0, false}, locate);
}

QUrl decompress(const QUrl& archive, const QUrl& folder, const ArchiveEngines::Locate& locate)
{
    const Tool tool = ArchiveEngines::tool(archive, locate);
    const auto* kind = std::get_if<ArchiveEngines::Single>(&tool);
    if (!kind)
        throw ArchiveError::notReadable(fileName(archive));
    const auto command = ArchiveEngines::command(*kind, locate);
    if (!command)
        throw ArchiveError::notReadable(fileName(archive));
    makeDestination(folder);

    const QUrl wanted =
        fileURL(localPath(folder) + u'/' + ArchiveEngines::outputName(archive));
    QUrl output;
    int descriptor = -1;
    // Another process can take the free name between uniqueURL and open. O_EXCL then fails with
    // EEXIST instead of overwriting that file, and the loop asks for a new name; other errors end
    // it.
    while (descriptor < 0) {
        output = uniqueURL(wanted);
        descriptor = ::open(nativePath(output).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            throw fileFailure(QStringLiteral("The file “%1” couldn't be made: %2."), output, errno);
    }
    {
        ProcessRunner::Options options;
        // The tool's standard output goes straight into the file. The descriptor stays owned here
        // and is closed on both the launch failure and the normal path.
        options.output = ProcessRunner::Output::file(descriptor);
        ProcessRunner::Result result;
        try {
            result = ProcessRunner::run(command->executable,
                                        command->arguments + QStringList{localPath(archive)}, options);
        } catch (const ProcessRunner::LaunchError& error) {
            ::close(descriptor);
            ::unlink(nativePath(output).constData());
            throw ArchiveError::toolFailed(error.message());
        }
        ::close(descriptor);
        const QString errors = result.errorText();
        // A failing tool may have written part of the output, so the file is removed before the
        // error is thrown.
        if (result.status != 0) {
            ::unlink(nativePath(output).constData());
            throw ArchiveError::toolFailed(
                errors.isEmpty()
                    ? localized(QStringLiteral("%1 could not be decompressed.")).arg(fileName(archive))
                    : errors);
        }
    }
    return output;
}

std::optional<QString> commonTopFolder(const QList<QUrl>& archives)
{
    QSet<QString> tops;
    bool nested = false;
    for (const QUrl& archive : archives) {
        const QString listing = tar({QStringLiteral("-tf"), localPath(archive)});
        for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
            QStringList parts = line.split(u'/', Qt::SkipEmptyParts);
            parts.removeAll(QStringLiteral("."));
            // A line such as "./" leaves no components and says nothing about a top folder.
            if (parts.isEmpty() || parts.first() == kMacMetadata)
                continue;
            tops.insert(parts.first());
            // A second top-level name settles the answer, so the remaining archives are not
            // listed.
            if (tops.size() > 1)
                return std::nullopt;
            nested = nested || parts.size() > 1;
        }
    }
    // A single name is not enough: "Tool" alone may be a plain file and gives none, while
    // "./Tool/a.txt" has two components, sets nested and gives "Tool".
    if (tops.size() == 1 && nested)
        return *tops.begin();
    return std::nullopt;
}

} // namespace tarnwick::Archive
