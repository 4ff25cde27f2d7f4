/*
 * Finds font files in folders, reads their faces, and keeps the library's lists up to date with
 * what it found. A rescan copies the folder and file lists, runs the scan on the work pool, and
 * hands the result back to the main thread, where publishing compares it with the current lists
 * and emits signals for what changed. Within a scan, each folder is walked while the files met are
 * opened and read in batches. Scans may overlap, so each carries a number that decides whether its
 * result is still news.
 */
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
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

bool isHidden(const WalkEntry& entry) { return entry.name().startsWith('.'); }

bool hasFontExtension(QByteArrayView name)
{
    // Only the part after the last dot counts, in lower case: "Old.Face.TTF" is looked up as
    // "ttf". A name without a dot is no font.
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 && FontLibrary::fontExtensions().contains(pathText(name.sliced(dot + 1)).toLower());
}

// Whether the place the link at `path` leads to lies inside the folder of
// identity `root`: one of the folders holding it is that folder.
bool leadsInside(const QByteArray& path, const EntryIdentity& root)
{
    char resolved[PATH_MAX];
    // realpath() fails for a link that leads nowhere or in a circle, and such a link counts as
    // outside.
    if (::realpath(path.constData(), resolved) == nullptr)
        return false;
    QByteArray folder(resolved);
    // Climbs one parent at a time and stops after testing "/": "/a/b/f.ttf" tests "/a/b", "/a" and
    // "/". Comparing identities instead of text still recognizes the root when its own path runs
    // through a link.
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
    // The index passed on is the descriptor's place in the file, not a count of the faces found:
    // if the second of three descriptors is missing, the faces get 0 and 2.
    for (qsizetype index = 0; index < descriptors.size(); ++index)
        if (descriptors[index])
            if (std::optional<FontFace> face = FontFace::from(*descriptors[index], file, int(index)))
                found.append(std::move(*face));
    return found;
}

QString standardPath(const QUrl& file) { return QDir::cleanPath(localPath(file)); }

// A few threads of their own read a folder's fonts: the scan itself runs on
// the work pool, which must not wait on its own threads.
QThreadPool& fontReadingPool()
{
    // The pool is made once on first use and never destroyed, so no destructor waits for its
    // threads at exit. Half the ideal count is held between 1 and 4: 1 gives 1, 6 gives 3, 16
    // gives 4.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        return made;
    }();
    return *pool;
}

// The font files a walk meets, opened as it meets them (so what is read is
// what the walk looked at) and read a batch at a time by the reading pool,
// each thread with a reader of its own; at most a batch is open at once.
// The faces keep the walk's order.
class BatchedFaces {
public:
    explicit BatchedFaces(FontDescriptors& reader) : reader_(reader) {}

    void add(int folder, const char* name, bool followLink, QUrl file)
    {
        // A file that cannot be opened is left out without a report, so one unreadable font does
        // not end the walk.
        FileDescriptor fd = FontDescriptors::openEntry(folder, name, followLink);
        if (!fd.isOpen())
            return;
        pending_.push_back({std::move(fd), std::move(file)});
        if (pending_.size() == kBatch)
            readPending();
    }

    QList<FontFace> take()
    {
        // The last batch is usually not full and is read only here, so faces are missing until
        // this call. It moves the list out and is meant to be called once, after the walk.
        readPending();
        return std::move(found_);
    }

private:
    static constexpr size_t kBatch = 128;
    // Fewer files a thread than this are read where the walk runs.
    static constexpr size_t kLeastShare = 16;

    struct Pending {
        FileDescriptor fd;
        QUrl file;
    };

    void readPending()
    {
        // With a pool of 4, a full batch of 128 gives min(4, 8) = 4 threads, 40 files give 2, and
        // 31 files give 1 and are read right here with the walk's own reader.
        const size_t threads = std::min(size_t(fontReadingPool().maxThreadCount()), pending_.size() / kLeastShare);
        if (threads <= 1) {
            for (const Pending& one : pending_)
                found_.append(facesOf(reader_.ofOpenFile(one.fd.get()), one.file));
        } else {
            std::vector<size_t> shares(threads);
            std::iota(shares.begin(), shares.end(), size_t(0));
            std::vector<QList<FontFace>> read(threads);
            // The call blocks until all shares are done, so the references captured stay valid.
            // Each share writes only to its own slot of `read`, which needs no lock.
            QtConcurrent::blockingMap(&fontReadingPool(), shares, [&](size_t share) {
                FontDescriptors reader(FontDescriptors::Access::windowed);
                // Neighbouring shares meet without gap or overlap even when the division leaves a
                // rest: 50 files on 3 threads give 0 to 15, 16 to 32 and 33 to 49.
                const size_t first = pending_.size() * share / threads;
                const size_t end = pending_.size() * (share + 1) / threads;
                for (size_t at = first; at < end; ++at)
                    read[share].append(facesOf(reader.ofOpenFile(pending_[at].fd.get()), pending_[at].file));
            });
            // Joining by share number, not by finishing time, is what keeps the walk's order.
            for (QList<FontFace>& faces : read)
                found_.append(std::move(faces));
        }
        pending_.clear();
    }

