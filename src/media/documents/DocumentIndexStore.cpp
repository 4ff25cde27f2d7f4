/*
 * Holds document texts and summaries in one SQLite database. Each operation is passed through
 * onWorker() to a pool limited to one thread, and the caller blocks until it is done. The
 * constructor opens the connection and applies the schema; the destructor lets go of the kept
 * statements and closes it. A null db_ marks a database that did not open. A document has a row in
 * docs for its time and one in docs_fts for its text, written together, while summaries are kept
 * separately by path and language.
 */
#include "media/documents/DocumentIndexStore.h"

#include "media/documents/IndexedText.h"
#include "platform/store/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtConcurrent>

#include <sqlite3.h>

#include <type_traits>

namespace tarnwick {
namespace {

// The schema, applied at every opening; the tokenizer folds case and
// strips diacritics, so "resume" finds "résumé" and the other way round.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS docs (path TEXT PRIMARY KEY, mtime REAL, chars INTEGER);\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS docs_fts USING fts5(path UNINDEXED, name, body, "
    "tokenize='unicode61 remove_diacritics 2');\n"
    "CREATE TABLE IF NOT EXISTS summaries (path TEXT NOT NULL, lang TEXT NOT NULL, mtime REAL, type TEXT, "
    "summary TEXT, keywords TEXT, PRIMARY KEY (path, lang));";

// Summaries and the index share the file, and another process of the
// program may hold it for a moment.
constexpr int kBusyMilliseconds = 5000;

Q_LOGGING_CATEGORY(lcDocumentIndex, "tarnwick.documentindex")

class Statement : public SqliteStatement {
public:
    Statement(sqlite3* db, const char* sql) : SqliteStatement(db, sql, lcDocumentIndex()) {}
    // This form takes the store's statements_, for queries that are asked repeatedly; the other is
    // made for a single use.
    Statement(sqlite3* db, SqliteStatements& kept, const char* sql)
        : SqliteStatement(db, kept, sql, lcDocumentIndex())
    {
    }
};

} // namespace

// Waiting for the end is what lets callers capture their arguments by reference. The return type
// is deduced, so this definition must stand above the members that call it.
template <typename Work>
auto DocumentIndexStore::onWorker(Work work) const
{
    auto future = QtConcurrent::run(&worker_, std::move(work));
    if constexpr (std::is_void_v<decltype(work())>)
        future.waitForFinished();
    else
        return future.result();
}

DocumentIndexStore::DocumentIndexStore(const QByteArray& path)
{
    worker_.setObjectName(QStringLiteral("document.index"));
    worker_.setMaxThreadCount(1);
    // A negative timeout keeps the thread from expiring when idle.
    worker_.setExpiryTimeout(-1);
    onWorker([this, path] {
        // A folder that cannot be made shows in the opening that follows.
        const qsizetype slash = path.lastIndexOf('/');
        // A slash at 0 or none at all leaves no folder to make. For "/data/app/i.sqlite" the slash
        // is at 9 and "/data/app" is made, with its parents.
        if (slash > 0)
            QDir().mkpath(QFile::decodeName(path.left(slash)));
        if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and that handle has to
            // be closed too.
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        // Set before the schema runs, so that the schema also waits for a lock held elsewhere.
        sqlite3_busy_timeout(db_, kBusyMilliseconds);
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    });
}

DocumentIndexStore::~DocumentIndexStore()
{
    onWorker([this] {
        // The kept statements go first: sqlite3_close refuses a connection that still has
        // unfinalized statements. Closing a null handle does nothing.
        statements_.clear();
        sqlite3_close(db_);
    });
    worker_.waitForDone();
}

bool DocumentIndexStore::isOpen() const
{
    return onWorker([this] { return db_ != nullptr; });
}

// None means that no row was found, which the index takes as not current.
std::optional<double> DocumentIndexStore::storedTime(const QByteArray& path) const
{
    return onWorker([&]() -> std::optional<double> {
        Statement select(db_, statements_, "SELECT mtime FROM docs WHERE path = ?");
        if (!select.bind(1, path).step())
            return std::nullopt;
        return select.number(0);
    });
}

void DocumentIndexStore::store(const QByteArray& path, const QString& name, const QString& text, double mtime) const
{
    const qint64 characters = IndexedText::characterCount(text);
    onWorker([&] {
        if (!db_)
            return;
        // Together or not at all: a docs row without its text would count
        // as current and keep the document out of every search, even by
        // name, until the file changed.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        // The first failing statement stops the chain and leads to the rollback. The full-text
        // table has no unique key on path, so the old row is deleted explicitly; without that, a
        // document indexed twice would have two rows. Summaries are left alone here, since their
        // own time shows when they are out of date.
        const bool stored = Statement(db_, "INSERT OR REPLACE INTO docs(path, mtime, chars) VALUES (?,?,?)")
                                .bind(1, path)
                                .bind(2, mtime)
                                .bind(3, characters)
                                .run()
                            && Statement(db_, "DELETE FROM docs_fts WHERE path = ?").bind(1, path).run()
                            && Statement(db_, "INSERT INTO docs_fts(path, name, body) VALUES (?,?,?)")
                                   .bind(1, path)
                                   .bind(2, name)
                                   .bind(3, text)
                                   .run();
        sqlite3_exec(db_, stored ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    });
}

QSet<QByteArray> DocumentIndexStore::matchingPaths(const QString& query) const
{
    return onWorker([&] {
        QSet<QByteArray> paths;
        // The match covers name and body together, so one word may be found in the name and
        // another in the text. The path is UNINDEXED, so folder names do not match.
        Statement select(db_, statements_, "SELECT path FROM docs_fts WHERE docs_fts MATCH ?");
        select.bind(1, query);
        while (select.step())
            paths.insert(select.bytes(0));
        return paths;
    });
}

std::optional<QString> DocumentIndexStore::body(const QByteArray& path) const
{
    return onWorker([&]() -> std::optional<QString> {
        Statement select(db_, "SELECT body FROM docs_fts WHERE path = ?");
        if (!select.bind(1, path).step())
            return std::nullopt;
        return select.text(0);
    });
}

std::optional<DocumentIndexStore::Summary> DocumentIndexStore::summary(const QByteArray& path, const QString& lang) const
{
    return onWorker([&]() -> std::optional<Summary> {
        Statement select(db_, "SELECT mtime, type, summary, keywords FROM summaries WHERE path = ? AND lang = ?");
        if (!select.bind(1, path).bind(2, lang).step())
            return std::nullopt;
        Summary found;
        // A NULL time stays empty instead of being read as 0, and the index then treats the
        // summary as out of date.
        if (!select.isNull(0))
            found.mtime = select.number(0);
        found.type = select.text(1);
        found.summary = select.text(2);
        // Keywords are stored one per line. Skipping empty parts turns an empty column into an
        // empty list, not a list with one empty keyword.
        found.keywords = select.text(3).split(u'\n', Qt::SkipEmptyParts);
        return found;
    });
}

// Replaces the row of the same path and language and leaves other languages as they are. The time
// stored is the `mtime` argument; the one inside `summary` is not used.
void DocumentIndexStore::writeSummary(const QByteArray& path, const QString& lang, double mtime,
                                      const Summary& summary) const
{
    onWorker([&] {
        Statement(db_,
                  "INSERT OR REPLACE INTO summaries(path, lang, mtime, type, summary, keywords) VALUES (?,?,?,?,?,?)")
            .bind(1, path)
            .bind(2, lang)
            .bind(3, mtime)
            .bind(4, summary.type)
            .bind(5, summary.summary)
            .bind(6, summary.keywords.join(u'\n'))
            .run();
    });
}

} // namespace tarnwick
