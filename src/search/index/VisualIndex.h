#pragma once

#include "llm/schemas/VisionDescription.h"
#include "platform/Error.h"
#include "platform/store/SqliteStatement.h"
#include "platform/threads/SerialQueue.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/VectorSet.h"
#include "search/visual/VisualAsset.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <type_traits>
#include <vector>

struct sqlite3;

namespace tarnwick {

// The visual index: one SQLite database per user of what is known about the
// pictures and videos under the folders the user chose to index (roots):
// one analysed record per file with its full-text row over name, text and
// labels, the embeddings per semantic model, the part codes, captions, and
// the bookkeeping of failed and fruitless attempts.
//
// Contract:
// - Every operation runs its statements on the serial queue "visual.index"
//   and blocks its caller until they ran, so statements of different
//   callers never interleave. Call from worker threads, never from the main
//   thread's handlers nor from work already on the queue.
// - Paths are path text (NativePath.h), stored as their native bytes, so a
//   name that is not UTF-8 keeps its file. Operations that take a URL use
//   its index path; those that take path text use it as given.
// - Every value reaches SQL as a bound parameter; a term of a full-text
//   search is always a quoted phrase, never query syntax.
// - Failed statements are logged ("tarnwick.visualindex") and otherwise
//   silent: a failed read gives its empty or absent result, a failed write
//   changes nothing. The file is read at opening: one that is no database
//   or is damaged is kept beside as "NAME.damaged-DATE" and a new index
//   begun, which takeOpenNotice() says once. A database that still cannot
//   be opened gives such an index; openFailure() says so for as long as
//   it lives, and takeOpenNotice() once.
// - Blobs are checked for length before they are read: a short or damaged
//   blob is passed over like a missing one.
// - The vector set, the list of all assets and the part set are cached;
//   every change to their table moves a generation counter, and every
//   commit of another connection (another instance of the program on the
//   same file) SQLite's data version, both of which the cache is checked
//   against, so a read never sees a cache older than a committed change.
class VisualIndex {
public:
    // One embedding; no time for a still picture.
    struct VectorEntry {
        std::optional<double> time;
        std::vector<float> vector;
    };
    // One row of part codes; no time for a still picture.
    struct PartEntry {
        std::optional<double> time;
        QList<quint64> codes;
        qint32 side = 0;
    };
    // An analysis that failed: the file's modification time then, and the
    // time indexing tried it when it kept one.
    struct FailureRecord {
        double mtime = 0;
        std::optional<double> tried;
        friend bool operator==(const FailureRecord&, const FailureRecord&) = default;
    };
    // The stored modification time and colours of a file.
    struct StoredColors {
        double mtime = 0;
        QList<VisualAsset::Swatch> colors;
        friend bool operator==(const StoredColors&, const StoredColors&) = default;
    };

    // What an import took: the files, the imported roots that exist here
    // (now roots here too), those that do not, and those refused as "/" or
    // system locations; nothing under the last two was taken.
    struct ImportReport {
        qint64 files = 0;
        QStringList folders;
        QStringList missing;
        QStringList refused;
        friend bool operator==(const ImportReport&, const ImportReport&) = default;
    };
    // Why an export or an import failed; the message is the sentence for
    // the user.
    class TransferError : public Error {
    public:
        enum class Case { exportFailure, notAnIndex, merge };
        // "The index could not be exported: REASON. …"
        static TransferError exportFailure(const QString& reason);
        // "“NAME” is not a Tarnwick index. …"
        static TransferError notAnIndex(const QString& fileName);
        // "The index could not be imported: REASON. …"
        static TransferError merge(const QString& reason);
        Case kind() const { return kind_; }

    private:
        TransferError(Case kind, const QString& message) : Error(message), kind_(kind) {}
        Case kind_;
    };
    using FolderExists = std::function<bool(const QString& path)>;
    static bool folderExists(const QString& path);

