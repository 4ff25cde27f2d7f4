/*
 * Brings the index in line with a folder tree in two stages: the walk first collects the full file
 * list, then each file is judged against what the index already holds. indexFolder builds a Pass,
 * whose run reads the index's bookkeeping into sets once and hands each file to visit. visit sends
 * it to analyse, to unchanged, or past both when a failure record holds it back. These steps share
 * one write batch, which lives only inside run. Pruning comes last, after a loop that was not
 * cancelled.
 */
#include "search/index/IndexingPass.h"

#include "core/files/ArchiveExtensions.h"
#include "media/images/PixelPrep.h"
#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingTasks.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/visual/VideoAnalysis.h"
#include "search/visual/VisualAnalysis.h"

#include <QDateTime>

#include <dirent.h>
#include <fts.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>

namespace tarnwick::IndexingPass {
namespace {

using namespace Qt::StringLiterals;

// The stamp a video gets once it was sampled in full, and every other file
// once it was analysed (or a transparency-capable picture once it was
// tested).
constexpr qint64 kVideoSampled = 3;
constexpr qint64 kSampled = 1;

// Pictures of these kinds that are indexed with a stamp below kSampled get one transparency test
// in visit.
const QSet<QString>& transparencyExtensions()
{
    static const QSet<QString> extensions{u"png"_s,  u"psd"_s,  u"tif"_s, u"tiff"_s, u"webp"_s,
                                          u"heic"_s, u"heif"_s, u"gif"_s, u"avif"_s};
    return extensions;
}

// The limit is exclusive: 100.0 and 100.9 are the same time, 100.0 and 101.0 are not.
bool sameTime(double first, double second)
{
    return std::abs(first - second) < 1.0;
}

// A missing time equals nothing, which is how a file new to the index reaches analyse.
bool sameTime(const std::optional<double>& first, double second)
{
    return first && sameTime(*first, second);
}

QString extensionOf(QByteArrayView name)
{
    // A dot at position 0 starts a hidden name, not an extension: "Trip.Bundle" gives "bundle",
    // ".config" gives an empty string.
    const qsizetype dot = name.lastIndexOf('.');
    return dot <= 0 ? QString() : pathText(name.sliced(dot + 1)).toLower();
}

// A folder the walk does not enter.
bool isSkippedFolder(const FTSENT* entry)
{
    const QByteArrayView name(entry->fts_name, qsizetype(entry->fts_namelen));
    if (name.startsWith('.'))
        return true;
    if (VisualIndex::skippedFolderNames().contains(pathText(name)))
        return true;
    if (ArchiveEngines::packageExtensions().contains(extensionOf(name)))
        return true;
    // Resolves the path on disk, so it comes after the tests that need only the name.
    if (VisualIndex::isSystemLocation(fileURL(QByteArray(entry->fts_path))))
        return true;
    // Listing a folder takes read permission and reaching its entries takes search permission, so
    // both are required.
    return ::access(entry->fts_path, R_OK | X_OK) != 0;
}

bool exists(const QByteArray& path)
{
    // lstat looks at the entry itself, so a link whose target is gone still exists. Any error
    // reads as absent, even a refused permission, which is why prune also checks the nearest
    // folder before it forgets a file.
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

// Whether `root` holds no entry at all.
bool isEmptyFolder(const QByteArray& root)
{
    DIR* folder = ::opendir(root.constData());
    if (!folder)
        return false;
    bool empty = true;
    // Every folder lists "." and "..", so they do not count; the first other entry settles the
    // answer.
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(folder);
    return empty;
}

// Whether `root` is where another file system is mounted: its device
// differs from its parent folder's.
bool isMountPoint(const QByteArray& root, const struct stat& status)
{
    struct stat parent {};
    if (::stat((root + "/..").constData(), &parent) != 0)
        return false;
    // The equal inode covers "/", whose ".." is itself and so shows no difference in device.
    return parent.st_dev != status.st_dev || parent.st_ino == status.st_ino;
}

// The files of the folder that vanished, forgotten. A folder that lost all
// it held because its disk went (an empty mount point, or a folder on
// another device than at the last pass) keeps its rows: the files are only
// out of reach.
void prune(const QUrl& root, VisualIndex& index)
{
    const QString rootPath = VisualIndex::indexPath(root);
    const QByteArray rootBytes = nativePath(rootPath);
    struct stat status {};
    if (::stat(rootBytes.constData(), &status) != 0)
        return;
    // On a device other than the recorded one nothing is pruned. The record is written below only
    // when there is none, so a later device does not replace it.
    const std::optional<quint64> kept = index.rootDevice(root);
    if (kept && *kept != quint64(status.st_dev))
        return;
    if (isMountPoint(rootBytes, status) && isEmptyFolder(rootBytes))
        return;
    if (!kept)
        index.setRootDevice(root, quint64(status.st_dev));

    // The closing slash keeps a sibling out: "/p/a/" does not match "/p/ab/x.jpg". A root of "/"
    // already ends in one.
    QByteArray prefix = rootBytes;
    if (!prefix.endsWith('/'))
        prefix.append('/');
    // A file that failed at its first analysis may have a failure record and no asset, so both
    // lists are gone through.
    QStringList paths = index.allAssetPaths();
    paths.append(index.failedPaths());
    for (const QString& path : paths) {
        const QByteArray bytes = nativePath(path);
        if (!bytes.startsWith(prefix) || exists(bytes))
            continue;
        // Climbs to the nearest folder that still exists. With /p/x removed, /p/x/y/a.jpg goes
        // from /p/x/y to /p/x to /p. The lower bound of 1 keeps the "/" of an absolute path, where
        // the loop ends.
        QByteArray ancestor = bytes.left(std::max<qsizetype>(bytes.lastIndexOf('/'), 1));
        while (ancestor.size() >= 2 && !exists(ancestor))
            ancestor.truncate(std::max<qsizetype>(ancestor.lastIndexOf('/'), 1));
        // A folder that cannot be read may still hold the file.
        if (::access(ancestor.constData(), R_OK | X_OK) != 0)
            continue;
        index.forget(VisualIndex::indexPath(fileURL(bytes)));
    }
}

// Serves a single run. It keeps references to the index and the options, so both must outlive it.
class Pass {
public:
    Pass(const QUrl& root, VisualIndex& index, const Options& options)
        : root_(root)
        , index_(index)
        , options_(options)
        , sources_{options.placeholders, options.analysis.shots}
    {
    }

    Counts run()
    {
        const QList<QUrl> files = indexableFiles(root_, *options_.placeholders);
        // At least 1, as it divides the position in every progress report. Of 4 files the third,
        // at position 2, reports 0.5.
        total_ = std::max<qsizetype>(files.size(), 1);
        // The pass's rows go in a few transactions, not one per statement.
        VisualIndex::WriteBatch batch(index_);
        batch_ = &batch;
        readSnapshots();
        for (qsizetype position = 0; position < files.size(); ++position) {
            // Leaves the loop only, so a cancelled pass still commits its rows and reports 1.0.
            if (options_.isCancelled())
                break;
            visit(files[position], position);
        }
        // Cancellation is asked again, as it may have come during the last file.
        if (exists(nativePath(root_)) && !options_.isCancelled())
            prune(root_, index_);
        batch.commit();
        batch_ = nullptr;
        options_.progress(root_, 1.0);
        return counts_;
    }

private:
    // One query per list instead of several per file. The sets are not updated during the pass;
    // each file is visited once, so its own changes need not show in them.
    void readSnapshots()
    {
        if (options_.encoder) {
            model_ = options_.encoder->manifest().key();
            vectorPaths_ = index_.vectorPaths(model_);
            vectorMisses_ = index_.misses(model_);
        }
        lowResolution_ = index_.lowResolutionPaths();
        // Only these files can have a failure record to read: a look-up
        // per file would double the index turns of an unchanged folder.
        const QStringList failed = index_.failedPaths();
        failedPaths_ = QSet<QString>(failed.cbegin(), failed.cend());
        if (options_.partsEncoder) {
            partPaths_ = index_.partPaths(PartSet::tag());
            partMisses_ = index_.misses(PartSet::tag());
        }
    }

    bool isDataless(const QUrl& file) const { return options_.placeholders->isDataless(file); }

    // The order matters. The reasons to analyse an indexed file again come first and apply even
    // when its time is unchanged and a failure is recorded; then the failure record, and last the
    // modification time.
    void visit(const QUrl& file, qsizetype position)
    {
        const double time = EmbeddingTasks::modificationTime(file);
        const QString path = VisualIndex::indexPath(file);
        const bool video = EmbeddingTasks::isVideo(file);
        const bool resample = video && !isDataless(file) && index_.sampler(path) < kVideoSampled;

        // Waits until the content is here, since another look at a placeholder would again see
        // only its thumbnail.
        if (lowResolution_.contains(path) && !isDataless(file))
            return analyse(file, path, time, position);
        // Only a video already indexed is taken here. A new one goes on to the failure check,
        // which may hold it back.
        if (resample && index_.storedModificationTime(file))
            return analyse(file, path, time, position);
        if (transparencyExtensions().contains(VisualAnalysis::lowerExtension(file))
            && index_.storedModificationTime(file) && index_.sampler(path) < kSampled) {
            if (PixelPrep::hasTransparency(file, isDataless(file)))
                return analyse(file, path, time, position);
            // Tested and found opaque: the stamp keeps the next pass from decoding the file for
            // the same test.
            index_.setSampler(kSampled, path);
        }
        if (const std::optional<VisualIndex::FailureRecord> failure =
                failedPaths_.contains(path) ? index_.failure(file) : std::nullopt;
            failure && heldBack(file, *failure, time)) {
            ++counts_.skipped;
            return;
        }
        const std::optional<double> stored = index_.storedModificationTime(file);
        // An older time counts as a change just as a newer one does, as when a file is replaced by
        // an earlier copy.
        if (!sameTime(stored, time))
            return analyse(file, path, time, position);
        ++counts_.skipped;
        unchanged(file, path, time, position);
    }

    // A failure holds only for the file as it was: a changed modification time, or retryFailed,
    // lifts it.
    bool heldBack(const QUrl& file, const VisualIndex::FailureRecord& failure, double time) const
    {
        if (options_.retryFailed || !sameTime(failure.mtime, time))
            return false;
        // No time of trying means the content was at hand when the analysis failed, so only a
        // change to the file can help.
        if (!failure.tried)
            return true;
        // Failed as a placeholder, but the content has arrived since: worth a full analysis now.
        if (!isDataless(file))
            return false;
        // Tried at 1000000, a placeholder is held back until 1086400 and tried again from that
        // second on.
        return options_.now() - *failure.tried < kPlaceholderRetrySeconds;
    }

    // Only a placeholder gets a time; heldBack reads its absence as a failure with the content
    // present.
    std::optional<double> triedNow(const QUrl& file) const
    {
        return isDataless(file) ? std::optional(options_.now()) : std::nullopt;
    }

    void analyse(const QUrl& file, const QString& path, double time, qsizetype position)
    {
        options_.progress(file, double(position) / double(total_));
        const bool placeholder = isDataless(file);
        const bool video = EmbeddingTasks::isVideo(file);
        // Recorded before the analysis and cleared after it: a file whose
        // decoding takes the program down counts as failed at the next
        // pass instead of bringing it down again.
        index_.setFailure(file, time, triedNow(file));
        // Left in the open transaction, the failure record would be lost with the program and
        // could not warn the next pass.
        batch_->commit();
        std::optional<VisualAsset> asset;
        // The placeholder case comes before the video case, so a video in the cloud goes by its
        // thumbnail and is not read.
        try {
            if (placeholder)
                asset = VisualAnalysis::analyzeThumbnail(file, options_.analysis);
            else if (video)
                asset = VisualAnalysis::analyzeVideo(file, options_.analysis);
            else
                asset = VisualAnalysis::analyzeImage(file, options_.analysis);
        } catch (const std::exception&) {
            ++counts_.failed;
            // Written again so that a placeholder's retry interval counts from the end of the
            // attempt.
            index_.setFailure(file, time, triedNow(file));
            return pause(file);
        }
        // A record the index did not keep is no file indexed; nor is it one
        // whose analysis failed, to be held back at the next pass.
        const bool stored = index_.store(*asset);
        index_.setFailure(file, std::nullopt, std::nullopt);
        // A video still in the cloud does not get the full stamp; with a lower one, visit analyses
        // it again once its content is here.
        if (stored && !video)
            index_.setSampler(kSampled, path);
        else if (stored && !isDataless(file))
            index_.setSampler(kVideoSampled, path);
        // Kept before the embedding, which takes long.
        if (!batch_->commit() || !stored) {
            ++counts_.unsaved;
            return pause(file);
        }
        // Counted before the embedding, so a file that yields no vectors is still an indexed one.
        ++counts_.indexed;
        storeEmbeddings(file, path, time);
        pause(file);
    }

    // After an analysis: the file's old vectors and parts are of its old
    // content, so whatever is not made again is removed.
    void storeEmbeddings(const QUrl& file, const QString& path, double time)
    {
        const QString tag = PartSet::tag();
        if (options_.encoder) {
            const EmbeddingTasks::Stored stored =
                EmbeddingTasks::embedFile(file, *options_.encoder, options_.partsEncoder, index_, sources_);
            // A miss carries the file's time, so it lapses when the file changes; an empty value
            // clears an earlier miss.
            index_.setMiss(path, model_, stored.vectors == 0 ? std::optional(time) : std::nullopt);
            if (options_.partsEncoder)
                index_.setMiss(path, tag, stored.parts == 0 ? std::optional(time) : std::nullopt);
            if (stored.vectors == 0)
                index_.setVectors(path, {}, model_);
            // Without a parts encoder stored.parts says nothing, and the old codes must go all the
            // same.
            if (!options_.partsEncoder || stored.parts == 0)
                index_.setParts(path, {}, tag);
        } else if (options_.partsEncoder) {
            const qint64 parts = EmbeddingTasks::embedParts(file, *options_.partsEncoder, index_, sources_);
            index_.setMiss(path, tag, parts == 0 ? std::optional(time) : std::nullopt);
            if (parts == 0)
                index_.setParts(path, {}, tag);
        } else {
            index_.setParts(path, {}, tag);
        }
    }

    // The content is the same, so unlike storeEmbeddings this removes nothing; it only makes what
    // is lacking.
    void unchanged(const QUrl& file, const QString& path, double time, qsizetype position)
    {
        // A recorded miss stops another try only while its time matches the file's.
        const auto retry = [&](const QHash<QString, double>& misses) {
            const auto miss = misses.constFind(path);
            return options_.retryFailed || miss == misses.constEnd() || !sameTime(*miss, time);
        };
        const bool vectorsNeeded = options_.encoder && !vectorPaths_.contains(path) && retry(vectorMisses_);
        const bool partsNeeded = options_.partsEncoder && !partPaths_.contains(path) && retry(partMisses_);
        const QString tag = PartSet::tag();
        // Embedding is slow, and an open transaction would keep other connections from writing
        // meanwhile.
        if (vectorsNeeded || partsNeeded)
            batch_->commit();
        if (vectorsNeeded) {
            options_.progress(file, double(position) / double(total_));
            // The parts encoder is withheld when parts exist or are known to be missing, and the
            // parts miss below is then left alone: a count of zero would only mean that none were
            // asked for.
            const EmbeddingTasks::Stored stored = EmbeddingTasks::embedFile(
                file, *options_.encoder, partsNeeded ? options_.partsEncoder : nullptr, index_, sources_);
            index_.setMiss(path, model_, stored.vectors == 0 ? std::optional(time) : std::nullopt);
            if (partsNeeded)
                index_.setMiss(path, tag, stored.parts == 0 ? std::optional(time) : std::nullopt);
            pause(file);
        } else if (partsNeeded) {
            options_.progress(file, double(position) / double(total_));
            const qint64 parts = EmbeddingTasks::embedParts(file, *options_.partsEncoder, index_, sources_);
            index_.setMiss(path, tag, parts == 0 ? std::optional(time) : std::nullopt);
            pause(file);
        }
    }

    void pause(const QUrl& file) const
    {
        if (!options_.pause)
            return;
        // An answer of zero or less neither commits nor sleeps. Before a sleep the transaction is
        // closed, or its write lock would be held throughout.
        if (const double seconds = options_.pause(file); seconds > 0) {
            // A lost embedding is made again at the next pass.
            batch_->commit();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    }

    const QUrl root_;
    VisualIndex& index_;
    // Points to a local of run and is null outside it, so the methods that commit may be called
    // only from there.
    VisualIndex::WriteBatch* batch_ = nullptr;
    const Options& options_;
    const EmbeddingTasks::Sources sources_;
    qsizetype total_ = 1;
    Counts counts_;
    // Stays empty without an encoder; the code that uses it runs only with one.
    QString model_;
    QSet<QString> vectorPaths_;
    // Path to the modification time the file had when it yielded no vectors.
    QHash<QString, double> vectorMisses_;
    QSet<QString> lowResolution_;
    QSet<QString> failedPaths_;
    QSet<QString> partPaths_;
    QHash<QString, double> partMisses_;
};

} // namespace

double Options::currentSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QList<QUrl> indexableFiles(const QUrl& folder, const CloudSync::CloudPlaceholders& placeholders)
{
    QByteArray root = nativePath(folder);
    // fts_open wants a list of writable strings ended by null. FTS_COMFOLLOW makes one exception
    // to the rule below: a root that is itself a link is followed.
    char* paths[] = {root.data(), nullptr};
    // Physical: links are reported as links and never followed; no change
    // of directory, and fts holds one folder open at a time.
    FTS* walk = ::fts_open(paths, FTS_PHYSICAL | FTS_COMFOLLOW | FTS_NOCHDIR, nullptr);
    if (!walk)
        return {};
    QList<QUrl> files;
    // Null comes at the end of the walk and also on an error, in which case the files found so far
    // are returned.
    while (FTSENT* entry = ::fts_read(walk)) {
        // The root is not put to isSkippedFolder, so a hidden folder is walked when it is the one
        // asked for.
        if (entry->fts_level == FTS_ROOTLEVEL)
            continue;
        // Folders are reported before their contents with FTS_D; the skip has to be set at this
        // moment to keep the walk out.
        if (entry->fts_info == FTS_D) {
            if (isSkippedFolder(entry))
                ::fts_set(walk, entry, FTS_SKIP);
            continue;
        }
        // Also drops links, the second report of each folder, and entries that could not be read.
        if (entry->fts_info != FTS_F || !S_ISREG(entry->fts_statp->st_mode))
            continue;
        if (entry->fts_name[0] == '.')
            continue;
        // The path is copied, since fts reuses its buffer for the next entry.
        const QUrl file = fileURL(QByteArray(entry->fts_path, qsizetype(entry->fts_pathlen)));
        // The second test may open the file to read its first bytes, so it is asked only of
        // supported ones. It drops, for instance, a source text that merely ends in .mts.
        if (!VisualAnalysis::isSupported(file) || VisualIndex::isNotTransportStream(file, placeholders))
            continue;
        files.append(file);
    }
    ::fts_close(walk);
    return files;
}

// A new Pass for each call, so no counts or sets carry over from one folder to the next.
Counts indexFolder(const QUrl& root, VisualIndex& index, const Options& options)
{
    return Pass(root, index, options).run();
}

} // namespace tarnwick::IndexingPass
