#include "fonts/library/FontLibrary.h"

#include "platform/files/EntryIdentity.h"
#include "platform/files/FileResources.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"
#include "platform/fonts/FontDescriptors.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFileInfo>

#include <climits>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

bool isHidden(const WalkEntry& entry) { return entry.name().startsWith('.'); }

bool hasFontExtension(QByteArrayView name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 && FontLibrary::fontExtensions().contains(pathText(name.sliced(dot + 1)).toLower());
}

// Whether the place the link at `path` leads to lies inside the folder of
// identity `root`: one of the folders holding it is that folder.
bool leadsInside(const QByteArray& path, const EntryIdentity& root)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr)
        return false;
    QByteArray folder(resolved);
    while (folder.size() > 1) {
        const qsizetype slash = folder.lastIndexOf('/');
        folder.truncate(slash > 0 ? slash : 1);
        if (placeIdentity(folder) == root)
            return true;
    }
    return false;
}

QList<FontFace> facesOf(const QList<std::optional<FontDescriptor>>& descriptors, const QUrl& file)
{
    QList<FontFace> found;
    for (qsizetype index = 0; index < descriptors.size(); ++index)
        if (descriptors[index])
            if (std::optional<FontFace> face = FontFace::from(*descriptors[index], file, int(index)))
                found.append(std::move(*face));
    return found;
}

QString standardPath(const QUrl& file) { return QDir::cleanPath(localPath(file)); }

} // namespace

QList<FontFace> FontLibrary::faces(const QUrl& file, FontDescriptors& reader)
{
    return facesOf(reader.ofFile(nativePath(file)), file);
}

QList<FontFace> FontLibrary::faces(const QUrl& file)
{
    FontDescriptors reader;
    return faces(file, reader);
}

QList<FontFace> FontLibrary::faces(const QList<QUrl>& files)
{
    FontDescriptors reader;
    QList<FontFace> found;
    for (const QUrl& file : files) {
        const QString path = standardPath(file);
        if (fontExtensions().contains(QFileInfo(path).suffix().toLower()))
            found.append(faces(fileURL(path), reader));
    }
    return found;
}

QList<FontFace> FontLibrary::facesInFolder(const QUrl& folder, FontDescriptors& reader)
{
    const QByteArray root = nativePath(standardPath(folder));
    const std::optional<EntryIdentity> rootIdentity = placeIdentity(root);
    QList<FontFace> found;
    walkFolders(root, [&](const WalkEntry& entry) {
        if (isHidden(entry))
            return entry.isFolder() ? TreeStep::skipFolder : TreeStep::goOn;
        if (entry.isFolder() || !hasFontExtension(entry.name()))
            return TreeStep::goOn;
        if (entry.isRegularFile()) {
            found.append(facesOf(reader.ofEntry(entry.folder(), entry.name().data(), false), fileURL(entry.path())));
        } else if (const EntryStatus* status = entry.status();
                   status && status->type == EntryStatus::Type::link && rootIdentity
                   && leadsInside(entry.path(), *rootIdentity)) {
            found.append(facesOf(reader.ofEntry(entry.folder(), entry.name().data(), true), fileURL(entry.path())));
        }
        return TreeStep::goOn;
    });
    return found;
}

bool FontLibrary::containsFonts(const QUrl& folder, int maxEntries, double maxSeconds, const Clock& clock)
{
    const Clock::Duration start = clock.now();
    const auto budget = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(maxSeconds));
    const int limit = std::max(maxEntries, 1) - 1;
    int counted = 0;
    bool found = false;
    walkFolders(nativePath(standardPath(folder)), [&](const WalkEntry& entry) {
        if (isHidden(entry))
            return entry.isFolder() ? TreeStep::skipFolder : TreeStep::goOn;
        if (hasFontExtension(entry.name())) {
            found = true;
            return TreeStep::stop;
        }
        if (counted == limit)
            return TreeStep::stop;
        ++counted;
        if (counted % 100 == 0 && clock.now() - start > budget)
            return TreeStep::stop;
        return entry.isFolder() && isPackageName(pathText(entry.name())) ? TreeStep::skipFolder : TreeStep::goOn;
    });
    return found;
}

FontLibrary::ScanResult FontLibrary::scan(const QList<QUrl>& roots, const QList<QUrl>& files)
{
    FontDescriptors reader;
    ScanResult result;
    for (const QUrl& root : roots)
        result.faces.append(facesInFolder(root, reader));
    for (const QUrl& file : files)
        result.faces.append(faces(fileURL(standardPath(file)), reader));
    result.families = families(result.faces);
    return result;
}

void FontLibrary::rescan()
{
    QList<QUrl> roots = folderURLs();
    for (const QString& root : places_.builtInRoots)
        roots.append(fileURL(root));
    const QList<QUrl> files = fileURLs();
    setScanning(true);
    ++scansRunning_;
    const quint64 generation = ++scansStarted_;
    answerOnMainThread(
        workPool(), [roots, files] { return scan(roots, files); },
        [library = QPointer<FontLibrary>(this), generation](ScanResult result) {
            if (library)
                library->publish(generation, std::move(result));
        });
}

void FontLibrary::publish(quint64 generation, ScanResult result)
{
    --scansRunning_;
    // A scan that started before the one published last has older news.
    if (generation > publishedScan_) {
        publishedScan_ = generation;
        forgetDrawnFaces();
        if (result.faces != faces_) {
            faces_ = std::move(result.faces);
            Q_EMIT facesChanged();
        }
        if (result.families != families_) {
            families_ = std::move(result.families);
            Q_EMIT familiesChanged();
        }
    }
    if (scansRunning_ == 0)
        setScanning(false);
}

void FontLibrary::scheduleRescan()
{
    if (rescanPending_)
        return;
    rescanPending_ = true;
    rescanLater(QPointer<FontLibrary>(this), clock_);
}

QCoro::Task<> FontLibrary::rescanLater(QPointer<FontLibrary> library, std::shared_ptr<Clock> clock)
{
    QCoro::Task<> waiting = clock->sleep(kRescanDelay);
    co_await waiting;
    if (!library)
        co_return;
    library->rescanPending_ = false;
    library->rescan();
}

} // namespace tarnwick