    FontDescriptors& reader_;
    std::vector<Pending> pending_;
    QList<FontFace> found_;
};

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
        // The face's file URL is built from the cleaned path, so the same file written as
        // "/a/./x.ttf" or "/a/x.ttf" gives equal faces.
        const QString path = standardPath(file);
        if (fontExtensions().contains(QFileInfo(path).suffix().toLower()))
            found.append(faces(fileURL(path), reader));
    }
    return found;
}

// Regular files are opened without following links. A link is followed only if it leads back
// inside this folder, and its face carries the link's path, not the target's. If the folder has no
// identity, all links are left out. Hidden folders are skipped with everything in them.
QList<FontFace> FontLibrary::facesInFolder(const QUrl& folder, FontDescriptors& reader)
{
    const QByteArray root = nativePath(standardPath(folder));
    const std::optional<EntryIdentity> rootIdentity = placeIdentity(root);
    BatchedFaces found(reader);
    walkFolders(root, [&](const WalkEntry& entry) {
        if (isHidden(entry))
            return entry.isFolder() ? TreeStep::skipFolder : TreeStep::goOn;
        if (entry.isFolder() || !hasFontExtension(entry.name()))
            return TreeStep::goOn;
        if (entry.isRegularFile()) {
            found.add(entry.folder(), entry.name().data(), false, fileURL(entry.path()));
        } else if (const EntryStatus* status = entry.status();
                   status && status->type == EntryStatus::Type::link && rootIdentity
                   && leadsInside(entry.path(), *rootIdentity)) {
            found.add(entry.folder(), entry.name().data(), true, fileURL(entry.path()));
        }
        return TreeStep::goOn;
    });
    return found.take();
}

// False means only that no font turned up within the limits, which may end the walk early. Hidden
// entries are passed over before the count and do not use it up.
bool FontLibrary::containsFonts(const QUrl& folder, int maxEntries, double maxSeconds, const Clock& clock)
{
    const Clock::Duration start = clock.now();
    const auto budget = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(maxSeconds));
    // The entry that meets the limit is still tested for its name: 500 gives a limit of 499, so
    // 499 entries are counted and the 500th is looked at before the walk stops. Zero or less acts
    // as 1.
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
        // The clock is read only at every 100th counted entry, so a walk can run past its budget
        // by that much.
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
    // Files listed one by one are read whatever their extension, unlike those met in a folder.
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
    // The worker gets copies and calls a static method, so it never touches the library, which may
    // be destroyed meanwhile; the QPointer is checked once the answer arrives.
    answerOnMainThread(
        workPool(), [roots, files] { return scan(roots, files); },
        [library = QPointer<FontLibrary>(this), generation](ScanResult result) {
            if (library)
                library->publish(generation, std::move(result));
        });
}

void FontLibrary::publish(quint64 generation, ScanResult result)
{
    // Every answer lowers the count, even one that is dropped. If scan 2 answers before scan 1,
    // publishedScan_ is 2, scan 1 changes nothing, and its arrival still ends the scanning state.
    --scansRunning_;
    // A scan that started before the one published last has older news.
    if (generation > publishedScan_) {
        publishedScan_ = generation;
        // Done for each accepted scan, even when both lists turn out equal and no signal follows.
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

// Requests that arrive during the delay join the one already waiting and do not lengthen it, so a
// burst of changes costs one scan.
void FontLibrary::scheduleRescan()
{
    if (rescanPending_)
        return;
    rescanPending_ = true;
    rescanLater(QPointer<FontLibrary>(this), clock_);
}

// Both arguments are taken by value and live in the coroutine, so the clock outlasts the sleep
// even if the library does not.
QCoro::Task<> FontLibrary::rescanLater(QPointer<FontLibrary> library, std::shared_ptr<Clock> clock)
{
    QCoro::Task<> waiting = clock->sleep(kRescanDelay);
    co_await waiting;
    if (!library)
        co_return;
    // Cleared before the scan starts, so that a change noticed while it runs schedules another.
    library->rescanPending_ = false;
    library->rescan();
}

} // namespace tarnwick
