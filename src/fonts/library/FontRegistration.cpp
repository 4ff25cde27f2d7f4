/*
 * Makes font files available to other programs through symbolic links in one folder. That folder
 * is the only record: whether a file is registered is found on each call by reading where the
 * links lead, and both adding and removing build on that search. Neither of them updates the font
 * cache, so refresh() has to follow a change for fc-cache to run.
 */
#include "fonts/library/FontRegistration.h"

#include "platform/PosixError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "platform/process/ProcessRunner.h"
#include "platform/threads/WorkPool.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>

#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The slash keeps "/usr/share/fonts-old/x.ttf" from counting as inside "/usr/share/fonts". The
// folder itself is not inside itself.
bool isInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// The name a link would get: the file's, then "Name 2.ttf", "Name 3.ttf" …
QString linkName(const QString& fileName, int number)
{
    if (number < 2)
        return fileName;
    // Only the last suffix is split off: "A.b.ttf" with number 2 gives "A.b 2.ttf", and "Name"
    // without a suffix gives "Name 2".
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    return info.completeBaseName() + u' ' + QString::number(number) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

} // namespace

FontRegistration::FontRegistration(QString linkFolder, QStringList systemFolders)
    : linkFolder_(QDir::cleanPath(linkFolder)), systemFolders_(std::move(systemFolders))
{
}

FontRegistration FontRegistration::standard()
{
    const QString userFonts = XdgFolders::dataHome() + u"/fonts"_s;
    return FontRegistration(userFonts + u"/Tarnwick"_s,
                            {u"/usr/share/fonts"_s, u"/usr/local/share/fonts"_s, userFonts,
                             QDir::homePath() + u"/.fonts"_s});
}

bool FontRegistration::isSystemFont(const QString& path) const
{
    // This test must come first: in the standard setup the link folder lies inside the user's font
    // folder, which is itself one of the system folders, so the links would otherwise pass as
    // system fonts.
    if (isInside(path, linkFolder_))
        return false;
    return std::any_of(systemFolders_.cbegin(), systemFolders_.cend(),
                       [&path](const QString& folder) { return isInside(path, folder); });
}

QStringList FontRegistration::linksTo(const QString& path) const
{
    QStringList links;
    for (const QString& name : directoryContents(linkFolder_).names) {
        const QString link = linkFolder_ + u'/' + name;
        // An entry that is no link has an empty target and so does not match a file's path. The
        // target is compared as text, which is why callers must pass standardized paths.
        if (QFileInfo(link).symLinkTarget() == path)
            links.append(link);
    }
    return links;
}

bool FontRegistration::isRegistered(const QString& path) const { return !linksTo(path).isEmpty(); }

std::optional<QString> FontRegistration::add(const QString& path)
{
    if (isRegistered(path))
        return std::nullopt;
    // A link to nothing would make no font available.
    if (const std::optional<EntryStatus> target = targetStatus(nativePath(path));
        !target || target->type != EntryStatus::Type::file)
        return errorReason(target ? EINVAL : ENOENT);
    if (const int error = makeFolders(nativePath(linkFolder_)))
        return errorReason(error);
    const QString fileName = QFileInfo(path).fileName();
    // symlink() fails with EEXIST when the name is taken, so trying to create the link is itself
    // the test for a free name. With "A.ttf" and "A 2.ttf" present, the third try makes "A 3.ttf".
    // Any other error ends the loop.
    for (int number = 1;; ++number) {
        const QString link = linkFolder_ + u'/' + linkName(fileName, number);
        if (::symlink(nativePath(path).constData(), nativePath(link).constData()) == 0)
            return std::nullopt;
        if (errno != EEXIST)
            return errorReason(errno);
    }
}

std::optional<QString> FontRegistration::remove(const QString& path)
{
    std::optional<QString> kept;
    // A failure does not stop the loop; the remaining links are still tried. A file without links
    // gives no reason, as a full success does.
    for (const QString& link : linksTo(path))
        if (const int error = removeTree(nativePath(link)); error && !kept)
            kept = errorReason(error);
    return kept;
}

// The task holds its own copies of the program path and the folder, so it does not depend on this
// object outliving it. Without fc-cache on the search path nothing is run.
void FontRegistration::refresh() const
{
    const QString program = QStandardPaths::findExecutable(u"fc-cache"_s);
    if (program.isEmpty())
        return;
    (void)QtConcurrent::run(&workPool(), [program, folder = linkFolder_] {
        ProcessRunner::Options options;
        options.output = ProcessRunner::Output::discard();
        try {
            ProcessRunner::run(program, {folder}, options);
        } catch (const ProcessRunner::LaunchError&) {
            // The fonts are linked; the cache catches up on its next run.
        }
    });
}

} // namespace tarnwick
