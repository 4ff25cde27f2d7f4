#include "search/index/VisualIndex.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"
#include "platform/store/AppFolders.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/XdgFolders.h"
#include "platform/text/Localization.h"
#include "search/index/VisualIndexLog.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>


namespace tarnwick {

Q_LOGGING_CATEGORY(lcVisualIndex, "tarnwick.visualindex", QtInfoMsg)

namespace {

using namespace Qt::StringLiterals;

// Another process of the program may hold the file for a moment.
constexpr int kBusyMilliseconds = 5000;

// The tables and their later columns. No version is stored: the whole
// sequence runs at every opening, and on a file that is already current
// each ALTER fails on its duplicate column and each CREATE finds its table,
// while a file of an earlier version gains what it lacks.
constexpr const char* kSchemaSteps[] = {
    "CREATE TABLE IF NOT EXISTS assets (\n"
    "    path TEXT PRIMARY KEY, mtime REAL, size INTEGER, width INTEGER, height INTEGER,\n"
    "    created REAL, year INTEGER, aspect TEXT, labels TEXT, text TEXT, colors TEXT,\n"
    "    indexed_at REAL, embedding BLOB, duration REAL, label_times TEXT);\n"
    "CREATE TABLE IF NOT EXISTS roots (path TEXT PRIMARY KEY, added REAL);\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS search USING fts5(path UNINDEXED, name, ocr, labels, "
    "tokenize='unicode61');\n"
    "CREATE TABLE IF NOT EXISTS vectors (path TEXT NOT NULL, t REAL NOT NULL, model TEXT NOT NULL, "
    "v BLOB NOT NULL, PRIMARY KEY (path, t));\n"
    "CREATE INDEX IF NOT EXISTS vectors_model ON vectors(model);",
    "ALTER TABLE assets ADD COLUMN duration REAL",
    "ALTER TABLE assets ADD COLUMN label_times TEXT",
    "ALTER TABLE assets ADD COLUMN lowres INTEGER DEFAULT 0",
    "ALTER TABLE assets ADD COLUMN sampler INTEGER DEFAULT 0",
    "CREATE TABLE IF NOT EXISTS captions (path TEXT NOT NULL, lang TEXT NOT NULL, mtime REAL, name TEXT, "
    "text TEXT, tags TEXT, PRIMARY KEY (path, lang))",
    "CREATE VIRTUAL TABLE IF NOT EXISTS captions_fts USING fts5(path UNINDEXED, lang UNINDEXED, text, tags, "
    "tokenize='unicode61')",
    "CREATE TABLE IF NOT EXISTS failures (path TEXT PRIMARY KEY, mtime REAL)",
    "ALTER TABLE failures ADD COLUMN tried REAL",
    "CREATE TABLE IF NOT EXISTS vector_misses (path TEXT NOT NULL, model TEXT NOT NULL, mtime REAL, "
    "PRIMARY KEY (path, model))",
    "CREATE TABLE IF NOT EXISTS parts (path TEXT NOT NULL, t REAL NOT NULL, tag TEXT NOT NULL, "
    "codes BLOB NOT NULL, PRIMARY KEY (path, t))",
    "ALTER TABLE parts ADD COLUMN side INTEGER DEFAULT 0",
    "ALTER TABLE roots ADD COLUMN device INTEGER",
};

// A statement that prepares only while every table is there.
constexpr const char* kEveryTable =
    "SELECT 1 FROM assets, roots, search, vectors, captions, captions_fts, failures, vector_misses, parts "
    "WHERE 0";

// The tables a removed root takes its files' rows from.
constexpr const char* kPathTables[] = {"assets",   "search",       "vectors",  "parts",
                                       "captions", "captions_fts", "failures", "vector_misses"};

} // namespace

QByteArray VisualIndex::folderPrefix(const QString& path)
{
    QByteArray bytes = nativePath(path);
    if (!bytes.endsWith('/'))
        bytes.append('/');
    return bytes;
}

namespace {

// Whether `path` is `place` or lies inside it.
bool isAtOrUnder(const QString& path, const QString& place)
{
    return path == place || path.startsWith(place + u'/');
}

} // namespace

VisualIndex& VisualIndex::shared()
{
    // Never destroyed: callers on other threads may still use it while the
    // program ends.
    static VisualIndex* const index = new VisualIndex(defaultPath());
    return *index;
}

QString VisualIndex::defaultPath()
{
    return AppFolders::applicationDataPath() + u"/visual-index.sqlite"_s;
}

VisualIndex::VisualIndex(const QString& path)
{
    onQueue([&] {
        // A folder that cannot be made shows in the opening that follows.
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash > 0)
            QDir().mkpath(path.left(slash));
        std::optional<QString> refusal = openFile(path);
        if (refusal && damaged_) {
            // Left as it is, every write would be lost without a word: the
            // damaged file is kept aside for the user and a new one begun.
            if (const std::optional<QString> kept = keepDamaged(path)) {
                openNotice_ = localized("The visual index was damaged. It was kept as “%1” and a new index was "
                                        "started; index your folders again to fill it.")
                                  .arg(*kept);
                refusal = openFile(path);
            }
        }
        if (refusal) {
            qCWarning(lcVisualIndex) << "cannot open" << path << ":" << *refusal;
            openFailure_ = localized("The visual index cannot be opened (%1).").arg(*refusal);
            openNotice_ = openFailure_;
        }
    });
}

