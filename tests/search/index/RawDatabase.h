#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace tarnwick::test {

// A second, plain connection to an index file, to set up what an earlier
// version wrote and to look at what the index wrote, past its own reads.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const char* sql)
    {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "") << sql;
        sqlite3_free(message);
    }

    // Every row of a query with one bound text, each column as a variant
    // (NULL invalid, blobs and texts as bytes).
    QList<QVariantList> rows(const char* sql, const QByteArray& parameter = {})
    {
        QList<QVariantList> found;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        if (!parameter.isNull())
            sqlite3_bind_text(statement, 1, parameter.constData(), int(parameter.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_NULL:
                    row.append(QVariant());
                    break;
                case SQLITE_INTEGER:
                    row.append(qint64(sqlite3_column_int64(statement, column)));
                    break;
                case SQLITE_FLOAT:
                    row.append(sqlite3_column_double(statement, column));
                    break;
                default:
                    row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
                }
            }
            found.append(row);
        }
        sqlite3_finalize(statement);
        return found;
    }

    // The first column of the first row; invalid when there is none.
    QVariant value(const char* sql, const QByteArray& parameter = {})
    {
        const QList<QVariantList> found = rows(sql, parameter);
        return found.isEmpty() ? QVariant() : found.first().value(0);
    }

    qint64 count(const char* sql, const QByteArray& parameter = {}) { return value(sql, parameter).toLongLong(); }

private:
    sqlite3* db_ = nullptr;
};

} // namespace tarnwick::test
