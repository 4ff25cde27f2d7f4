#pragma once

#include "platform/store/SqliteStatement.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <optional>

struct sqlite3;

namespace tarnwick {

// The document index's database: the text of each document (tables docs and
// docs_fts, full-text searchable by name and body) and the model's
// summaries of them (summaries). One connection, used only on the serial
// worker "document.index": every call below blocks its caller until the
// worker has run it, so calls may come from any thread (never from the
// worker itself). Paths are native path bytes, kept as they are. Every
// value reaches SQL as a bound parameter, never as statement text.
//
// A database that cannot be opened leaves every call without effect: reads
// find nothing, writes are lost.
class DocumentIndexStore {
public:
    struct Summary {
        std::optional<double> mtime;
        QString type;
        QString summary;
        QStringList keywords;
    };

    // Opens or creates the database at `path` (its folder made first), with
    // a busy timeout, so a second connection to the same file waits instead
    // of failing.
    explicit DocumentIndexStore(const QByteArray& path);
    ~DocumentIndexStore();
    DocumentIndexStore(const DocumentIndexStore&) = delete;
    DocumentIndexStore& operator=(const DocumentIndexStore&) = delete;

    bool isOpen() const;

    // The modification time stored with the document's text; none when it
    // was never stored.
    std::optional<double> storedTime(const QByteArray& path) const;
    // Replaces the document's text, name and time.
    void store(const QByteArray& path, const QString& name, const QString& text, double mtime) const;
    // The paths of the documents the full-text query matches; empty when
    // the query does not parse.
    QSet<QByteArray> matchingPaths(const QString& query) const;
    std::optional<QString> body(const QByteArray& path) const;

    std::optional<Summary> summary(const QByteArray& path, const QString& lang) const;
    void writeSummary(const QByteArray& path, const QString& lang, double mtime, const Summary& summary) const;

private:
    template <typename Work>
    auto onWorker(Work work) const;

    mutable QThreadPool worker_;
    sqlite3* db_ = nullptr;
    // The statements asked again and again (a search, a document's time),
    // prepared once; used on the worker only.
    mutable SqliteStatements statements_;
};

} // namespace tarnwick
