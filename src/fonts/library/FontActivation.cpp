/*
 * Makes font files available to other programs or withdraws them, and keeps the stored list of
 * activated paths in step with what the registration accepted. At launch, stored paths are first
 * moved to the current data folder, then registered again, and only then scanned and watched. The
 * public calls read faces from the files and pass them to one shared routine, which registers each
 * file once, publishes the new set and saves it.
 */
#include "fonts/library/FontLibrary.h"

#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Paths are compared as exact text throughout, so each one is cleaned before it is looked up or
// stored.
QString pathOf(const QUrl& file) { return QDir::cleanPath(localPath(file)); }

// The files of the faces, each once, in order.
QStringList filesOf(const QList<FontFace>& faces)
{
    QStringList files;
    for (const FontFace& face : faces)
        if (const QString path = pathOf(face.file); !files.contains(path))
            files.append(path);
    return files;
}

// The names the data folder had before, tried in this order.
const QStringList kEarlierNames{u"Velloran"_s, u"Moorcrest"_s};

} // namespace

void FontLibrary::start()
{
    migratePaths(AppFolders::applicationDataPath());
    bool linked = false;
    // `add` stands first in the expression so that it runs for each path; with `linked` in front,
    // the short circuit would stop registering after the first success.
    for (const QString& path : state_.activated)
        linked = !registration_.add(path) || linked;
    if (linked)
        registration_.refresh();
    rescan();
    syncWatchers();
}

void FontLibrary::migratePaths(const QString& dataFolder)
{
    const QString current = QDir::cleanPath(dataFolder);
    const QString parent = QFileInfo(current).path();
    for (const QString& name : kEarlierNames) {
        const QString old = parent + u'/' + name;
        const std::optional<FontLibraryState> moved = state_.rebased(old, current);
        if (!moved)
            continue;
        // `state_` still holds the old paths here, so this has to run before the commit. The added
        // "/" keeps a folder that merely begins with the old name from matching.
        for (const QString& path : state_.activated)
            if (path.startsWith(old + u'/'))
                (void)registration_.remove(path);
        commit(*moved);
        setActivated(QSet<QString>(state_.activated.cbegin(), state_.activated.cend()));
    }
}

bool FontLibrary::isActive(const QUrl& file) const
{
    const QString path = pathOf(file);
    return activated_.contains(path) || registration_.isSystemFont(path);
}

QList<FontFamily> FontLibrary::activate(const QList<QUrl>& files)
{
    const QList<FontFace> read = faces(files);
    FontLibraryState next = state_;
    for (const QString& path : filesOf(read))
        if (!covers(fileURL(path)) && !next.files.contains(path))
            next.files.append(path);
    // Committed before `setActive`, which starts from a copy of `state_` and so carries the new
    // files along.
    if (next != state_)
        commit(std::move(next));
    setActive(true, read);
    rescan();
    return families(read);
}

QList<FontFamily> FontLibrary::setActive(bool active, const QList<QUrl>& files)
{
    const QList<FontFace> read = faces(files);
    setActive(active, read);
    return families(read);
}

void FontLibrary::setActive(bool active, const QList<FontFace>& faces)
{
    QString error;
    // Changes are collected in a copy and published once, so observers get one signal however many
    // files there are.
    QSet<QString> activated = activated_;
    bool registered = false;
    for (const QString& path : filesOf(faces)) {
        if (registration_.isSystemFont(path))
            continue;
        const std::optional<QString> refused = active ? registration_.add(path) : registration_.remove(path);
        if (refused) {
            // Each refusal replaces the one before, so the last one is reported. The refused path
            // keeps its earlier place in the set, and the other files still go on.
            error = QFileInfo(path).fileName() + u": "_s + (refused->isEmpty() ? u"unknown error"_s : *refused);
            continue;
        }
        registered = true;
        if (active)
            activated.insert(path);
        else
            activated.remove(path);
    }
    setLastError(error);
    setActivated(std::move(activated));
    // A QSet has no dependable order; sorting makes equal sets give equal lists, so an unchanged
    // set does not count as a changed state.
    QStringList kept(activated_.cbegin(), activated_.cend());
    kept.sort();
    FontLibraryState next = state_;
    next.activated = kept;
    commit(std::move(next));
    if (registered)
        registration_.refresh();
}

} // namespace tarnwick