    // The index of the program at defaultPath(), made on first use by
    // whichever thread asks first, never destroyed.
    static VisualIndex& shared();
    // "visual-index.sqlite" in the application-data folder.
    static QString defaultPath();

    // While one lives, the writes its thread makes go into shared
    // transactions instead of one commit per statement (and the writes of
    // vectors are queued without waiting for them): one begins at the
    // first such write and is committed at the first write that finds it
    // older than kBatchMilliseconds, at commit() and when the last batch
    // of the thread ends. Writes of other threads first commit what is
    // open and then commit on their own, so no write waits on another
    // thread's batch. Call commit() before anything slow or risky (a
    // decoder that may take the process down): the open transaction holds
    // the database's write lock and dies with the process.
    class WriteBatch {
    public:
        explicit WriteBatch(VisualIndex& index);
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
        // Commits what is open; false when a commit since the last call
        // failed, its writes lost.
        bool commit();

    private:
        VisualIndex& index_;
    };
    static constexpr int kBatchMilliseconds = 250;

    // Opens or creates the database at the path text `path` (its folder
    // made first) and brings its tables up to date.
    explicit VisualIndex(const QString& path);
    ~VisualIndex();
    VisualIndex(const VisualIndex&) = delete;
    VisualIndex& operator=(const VisualIndex&) = delete;

    // The sentence for the user while the database could not be opened;
    // none for an open index.
    std::optional<QString> openFailure();
    // What the user is told once about the opening: that a damaged file
    // was kept aside and a new index begun, or the open failure; none
    // after the first call and for an index that opened as it was.
    std::optional<QString> takeOpenNotice();

    // The path text of a local file URL with "." and ".." resolved and its
    // links followed (lexically cleaned only when it does not exist).
    static QString indexPath(const QUrl& url);

    // --- Roots ---
    // Oldest first.
    QList<QUrl> roots();
    // Adds the folder unless it is "/" or a system location; a folder added
    // again keeps its first place.
    void addRoot(const QUrl& folder);
    // The device the root's folder was on at the last indexing pass that
    // looked: a pass leaves a root's rows alone while it is on another one
    // (its disk unmounted, the empty mount point left). None for a folder
    // that is no root or was never looked at.
    std::optional<quint64> rootDevice(const QUrl& folder);
    // Keeps the device of a root; nothing for a folder that is no root.
    void setRootDevice(const QUrl& folder, quint64 device);
    // Removes the folder, and every row under it that no other root covers.
    void removeRoot(const QUrl& folder);
    // Whether the folder, its links followed, is "/", a system location or
    // no local path: no root, and nothing a pass walks.
    static bool isRefusedRoot(const QUrl& folder);
    // Removes every root that addRoot would now refuse.
    void pruneSystemRoots();
    void dropSystemRoots() { pruneSystemRoots(); }
    // Whether the folder is, or lies in, one of the system's own places:
    // /proc, /sys, /dev, /run, /boot, /etc, /usr, /bin, /sbin, /lib…, /opt,
    // /var, /srv, the home folder's .cache and the Trash; whole path
    // components only ("/usrx" is none).
    static bool isSystemLocation(const QUrl& folder);
    // Folders whose contents the folder walk does not enter, compared with a
    // whole name, letter case and all.
    static const QSet<QString>& skippedFolderNames();
    // Whether the file is an "mts" or "m2ts" file that is no MPEG transport
    // stream (no sync byte 0x47 first, nor fifth after a time code): a
    // source file sharing the extension. A placeholder whose content is in
    // the cloud is taken for a video without being read.
    static bool isNotTransportStream(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders);

