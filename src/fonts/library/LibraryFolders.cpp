/*
 * Changes which folders and single files the font library draws on, and answers what it covers.
 * Each change is made in a copy of state_ that goes to commit() before rescan() runs, and changes
 * to the folder list end in syncWatchers(), which reads the committed list. Paths are cleaned
 * before they are compared or stored, so two spellings of one path count as the same entry.
 */
#include "fonts/library/FontLibrary.h"

#include "core/listing/FolderTreeWatcher.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QString standardPath(const QUrl& item) { return QDir::cleanPath(localPath(item)); }

QList<QUrl> urlsOf(const QStringList& paths)
{
    QList<QUrl> urls;
    std::transform(paths.cbegin(), paths.cend(), std::back_inserter(urls), [](const QString& path) { return fileURL(path); });
    return urls;
}

// The closing slash keeps siblings apart: "/a/Fonts2/x.ttf" is not inside "/a/Fonts". The root "/"
// already ends in one and gets no second. `path` must be clean already, and a folder is not inside
// itself.
bool isInside(const QString& path, const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return path.startsWith(clean.endsWith(u'/') ? clean : clean + u'/');
}

// A name the file system takes for one entry: bytes, no "/" or NUL, not
// "." or "..", at most 255 bytes.
bool isEntryName(const QString& name)
{
    const QByteArray bytes = nativePath(name);
    return !bytes.isEmpty() && bytes.size() <= 255 && !bytes.contains('/') && !bytes.contains('\0') && bytes != "."
           && bytes != "..";
}

} // namespace

QList<QUrl> FontLibrary::folderURLs() const { return urlsOf(state_.folders); }

QList<QUrl> FontLibrary::fileURLs() const { return urlsOf(state_.files); }

QStringList FontLibrary::watchedFolders() const
{
    QStringList paths;
    for (const auto& [path, watcher] : watchers_)
        paths.append(path);
    return paths;
}

bool FontLibrary::covers(const QUrl& file) const
{
    const QString path = standardPath(file);
    if (std::any_of(state_.files.cbegin(), state_.files.cend(),
                    [&path](const QString& single) { return QDir::cleanPath(single) == path; }))
        return true;
    const auto holds = [&path](const QString& folder) { return isInside(path, folder); };
    return std::any_of(state_.folders.cbegin(), state_.folders.cend(), holds)
           || std::any_of(places_.builtInRoots.cbegin(), places_.builtInRoots.cend(), holds);
}

void FontLibrary::add(const QUrl& item)
{
    const QString path = standardPath(item);
    const std::optional<EntryStatus> found = targetStatus(nativePath(path));
    if (!found)
        return;
    if (found->isFolder()) {
        addFolder(item);
        return;
    }
    // The suffix is compared in lower case, so "A.TTF" is looked up as "ttf". A path already
    // listed ends here too, without a commit or rescan.
    if (!fontExtensions().contains(QFileInfo(path).suffix().toLower()) || state_.files.contains(path))
        return;
    FontLibraryState next = state_;
    next.files.append(path);
    commit(std::move(next));
    rescan();
}

void FontLibrary::addFolder(const QUrl& folder)
{
    const QString path = standardPath(folder);
    if (state_.folders.contains(path))
        return;
    FontLibraryState next = state_;
    next.folders.append(path);
    commit(std::move(next));
    rescan();
    syncWatchers();
}

void FontLibrary::removeFolder(const QUrl& folder)
{
    FontLibraryState next = state_;
    next.folders.removeAll(standardPath(folder));
    commit(std::move(next));
    rescan();
    syncWatchers();
}

// Takes the path off the list of single files only; a file that also lies in a listed folder is
// still covered through that folder.
void FontLibrary::forget(const QUrl& file)
{
    FontLibraryState next = state_;
    next.files.removeAll(standardPath(file));
    commit(std::move(next));
    rescan();
}

std::optional<QUrl> FontLibrary::newFolder(const QString& name)
{
    // A slash would make a nested path, so "Serif/Old" becomes the single name "Serif-Old".
    const QString cleaned = name.trimmed().replace(u'/', u'-');
    if (cleaned.isEmpty() || places_.libraryRoot.isEmpty() || !QDir().mkpath(places_.libraryRoot))
        return std::nullopt;
    for (int number = 1;; ++number) {
        const QString folderName = number == 1 ? cleaned : cleaned + u' ' + QString::number(number);
        // Checked again for each number, because the suffix lengthens the name: 254 bytes pass
        // alone, but with " 2" they are 256 and refused.
        if (!isEntryName(folderName))
            return std::nullopt;
        const QString path = QDir::cleanPath(places_.libraryRoot) + u'/' + folderName;
        // Made only where nothing is, so no folder of the user's is taken.
        if (::mkdir(nativePath(path).constData(), 0777) == 0) {
            addFolder(fileURL(path));
            return fileURL(path);
        }
        // Only a taken name is worth another number ("Serif", "Serif 2", "Serif 3"); any other
        // error ends the search, as does reaching maximumNameTries.
        if (errno != EEXIST || number >= maximumNameTries)
            return std::nullopt;
    }
}

void FontLibrary::syncWatchers()
{
    const QSet<QString> wanted(state_.folders.cbegin(), state_.folders.cend());
    // Watchers of folders no longer listed go first; those still wanted are kept as they are, and
    // only the missing ones are made below.
    std::erase_if(watchers_, [&wanted](const auto& watched) { return !wanted.contains(watched.first); });
    for (const QString& path : wanted) {
        if (watchers_.contains(path))
            continue;
        // The callback holds a QPointer, which turns null once the library is destroyed, so a late
        // call does nothing.
        const QPointer<FontLibrary> self(this);
        watchers_.emplace(path, std::make_unique<FolderTreeWatcher>(path, true, [self] {
                              if (self)
                                  self->scheduleRescan();
                          }));
    }
}

} // namespace tarnwick
