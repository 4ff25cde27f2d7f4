#include "files/duplicates/DuplicateFinder.h"

#include "core/files/FolderPaths.h"
#include "files/checksum/ChecksumDigest.h"
#include "files/checksum/ChecksumHasher.h"
#include "platform/PosixError.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <vector>

namespace tarnwick::DuplicateFinder {
namespace {

// Files up to this size are read whole at once: their quick digest is
// already the digest of all their contents.
constexpr qint64 kWholeFile = 128 * 1024;
// The head and the tail a larger file's quick digest covers.
constexpr qint64 kEnd = 64 * 1024;
constexpr qint64 kProgressEvery = 200;

struct Candidate {
    QUrl url;
    QDateTime created;
    QDateTime modified;
};

using Candidates = std::vector<Candidate>;

// Reads up to `count` bytes into the hasher; false when the read fails.
bool hashRead(QFile& file, qint64 count, Checksum::Hasher& hasher)
{
    const QByteArray bytes = file.read(count);
    if (file.error() != QFileDevice::NoError)
        return false;
    hasher.update(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    return true;
}

// The SHA-256 of the whole file when it is small, else of its first and
// last 64 KiB; none when it is no regular file any more or cannot be read.
std::optional<QString> quickDigest(const QUrl& url, qint64 size)
{
    QFile file;
    if (openRegularFile(file, nativePath(url)) != ContentOpen::opened)
        return std::nullopt;
    Checksum::Hasher hasher(Checksum::Algorithm::sha256);
    if (size <= kWholeFile) {
        if (!hashRead(file, size, hasher))
            return std::nullopt;
    } else if (!hashRead(file, kEnd, hasher) || !file.seek(size - kEnd) || !hashRead(file, kEnd, hasher)) {
        return std::nullopt;
    }
    return QString::fromLatin1(hasher.finish().toHex());
}

DuplicateGroup groupOf(const QString& id, qint64 size, const Candidates& candidates)
{
    DuplicateGroup group{id, size, {}};
    group.files.reserve(qsizetype(candidates.size()));
    for (const Candidate& candidate : candidates)
        group.files.append({candidate.url, candidate.created, candidate.modified});
    std::sort(group.files.begin(), group.files.end(), groupOrder);
    return group;
}

bool wastesMore(const DuplicateGroup& first, const DuplicateGroup& second)
{
    const qint64 firstWaste = (first.files.size() - 1) * first.size;
    const qint64 secondWaste = (second.files.size() - 1) * second.size;
    if (firstWaste != secondWaste)
        return firstWaste > secondWaste;
    return first.id < second.id;
}

// The folder part of a walked path, as path text.
QString folderOf(const WalkEntry& entry)
{
    const QByteArray& path = entry.path();
    return pathText(QByteArrayView(path).first(path.size() - entry.name().size() - 1));
}

// One scan's walk, its byte count and the groups found so far. Each stage
// answers false when the scan was stopped.
class Scan {
public:
    Scan(const ScanProgress& progress, const std::function<bool()>& isCancelled)
        : report_([&progress](qint64 count, qint64 amount, bool comparing) {
              if (progress)
                  progress(count, amount, comparing);
          }),
          stopped_([&isCancelled] { return isCancelled && isCancelled(); })
    {
    }

    // Stage 1: the files below the roots bucketed by size, in the order met.
    bool walk(const QList<QUrl>& roots, bool includeHidden, qint64 smallest, const PlaceholderTest& cloudOnly)
    {
        // Every entry here has an identity, so this also tells a file
        // reached twice through overlapping roots.
        std::set<EntryIdentity> seen;
        FileResources resources;
        qint64 count = 0;
        bool stopped = false;
        for (const QUrl& root : roots) {
            const QByteArray resolved = canonicalPath(nativePath(standardizedFileURL(root)));
            if (resolved.isEmpty())
                continue;
            walkFolders(resolved, [&](const WalkEntry& entry) {
                if (stopped_()) {
                    stopped = true;
                    return TreeStep::stop;
                }
                // Links, pipes, devices and sockets take no part; nothing is
                // read of them.
                if (!entry.isFolder() && !entry.isRegularFile())
                    return TreeStep::goOn;
                const std::optional<FileResources::Values> values =
                    resources.readEntry(entry.path(), folderOf(entry), pathText(entry.name()));
                if (!values || values->isSymbolicLink.value_or(true))
                    return TreeStep::skipFolder;
                if (!includeHidden && values->isHidden.value_or(false))
                    return TreeStep::skipFolder;
                if (values->isDirectory.value_or(false))
                    return values->isPackage.value_or(false) ? TreeStep::skipFolder : TreeStep::goOn;
                const qint64 size = values->fileSize.value_or(0);
                if (size < smallest)
                    return TreeStep::goOn;
                const QUrl url = fileURL(entry.path());
                // Reading a file whose contents are only in the cloud would
                // download it.
                if (isPlaceholder(cloudOnly, url))
                    return TreeStep::goOn;
                const std::optional<EntryIdentity> identity = entryIdentity(entry.path());
                if (identity && !seen.insert(*identity).second)
                    return TreeStep::goOn;
                bySize_[size].push_back({url, values->creationDate.value_or(distantPast()),
                                         values->contentModificationDate.value_or(distantPast())});
                if (++count % kProgressEvery == 0)
                    report_(count, 0, false);
                return TreeStep::goOn;
            });
            if (stopped)
                return false;
        }
        report_(count, 0, false);
        return true;
    }

    // Stages 2 and 3 for every size that two or more files share.
    bool compare()
    {
        for (const auto& [size, candidates] : bySize_) {
            if (candidates.size() >= 2)
                total_ += qint64(candidates.size()) * size;
        }
        report_(0, total_, true);
        for (const auto& [size, candidates] : bySize_) {
            if (candidates.size() >= 2 && !compareQuickly(size, candidates))
                return false;
        }
        return true;
    }

    QList<DuplicateGroup> groups()
    {
        std::sort(groups_.begin(), groups_.end(), wastesMore);
        return groups_;
    }

private:
    // Stage 2: the quick digest of each file of one size.
    bool compareQuickly(qint64 size, const Candidates& candidates)
    {
        std::map<QString, Candidates> byQuickDigest;
        for (const Candidate& candidate : candidates) {
            if (stopped_())
                return false;
            if (const std::optional<QString> digest = quickDigest(candidate.url, size))
                byQuickDigest[*digest].push_back(candidate);
            else
                done_ += size;
        }
        for (const auto& [digest, same] : byQuickDigest) {
            if (same.size() < 2) {
                done_ += size;
            } else if (size <= kWholeFile) {
                groups_.append(groupOf(digest, size, same));
                done_ += qint64(same.size()) * size;
                report_(done_, total_, true);
            } else if (!compareFully(size, same)) {
                return false;
            }
        }
        return true;
    }

    // Stage 3: the full SHA-256 of large files whose quick digests agree.
    bool compareFully(qint64 size, const Candidates& same)
    {
        std::map<QString, Candidates> byDigest;
        for (const Candidate& candidate : same) {
            if (stopped_())
                return false;
            const qint64 before = done_;
            try {
                const QString full = Checksum::digest(
                    candidate.url, Checksum::Algorithm::sha256,
                    [&](double fraction) { report_(before + qint64(double(size) * fraction), total_, true); },
                    stopped_);
                byDigest[full].push_back(candidate);
            } catch (const PosixError& failure) {
                if (failure.code() == ECANCELED)
                    return false;
            }
            done_ += size;
        }
        for (const auto& [full, copies] : byDigest) {
            if (copies.size() >= 2)
                groups_.append(groupOf(full, size, copies));
        }
        report_(done_, total_, true);
        return true;
    }

    const ScanProgress report_;
    const std::function<bool()> stopped_;
    std::map<qint64, Candidates> bySize_;
    qint64 total_ = 0;
    qint64 done_ = 0;
    QList<DuplicateGroup> groups_;
};

} // namespace

QList<DuplicateGroup> scan(const QList<QUrl>& roots, bool includeHidden, qint64 minimumSize,
                           const ScanProgress& progress, const std::function<bool()>& isCancelled,
                           const PlaceholderTest& cloudOnly)
{
    Scan run(progress, isCancelled);
    if (!run.walk(roots, includeHidden, std::max<qint64>(minimumSize, 1), cloudOnly) || !run.compare())
        return {};
    return run.groups();
}

} // namespace tarnwick::DuplicateFinder