    // --- Assets ---
    // Replaces the asset's row (its sampler back to 0) and full-text row,
    // both or neither; whether they were stored.
    bool store(const VisualAsset& asset);
    std::optional<double> storedModificationTime(const QUrl& file);
    std::optional<StoredColors> storedColors(const QUrl& file);
    std::optional<StoredColors> colors(const QUrl& file) { return storedColors(file); }
    // 0 when the path has no row.
    qint64 sampler(const QString& path);
    void setSampler(qint32 sampler, const QString& path);
    QList<VisualAsset> allAssets();
    // None when the count cannot be read.
    std::optional<qint64> assetCount();
    QStringList allAssetPaths();
    QSet<QString> lowResolutionPaths();
    // Every row of the path in every table.
    void forget(const QString& path);
    // The paths whose name, text or labels hold a word starting with any of
    // the terms (double quotes dropped; empty terms ignored).
    QSet<QString> matchingPaths(const QStringList& terms);
    // The paths whose name alone holds a word starting with each of the
    // words (double quotes dropped; empty words ignored; none without any).
    QSet<QString> filesNamed(const QStringList& words);

    // --- Vectors ---
    // Replaces every vector of the path, of any model, by the entries.
    void setVectors(const QString& path, const QList<VectorEntry>& entries, const QString& model);
    void replaceVectors(const QString& path, const QString& model, const QList<VectorEntry>& entries)
    {
        setVectors(path, entries, model);
    }
    void removeVectors(const QString& model);
    QSet<QString> vectorPaths(const QString& model);
    // The assets without any vector of the model, found by the database
    // itself: a count over a large index never builds the described paths.
    QStringList pathsWithoutVectors(const QString& model);
    // The unit vector along the sum of the path's vectors of the model (the
    // sum itself when it is zero); none when it has none.
    std::optional<std::vector<float>> meanVector(const QString& path, const QString& model);
    // The rows of the model whose length is that of the first row read.
    VectorSet vectorSet(const QString& model);
    // The files known to have no vector of the model, with their
    // modification time then (0 when none was kept).
    QHash<QString, double> misses(const QString& model);
    // Records the miss at `mtime`, or clears it without one.
    void setMiss(const QString& path, const QString& model, std::optional<double> mtime);
    void noteVectorMiss(const QString& path, const QString& model, double mtime, bool clear)
    {
        setMiss(path, model, clear ? std::nullopt : std::optional(mtime));
    }

    // --- Failures ---
    std::optional<FailureRecord> failure(const QUrl& file);
    // Records the failure at `mtime`, or clears it without one.
    void setFailure(const QUrl& file, std::optional<double> mtime, std::optional<double> tried);
    QStringList failedPaths();

    // --- Captions ---
    // The caption while its time is within a second of `mtime`.
    std::optional<VisionDescription> caption(const QString& path, const QString& lang, double mtime);
    void storeCaption(const VisionDescription& caption, const QString& path, const QString& lang, double mtime);
    // The paths whose caption holds a word starting with any of the terms of
    // at least two characters, each with its caption text.
    QHash<QString, QString> captionMatches(const QStringList& terms);

    // --- Parts ---
    // Replaces every part row of the path, of any tag, by the entries.
    void setParts(const QString& path, const QList<PartEntry>& entries, const QString& tag);
    QSet<QString> partPaths(const QString& tag);
    void removeParts(const QString& tag);
    // The rows of the tag with a whole row of codes; a row without a side
    // takes 128 when its asset is low-resolution, else 512.
    PartSet partSet(const QString& tag);

    // --- Export and import ---
    // A compacted copy of the whole index at `destination`: written to a
    // private hidden file beside it, then renamed over it in one step. On
    // failure the destination is as it was and the hidden file is gone.
    // Throws TransferError (exportFailure). The copy is one turn.
    void exportIndex(const QUrl& destination);
    // Merges an exported index: every file under its roots that exist here
    // (and are not "/" or system locations) that is new here or was indexed
    // strictly later there, with all its records; its failure and miss
    // rows here go. All rows or none, in one turn; the roots taken are
    // added after the commit. The file is untrusted: opened defensively,
    // its schema trusts nothing, and its assets and roots must be tables.
    // Throws TransferError (notAnIndex, merge); the index is then unchanged.
    ImportReport importIndex(const QUrl& source, const FolderExists& exists = folderExists);

