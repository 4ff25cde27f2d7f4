#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tarnwick {

// The prepared statements of one connection, kept by their SQL text, so a
// statement that runs again and again is prepared once. Each is lent to
// one SqliteStatement at a time (a second asking meanwhile prepares one of
// its own). Used on the connection's one thread only; cleared (every
// statement finalised) before the connection closes.
class SqliteStatements {
public:
    SqliteStatements() = default;
    ~SqliteStatements() { clear(); }
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    void clear();

private:
    friend class SqliteStatement;
    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool lent = false;
    };
    std::unordered_map<std::string, Kept> kept_;
};

// One prepared SQLite statement, finalised when it goes. Values only ever
// reach it as bound parameters, copied at binding (SQLITE_TRANSIENT), so a
// binding never outlives what it was made from and no value becomes SQL.
//
// A statement that cannot be prepared (no connection, a missing table) is
// empty: binding does nothing, stepping finds no row and running fails.
// Failures to prepare or step are written to `log` with SQLite's message,
// so a database that silently yields nothing can still be told from one
// that holds nothing.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql, const QLoggingCategory& log);
    // The same borrowing the statement from `kept` (prepared there at the
    // first use), given back reset and unbound when this one goes.
    SqliteStatement(sqlite3* db, SqliteStatements& kept, const char* sql, const QLoggingCategory& log);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }

    // Text parameters: bytes as they are (a native path need not be UTF-8),
    // text as UTF-8.
    SqliteStatement& bind(int index, const QByteArray& bytes);
    SqliteStatement& bind(int index, const QString& text);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, qint32 value);
    // NULL when absent.
    SqliteStatement& bind(int index, const std::optional<double>& value);
    SqliteStatement& bindBlob(int index, const void* data, qsizetype bytes);
    SqliteStatement& bindNull(int index);

    // True while a row is there to read.
    bool step();
    // True when the statement ran to its end.
    bool run();

    bool isNull(int column) const;
    QByteArray bytes(int column) const;
    QString text(int column) const;
    double number(int column) const;
    qint64 integer(int column) const;
    // The column's blob: its bytes and their count, valid until the next
    // step; a NULL or empty blob has no bytes.
    const unsigned char* blob(int column) const;
    qsizetype blobBytes(int column) const;

    // Runs SQL text without parameters (schema steps, transactions);
    // whether it succeeded. A failure is logged like a statement's.
    static bool execute(sqlite3* db, const char* sql, const QLoggingCategory& log);

private:
    void logFailure(const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    SqliteStatements::Kept* borrowed_ = nullptr;
    const char* sql_ = nullptr;
    const QLoggingCategory& log_;
};

} // namespace tarnwick