std::optional<QString> VisualIndex::openFile(const QString& path)
{
    damaged_ = false;
    if (sqlite3_open_v2(nativePath(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString reason = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return reason;
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // SQLite reads nothing at opening: the schema is read here so a file
    // that is no database, or a damaged one, is known before any write.
    if (const int read = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        read != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
        damaged_ = read == SQLITE_NOTADB || read == SQLITE_CORRUPT;
        sqlite3_close(db_);
        db_ = nullptr;
        return reason;
    }
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    for (const char* step : kSchemaSteps) {
        // Expected to fail for what the file already holds.
        if (sqlite3_exec(db_, step, nullptr, nullptr, nullptr) != SQLITE_OK)
            qCDebug(lcVisualIndex) << "schema step left as it was:" << step << sqlite3_errmsg(db_);
    }
    // Whatever the steps left, every table must now be there to be used.
    sqlite3_stmt* probe = nullptr;
    const int prepared = sqlite3_prepare_v2(db_, kEveryTable, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (prepared != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
        damaged_ = prepared == SQLITE_NOTADB || prepared == SQLITE_CORRUPT;
        sqlite3_close(db_);
        db_ = nullptr;
        return reason;
    }
    return std::nullopt;
}

std::optional<QString> VisualIndex::keepDamaged(const QString& path)
{
    const QByteArray file = nativePath(path);
    const QByteArray stem = file + ".damaged-" + QDate::currentDate().toString(Qt::ISODate).toLatin1();
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QByteArray kept = attempt == 1 ? stem : stem + '-' + QByteArray::number(attempt);
        const int moved = renameWithoutReplacing(file, kept);
        if (moved == EEXIST)
            continue;
        if (moved != 0)
            return std::nullopt;
        // The journals belong to the damaged file and go with it; the
        // shared-memory file is only a cache of the journal.
        for (const char* suffix : {"-wal", "-journal"}) {
            if (entryStatus(file + suffix))
                renameWithoutReplacing(file + suffix, kept + suffix);
        }
        ::unlink((file + "-shm").constData());
        return displayText(kept.mid(kept.lastIndexOf('/') + 1));
    }
    return std::nullopt;
}

VisualIndex::~VisualIndex()
{
    onQueue([this] {
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    });
}

std::optional<QString> VisualIndex::openFailure()
{
    return onQueue([this] { return openFailure_; });
}

std::optional<QString> VisualIndex::takeOpenNotice()
{
    return onQueue([this] { return std::exchange(openNotice_, std::nullopt); });
}

QString VisualIndex::indexPath(const QUrl& url)
{
    const QString cleaned = QDir::cleanPath(localPath(url));
    if (cleaned.isEmpty())
        return cleaned;
    const QByteArray resolved = canonicalPath(nativePath(cleaned));
    return resolved.isEmpty() ? cleaned : pathText(resolved);
}

QStringList VisualIndex::rootPaths()
{
    return onQueue([this] {
        QStringList paths;
        SqliteStatement select(db_, "SELECT path FROM roots ORDER BY added", lcVisualIndex());
        while (select.step())
            paths.append(pathText(select.bytes(0)));
        return paths;
    });
}

QList<QUrl> VisualIndex::roots()
{
    QList<QUrl> urls;
    for (const QString& path : rootPaths())
        urls.append(fileURL(path));
    return urls;
}

std::optional<quint64> VisualIndex::rootDevice(const QUrl& folder)
{
    const QString path = indexPath(folder);
    return onQueue([&]() -> std::optional<quint64> {
        SqliteStatement select(db_, "SELECT device FROM roots WHERE path = ?", lcVisualIndex());
        select.bind(1, nativePath(path));
        if (!select.step() || select.isNull(0))
            return std::nullopt;
        return quint64(select.integer(0));
    });
}

void VisualIndex::setRootDevice(const QUrl& folder, quint64 device)
{
    const QString path = indexPath(folder);
    writeOnQueue([&] {
        SqliteStatement(db_, "UPDATE roots SET device = ? WHERE path = ?", lcVisualIndex())
            .bind(1, qint64(device))
            .bind(2, nativePath(path))
            .run();
    });
}

void VisualIndex::addRoot(const QUrl& folder)
{
    if (isRefusedRoot(folder))
        return;
    const QString path = indexPath(folder);
    writeOnQueue([&] {
        SqliteStatement(db_, "INSERT OR IGNORE INTO roots(path, added) VALUES (?, ?)", lcVisualIndex())
            .bind(1, nativePath(path))
            .bind(2, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0)
            .run();
    });
}

void VisualIndex::removeRoot(const QUrl& folder)
{
    const QString removed = indexPath(folder);
    QStringList others;
    for (const QString& root : rootPaths()) {
        const QString other = indexPath(fileURL(root));
        if (other != removed)
            others.append(other);
    }
    // On a volume that folds letter case (a FAT stick) /s/Photos and
    // /s/photos are one folder, so the rows go by their path keys; on every
    // other volume by their bytes.
    const bool folds = volumeFoldsCase(fileURL(removed));
    writeOnQueue([&] {
        // The root and its rows go in one transaction, not one per row.
        const bool whole = SqliteStatement::execute(db_, "SAVEPOINT removal", lcVisualIndex());
        SqliteStatement(db_, "DELETE FROM roots WHERE path = ?", lcVisualIndex()).bind(1, nativePath(removed)).run();
        bumpAll();
        if (folds)
            removeRowsByKey(removed, others);
        else
            removeRowsByBytes(removed, others);
        if (whole)
            SqliteStatement::execute(db_, "RELEASE removal", lcVisualIndex());
    });
}

void VisualIndex::removeRowsByBytes(const QString& removed, const QStringList& others)
{
    // A byte prefix, not LIKE: a "%", "_" or "\" in a name is only itself,
    // and letter case counts.
    const QByteArray prefix = folderPrefix(removed);
    QList<QByteArray> otherPrefixes;
    for (const QString& other : others)
        otherPrefixes.append(folderPrefix(other));
    for (const char* table : kPathTables) {
        QByteArray sql = "DELETE FROM "_ba + table + " WHERE substr(CAST(path AS BLOB), 1, ?) = ?";
        for (qsizetype i = 0; i < otherPrefixes.size(); ++i)
            sql += " AND substr(CAST(path AS BLOB), 1, ?) IS NOT ?";
        SqliteStatement remove(db_, sql.constData(), lcVisualIndex());
        remove.bind(1, qint64(prefix.size())).bindBlob(2, prefix.constData(), prefix.size());
        for (qsizetype i = 0; i < otherPrefixes.size(); ++i) {
            const int first = 3 + 2 * int(i);
            remove.bind(first, qint64(otherPrefixes[i].size()))
                .bindBlob(first + 1, otherPrefixes[i].constData(), otherPrefixes[i].size());
        }
        remove.run();
    }
}

void VisualIndex::removeRowsByKey(const QString& removed, const QStringList& others)
{
    const auto keyPrefix = [](const QString& path) {
        QString key = pathKey(fileURL(path));
        return key.endsWith(u'/') ? key : key + u'/';
    };
    const QString prefix = keyPrefix(removed);
    QStringList otherPrefixes;
    for (const QString& other : others)
        otherPrefixes.append(keyPrefix(other));
    for (const char* table : kPathTables) {
        const QByteArray select = "SELECT DISTINCT path FROM "_ba + table;
        QList<QByteArray> doomed;
        SqliteStatement rows(db_, select.constData(), lcVisualIndex());
        while (rows.step()) {
            const QByteArray path = rows.bytes(0);
            const QString key = pathKey(fileURL(path));
            if (key.startsWith(prefix)
                && std::none_of(otherPrefixes.begin(), otherPrefixes.end(),
                                [&](const QString& other) { return key.startsWith(other); }))
                doomed.append(path);
        }
        const QByteArray remove = "DELETE FROM "_ba + table + " WHERE path = ?";
        for (const QByteArray& path : doomed)
            SqliteStatement(db_, remove.constData(), lcVisualIndex()).bind(1, path).run();
    }
}

void VisualIndex::pruneSystemRoots()
{
    for (const QString& root : rootPaths()) {
        const QUrl url = fileURL(root);
        if (isRefusedRoot(url))
            removeRoot(url);
    }
}

bool VisualIndex::isRefusedRoot(const QUrl& folder)
{
    const QString path = indexPath(folder);
    return path.isEmpty() || path == u"/"_s || isSystemLocation(folder);
}

bool VisualIndex::isSystemLocation(const QUrl& folder)
{
    const QString path = indexPath(folder);
    if (path.isEmpty() || path == u"/"_s)
        return false;
    // The system's own folders, where pictures are program data.
    static const QString systemFolders[] = {u"/proc"_s, u"/sys"_s, u"/dev"_s, u"/run"_s, u"/boot"_s,
                                            u"/etc"_s,  u"/usr"_s, u"/bin"_s, u"/sbin"_s, u"/opt"_s,
                                            u"/var"_s,  u"/srv"_s};
    for (const QString& place : systemFolders) {
        if (isAtOrUnder(path, place))
            return true;
    }
    // /lib, /lib32, /lib64, /libx32 and the like.
    const QString first = path.section(u'/', 1, 1);
    if (first.startsWith(u"lib"_s))
        return true;
    const QString home = indexPath(fileURL(QDir::homePath()));
    const QString userPlaces[] = {home + u"/.cache"_s, indexPath(fileURL(XdgFolders::cacheHome())),
                                  indexPath(fileURL(XdgFolders::dataHome() + u"/Trash"_s))};
    for (const QString& place : userPlaces) {
        if (!place.isEmpty() && place != u"/"_s && isAtOrUnder(path, place))
            return true;
    }
    return false;
}

const QSet<QString>& VisualIndex::skippedFolderNames()
{
    static const QSet<QString> names{u"node_modules"_s, u"bower_components"_s, u"Pods"_s,
                                     u"DerivedData"_s,  u"__pycache__"_s,      u"site-packages"_s};
    return names;
}

bool VisualIndex::isNotTransportStream(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders)
{
    const QByteArray path = nativePath(file);
    const qsizetype dot = path.lastIndexOf('.');
    const qsizetype slash = path.lastIndexOf('/');
    if (dot <= slash + 1)
        return false;
    const QByteArray extension = path.mid(dot + 1).toLower();
    if (extension != "mts" && extension != "m2ts")
        return false;
    // Reading a placeholder would start its download.
    if (placeholders.isDataless(file))
        return false;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    unsigned char head[5];
    qsizetype count = 0;
    while (count < qsizetype(sizeof head)) {
        const ssize_t got = ::read(descriptor, head + count, sizeof head - size_t(count));
        if (got <= 0)
            break;
        count += got;
    }
    ::close(descriptor);
    constexpr unsigned char kSync = 0x47;
    if (count >= 1 && head[0] == kSync)
        return false;
    // A stream with a 4-byte time code before each packet.
    if (count == 5 && head[4] == kSync)
        return false;
    return true;
}

namespace {

// The batches each thread holds, by index.
thread_local QHash<const VisualIndex*, int> heldBatches;

} // namespace

VisualIndex::WriteBatch::WriteBatch(VisualIndex& index) : index_(index)
{
    ++heldBatches[&index_];
    index_.onQueue([this, caller = std::this_thread::get_id()] { index_.batchThreads_.insert(caller); });
}

VisualIndex::WriteBatch::~WriteBatch()
{
    if (--heldBatches[&index_] == 0)
        heldBatches.remove(&index_);
    index_.onQueue([this, caller = std::this_thread::get_id()] {
        index_.batchThreads_.erase(index_.batchThreads_.find(caller));
        index_.commitBatch();
    });
}

bool VisualIndex::WriteBatch::commit()
{
    return index_.onQueue([this] {
        const bool committed = index_.commitBatch();
        return !std::exchange(index_.batchLost_, false) && committed;
    });
}

bool VisualIndex::fromOwnTurn() const
{
    const bool current = queue_.isCurrent();
    Q_ASSERT_X(!current, "VisualIndex", "an entry point called from the index's own queue");
    return current;
}

bool VisualIndex::batchedHere() const
{
    return heldBatches.contains(this);
}

void VisualIndex::postWrite(std::function<void()> work)
{
    if (!batchedHere()) {
        writeOnQueue(work);
        return;
    }
    queue_.post([this, caller = std::this_thread::get_id(), work = std::move(work)] {
        beginWrite(caller);
        work();
        endWrite();
    });
}

void VisualIndex::beginWrite(std::thread::id caller)
{
    if (!batchThreads_.contains(caller)) {
        commitBatch();
        return;
    }
    if (inBatch_ || !db_)
        return;
    // Immediate: the write lock is taken now, waiting for another
    // connection's as long as the busy time allows, never failing later
    // on a read taken before that connection's commit.
    inBatch_ = SqliteStatement::execute(db_, "BEGIN IMMEDIATE", lcVisualIndex());
    batchBegun_ = std::chrono::steady_clock::now();
}

void VisualIndex::endWrite()
{
    if (inBatch_ && std::chrono::steady_clock::now() - batchBegun_ >= std::chrono::milliseconds(kBatchMilliseconds))
        commitBatch();
}

bool VisualIndex::commitBatch()
{
    if (!inBatch_)
        return true;
    inBatch_ = false;
    if (SqliteStatement::execute(db_, "COMMIT", lcVisualIndex()))
        return true;
    SqliteStatement::execute(db_, "ROLLBACK", lcVisualIndex());
    // What the caches read inside the transaction is gone with it.
    bumpAll();
    batchLost_ = true;
    return false;
}

void VisualIndex::bumpAll()
{
    ++vectorsGeneration_;
    ++partsGeneration_;
    ++assetsGeneration_;
}

} // namespace tarnwick
