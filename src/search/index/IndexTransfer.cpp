#include "search/index/VisualIndex.h"

#include "platform/files/NativePath.h"
#include "platform/store/SqliteStatement.h"
#include "platform/text/Localization.h"
#include "search/index/VisualIndexLog.h"

#include <QDateTime>
#include <QUuid>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// The merged tables and their columns, in the order they are merged.
struct MergedTable {
    const char* name;
    const char* columns;
};
constexpr MergedTable kMergedTables[] = {
    {"assets", "path, mtime, size, width, height, created, year, aspect, labels, text, colors, indexed_at, "
               "embedding, duration, label_times, lowres, sampler"},
    {"search", "path, name, ocr, labels"},
    {"vectors", "path, t, model, v"},
    {"parts", "path, t, tag, codes, side"},
    {"captions", "path, lang, mtime, name, text, tags"},
    {"captions_fts", "path, lang, text, tags"},
};

QString message(sqlite3* db)
{
    const char* text = db ? sqlite3_errmsg(db) : nullptr;
    return text && *text ? QString::fromUtf8(text) : u"database is closed"_s;
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether a path has a ".." among its components.
bool climbs(const QString& path)
{
    return nativePath(path).split('/').contains("..");
}

bool run(sqlite3* db, const char* sql)
{
    return SqliteStatement::execute(db, sql, lcVisualIndex());
}

// Whether the attached file names `table` as a plain table: a view or a
// virtual table there could run the file's own SQL with our rights.
bool isPlainTable(sqlite3* db, const char* table)
{
    SqliteStatement kind(db, "SELECT type, sql FROM imp.sqlite_master WHERE name = ?", lcVisualIndex());
    if (!kind)
        return false;
    kind.bind(1, QString::fromLatin1(table));
    return kind.step() && kind.text(0) == u"table"_s && kind.text(1).startsWith(u"CREATE TABLE"_s);
}

// A directory entry: its folder's device and inode, and its name there.
struct Entry {
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray name;

    bool operator==(const Entry&) const = default;
};

std::optional<Entry> entryOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0)
        return std::nullopt;
    return Entry{status.st_dev, status.st_ino, path.mid(slash + 1)};
}

} // namespace

VisualIndex::TransferError VisualIndex::TransferError::exportFailure(const QString& reason)
{
    return {Case::exportFailure,
            pseudoMarked(localized(u"The index could not be exported: %1. Check that the destination is writable "
                                   u"and has free space."_s)
                             .arg(reason))};
}

VisualIndex::TransferError VisualIndex::TransferError::notAnIndex(const QString& fileName)
{
    return {Case::notAnIndex,
            pseudoMarked(localized(u"“%1” is not a Tarnwick index. Choose a file made with Visual Search ▸ Manage ▸ "
                                   u"Export Index…"_s)
                             .arg(fileName))};
}

VisualIndex::TransferError VisualIndex::TransferError::merge(const QString& reason)
{
    return {Case::merge,
            pseudoMarked(localized(u"The index could not be imported: %1. It may come from an older Tarnwick — "
                                   u"export it again from the current version."_s)
                             .arg(reason))};
}

bool VisualIndex::folderExists(const QString& path)
{
    struct stat status {};
    return ::lstat(nativePath(path).constData(), &status) == 0;
}

void VisualIndex::exportIndex(const QUrl& destination)
{
    const QByteArray target = nativePath(destination);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : target.left(slash);
    // The copy renamed over the index's own file, or one SQLite keeps
    // beside it, would leave the open index writing where nobody reads.
    if (const std::optional<Entry> destinationEntry = entryOf(target)) {
        const QByteArray own = onQueue([this] { return QByteArray(sqlite3_db_filename(db_, "main")); });
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (entryOf(own + suffix) == destinationEntry)
                throw TransferError::exportFailure(localized(u"the destination is the index itself"_s));
        }
    }
    const QByteArray hidden = folder + "/." + target.mid(slash + 1) + ".tmp-"
        + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper().toUtf8();
    // Made empty and private first, never through a link, so the copy is
    // readable by nobody else while it is written; SQLite fills an empty
    // file.
    const int made = ::open(hidden.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0)
        throw TransferError::exportFailure(systemMessage(errno));
    ::close(made);
    const std::optional<QString> failure = onQueue([&]() -> std::optional<QString> {
        // A copy holds what was committed.
        commitBatch();
        SqliteStatement vacuum(db_, "VACUUM INTO ?", lcVisualIndex());
        if (vacuum && vacuum.bind(1, hidden).run())
            return std::nullopt;
        return message(db_);
    });
    if (failure) {
        ::unlink(hidden.constData());
        throw TransferError::exportFailure(*failure);
    }
    // One step: the destination is the old file or the whole copy.
    if (::rename(hidden.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(hidden.constData());
        throw TransferError::exportFailure(systemMessage(error));
    }
}

