/*
 * Wraps a prepared statement that is either owned or borrowed from a per-connection cache;
 * borrowed_ tells the two apart, and the destructor acts on it. A caller constructs, binds, calls
 * step() or run(), and reads columns while a row is there. Parameters count from 1 and columns
 * from 0, as in SQLite. The SQL text and the log category are held by pointer and reference, so
 * both must outlive the object.
 */
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

namespace tarnwick {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, const QLoggingCategory& log)
    : db_(db), sql_(sql), log_(log)
{
    if (!db) {
        qCWarning(log_) << "no database for" << sql;
        return;
    }
    // On failure SQLite sets the statement to null, which is the empty state the other methods
    // test for or pass on.
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
        logFailure("cannot prepare");
}

SqliteStatement::SqliteStatement(sqlite3* db, SqliteStatements& kept, const char* sql, const QLoggingCategory& log)
    : db_(db), sql_(sql), log_(log)
{
    if (!db) {
        qCWarning(log_) << "no database for" << sql;
        return;
    }
    // The key is a copy of the text, so equal SQL at different addresses shares one entry.
    SqliteStatements::Kept& entry = kept.kept_[sql];
    // One SQLite statement has one cursor and one set of bindings, so a nested use of the same SQL
    // needs its own. borrowed_ stays null here, and the destructor finalises that extra statement.
    if (entry.lent) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            logFailure("cannot prepare");
        return;
    }
    // A failed prepare leaves the entry with a null statement, so the next use of this SQL tries
    // again.
    if (!entry.statement
        && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &entry.statement, nullptr) != SQLITE_OK) {
        logFailure("cannot prepare");
        sqlite3_finalize(entry.statement);
        entry.statement = nullptr;
        return;
    }
    entry.lent = true;
    // This pointer survives later insertions: an unordered_map does not move its elements when it
    // grows.
    borrowed_ = &entry;
    statement_ = entry.statement;
}

SqliteStatement::~SqliteStatement()
{
    if (!borrowed_) {
        sqlite3_finalize(statement_);
        return;
    }
    // The reset ends a read that stopped before its last row, which could otherwise hold a lock.
    // It keeps the bindings, so they are cleared separately and do not leak into the next use.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    borrowed_->lent = false;
}

// No SqliteStatement may still be borrowing at this point: its destructor would reset a finalised
// statement and write to an erased entry.
void SqliteStatements::clear()
{
    for (auto& [sql, entry] : kept_)
        sqlite3_finalize(entry.statement);
    kept_.clear();
}

SqliteStatement& SqliteStatement::bind(int index, const QByteArray& bytes)
{
    sqlite3_bind_text(statement_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text)
{
    return bind(index, text.toUtf8());
}

SqliteStatement& SqliteStatement::bind(int index, double value)
{
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint32 value)
{
    sqlite3_bind_int(statement_, index, value);
    return *this;
}

// Dereferencing picks the plain double overload, so this does not call itself.
SqliteStatement& SqliteStatement::bind(int index, const std::optional<double>& value)
{
    return value ? bind(index, *value) : bindNull(index);
}

SqliteStatement& SqliteStatement::bindBlob(int index, const void* data, qsizetype bytes)
{
    // A zero-length blob, not NULL: the columns that take blobs refuse NULL.
    sqlite3_bind_blob64(statement_, index, bytes ? data : "", sqlite3_uint64(bytes), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool SqliteStatement::step()
{
    // The constructor has already logged why the statement is empty; stepping it would log a
    // second failure.
    if (!statement_)
        return false;
    const int result = sqlite3_step(statement_);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        logFailure("cannot step");
    // Callers should stop at the first false, since a further step after the end makes SQLite run
    // the statement again.
    return result == SQLITE_ROW;
}

bool SqliteStatement::run()
{
    if (!statement_)
        return false;
    const int result = sqlite3_step(statement_);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        logFailure("cannot run");
    // Steps once, so a statement that yields a row gives false, though without a log entry because
    // a row is no error.
    return result == SQLITE_DONE;
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before reading the column in another type: SQLite leaves the type undefined after a
    // conversion.
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QByteArray SqliteStatement::bytes(int column) const
{
    // The blob is fetched before its size, as any conversion happens in the first call. The result
    // is a copy and stays valid after the next step.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArray(data, sqlite3_column_bytes(statement_, column));
}

QString SqliteStatement::text(int column) const
{
    return QString::fromUtf8(bytes(column));
}

double SqliteStatement::number(int column) const
{
    // NULL reads as 0 here and in integer(); isNull() tells them apart.
    return sqlite3_column_double(statement_, column);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

const unsigned char* SqliteStatement::blob(int column) const
{
    return static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
}

qsizetype SqliteStatement::blobBytes(int column) const
{
    // Asked after the blob, as SQLite wants, so the count is that of the
    // bytes blob() gave.
    return blob(column) ? sqlite3_column_bytes(statement_, column) : 0;
}

bool SqliteStatement::execute(sqlite3* db, const char* sql, const QLoggingCategory& log)
{
    if (!db)
        return false;
    // SQLite allocates the message, so it goes back through sqlite3_free(), which accepts null.
    char* message = nullptr;
    const bool done = sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    if (!done)
        qCWarning(log) << "cannot execute" << sql << ":" << (message ? message : "no message");
    sqlite3_free(message);
    return done;
}

void SqliteStatement::logFailure(const char* what) const
{
    // SQLite keeps the message of the latest call on the connection, so this must run before
    // another one.
    qCWarning(log_) << what << sql_ << ":" << sqlite3_errmsg(db_);
}

} // namespace tarnwick