    // The full-text expression of the terms: each without its double
    // quotes, quoted as a phrase and searched as a prefix, joined by " OR ";
    // none when no term is left. `minimumLength` counts user-perceived
    // characters.
    static std::optional<QString> matchExpression(const QStringList& terms, qsizetype minimumLength);

private:
    // A turn on the queue. Asked for from a turn (a callback the index
    // runs there calling back in), waiting would be waiting on itself: a
    // fault of the caller that debug builds stop at, and that otherwise
    // runs the work in place, inside the turn already running.
    template <typename Work>
    auto onQueue(Work&& work)
    {
        if (fromOwnTurn())
            return work();
        return queue_.run(std::forward<Work>(work));
    }
    // A turn that writes: inside the open batch transaction when the
    // calling thread holds a batch, else after committing it. From a turn,
    // in place as onQueue says.
    template <typename Work>
    auto writeOnQueue(Work&& work)
    {
        if (fromOwnTurn())
            return work();
        const std::thread::id caller = std::this_thread::get_id();
        return queue_.run([&] {
            beginWrite(caller);
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                endWrite();
            } else {
                auto result = work();
                endWrite();
                return result;
            }
        });
    }
    // A write whose caller needs no answer: while the calling thread holds
    // a batch it is queued without waiting for it (the queue keeps the
    // order, so the thread's next read sees it), else as writeOnQueue.
    void postWrite(std::function<void()> work);
    // Whether the caller runs on the index's own queue; asserts it does not.
    bool fromOwnTurn() const;
    // Whether the calling thread holds a batch of this index.
    bool batchedHere() const;
    void beginWrite(std::thread::id caller);
    void endWrite();
    // Commits the open batch transaction, on the queue; false when that
    // failed.
    bool commitBatch();
    // Opens the file and brings its tables up to date, on the queue; the
    // reason when it cannot be used, with damaged_ telling whether the
    // file is no database or a damaged one.
    std::optional<QString> openFile(const QString& path);
    // Renames the file, and its journals, to a free "…damaged-DATE" name
    // beside it, never over anything; the new file name, none on failure.
    static std::optional<QString> keepDamaged(const QString& path);
    // A folder path with one "/" at its end, so /a/b covers /a/b/c but
    // not /a/bc.
    static QByteArray folderPrefix(const QString& path);
    QStringList rootPaths();
    void bumpAll();
    // The rows under `removed` and under none of `others`, on the queue.
    void removeRowsByBytes(const QString& removed, const QStringList& others);
    void removeRowsByKey(const QString& removed, const QStringList& others);

    sqlite3* db_ = nullptr;
    // The records' statements, prepared once each; finalised before db_
    // closes.
    SqliteStatements statements_;
    std::optional<QString> openFailure_;
    std::optional<QString> openNotice_;
    bool damaged_ = false;
    qint64 vectorsGeneration_ = 0;
    qint64 assetsGeneration_ = 0;
    qint64 partsGeneration_ = 0;
    // What the database says of other connections' commits, on the queue:
    // a cache read at another value is stale.
    qint64 dataVersion();

    qint64 unreadVersions_ = 0;
    struct VectorCache {
        QString model;
        qint64 generation = 0;
        qint64 dataVersion = 0;
        VectorSet set;
    };
    struct AssetsCache {
        qint64 generation = 0;
        qint64 dataVersion = 0;
        QList<VisualAsset> assets;
    };
    struct PartsCache {
        QString tag;
        qint64 generation = 0;
        qint64 dataVersion = 0;
        PartSet set;
    };
    std::multiset<std::thread::id> batchThreads_;
    bool inBatch_ = false;
    bool batchLost_ = false;
    std::chrono::steady_clock::time_point batchBegun_;
    std::optional<VectorCache> vectorCache_;
    std::optional<AssetsCache> assetsCache_;
    std::optional<PartsCache> partsCache_;
    // Last, so it is stopped before the connection it serves is closed.
    SerialQueue queue_{QStringLiteral("visual.index")};
};

} // namespace tarnwick