VisualIndex::ImportReport VisualIndex::importIndex(const QUrl& source, const FolderExists& exists)
{
    const QByteArray file = nativePath(source);
    const QString fileName = pathText(file.mid(file.lastIndexOf('/') + 1));
    // Attaching a path that holds nothing would make an empty database there.
    struct stat status {};
    if (::stat(file.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        throw TransferError::notAnIndex(fileName);
    std::optional<ImportReport> taken;
    std::optional<TransferError> failure;
    onQueue([&] {
        // The merge is a transaction of its own.
        commitBatch();
        // The file may be anyone's: its schema may not run functions with
        // side effects, and nothing may write the schema through it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        SqliteStatement attach(db_, "ATTACH DATABASE ? AS imp", lcVisualIndex());
        if (!attach || !attach.bind(1, file).run()) {
            failure = TransferError::notAnIndex(fileName);
            return;
        }
        const auto fail = [&](TransferError error) {
            failure = std::move(error);
            run(db_, "DETACH DATABASE imp");
        };
        if (!isPlainTable(db_, "assets") || !isPlainTable(db_, "roots")
            || !run(db_, "SELECT 1 FROM imp.assets LIMIT 1; SELECT 1 FROM imp.roots LIMIT 1"))
            return fail(TransferError::notAnIndex(fileName));

        ImportReport report;
        // Each taken root as the export spells it and as it is here:
        // resolved as a root added by hand is, so it can be removed again
        // and names no other folder than it shows.
        QList<std::pair<QString, QString>> kept;
        {
            SqliteStatement roots(db_, "SELECT path FROM imp.roots", lcVisualIndex());
            while (roots && roots.step()) {
                if (roots.isNull(0))
                    continue;
                const QString path = pathText(roots.bytes(0));
                // A ".." would make the folder another than the one the
                // export shows.
                if (climbs(path) || isRefusedRoot(fileURL(path)))
                    report.refused.append(path);
                else if (exists(path))
                    kept.append({path, indexPath(fileURL(path))});
                else
                    report.missing.append(path);
            }
        }
        for (const auto& [spelled, resolved] : std::as_const(kept)) {
            if (!report.folders.contains(resolved))
                report.folders.append(resolved);
        }
        if (!run(db_, "CREATE TEMP TABLE IF NOT EXISTS take(path TEXT PRIMARY KEY, here TEXT NOT NULL UNIQUE); "
                      "DELETE FROM take;"))
            return fail(TransferError::merge(message(db_)));
        for (const auto& [spelled, resolved] : std::as_const(kept)) {
            // A byte prefix, as a root's removal finds its rows; a path that
            // climbs out through ".." only looks as if it were under it.
            // Each file is taken under the root as it is here.
            const QByteArray prefix = folderPrefix(spelled);
            const QByteArray here = folderPrefix(resolved);
            SqliteStatement take(db_,
                                 "INSERT OR IGNORE INTO take "
                                 "SELECT i.path, CAST(? || substr(CAST(i.path AS BLOB), ?) AS TEXT) FROM imp.assets i "
                                 "LEFT JOIN main.assets a "
                                 "ON a.path = CAST(? || substr(CAST(i.path AS BLOB), ?) AS TEXT) "
                                 "WHERE substr(CAST(i.path AS BLOB), 1, ?) = ? "
                                 "AND instr(CAST(i.path AS BLOB), X'2F2E2E2F') = 0 "
                                 "AND substr(CAST(i.path AS BLOB), -3) <> X'2F2E2E' "
                                 "AND (a.path IS NULL OR IFNULL(i.indexed_at, 0) > IFNULL(a.indexed_at, 0))",
                                 lcVisualIndex());
            take.bindBlob(1, here.constData(), here.size())
                .bind(2, qint64(prefix.size() + 1))
                .bindBlob(3, here.constData(), here.size())
                .bind(4, qint64(prefix.size() + 1))
                .bind(5, qint64(prefix.size()))
                .bindBlob(6, prefix.constData(), prefix.size())
                .run();
        }
        {
            SqliteStatement count(db_, "SELECT count(*) FROM take", lcVisualIndex());
            report.files = count && count.step() ? count.integer(0) : 0;
        }
        if (report.files >= 1) {
            if (!run(db_, "BEGIN"))
                return fail(TransferError::merge(message(db_)));
            for (const MergedTable& table : kMergedTables) {
                const QByteArray name(table.name);
                const QByteArray columns(table.columns);
                // Every column list starts with the path, which is taken as
                // it is here.
                const QByteArray rest = columns.mid(columns.indexOf(',') + 1);
                const QByteArray remove = "DELETE FROM main." + name + " WHERE path IN (SELECT here FROM take)";
                const QByteArray insert = "INSERT INTO main." + name + "(" + columns + ") SELECT k.here, " + rest
                    + " FROM imp." + name + " i JOIN take k ON k.path = i.path";
                if (!run(db_, remove.constData()) || !run(db_, insert.constData())) {
                    const QString reason = message(db_);
                    run(db_, "ROLLBACK");
                    return fail(TransferError::merge(reason));
                }
            }
            run(db_, "DELETE FROM main.failures WHERE path IN (SELECT here FROM take); "
                     "DELETE FROM main.vector_misses WHERE path IN (SELECT here FROM take)");
            if (!run(db_, "COMMIT")) {
                const QString reason = message(db_);
                run(db_, "ROLLBACK");
                return fail(TransferError::merge(reason));
            }
        }
        for (const QString& folder : std::as_const(report.folders)) {
            SqliteStatement(db_, "INSERT OR IGNORE INTO main.roots(path, added) VALUES (?, ?)", lcVisualIndex())
                .bind(1, nativePath(folder))
                .bind(2, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0)
                .run();
        }
        if (report.files >= 1)
            bumpAll();
        run(db_, "DETACH DATABASE imp");
        taken = std::move(report);
    });
    if (failure)
        throw *failure;
    return *taken;
}

} // namespace tarnwick
